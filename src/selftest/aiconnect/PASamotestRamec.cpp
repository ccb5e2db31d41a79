/*
 * Checks that an edit by PASpravce fits the shape of the file around it, and that a program
 * running from a temporary place is not written into any configuration. The editing scenarios
 * connect, inspect the text, disconnect and compare with the start. That comparison is exact where
 * the file has line breaks, and by parsed content where it is a single line.
 */
#include "aiconnect/PATexty.h"
#include "selftest/aiconnect/PASamotestPomoc.h"

// Where an entry goes next to a line comment, line ends and one-line files,
// and the refusal to connect from a temporary place.
namespace kvelo::PASamotest {

void komentarZaZaznamem(Kontroly& k) {
    Svet svet;
    PANahradniProstredi& p = svet.prostredi;
    const PAKlient& klient = svet.nainstaluj(PAKlientID::vscode);
    const QString text = QStringLiteral(
        "{\n  \"servers\": {\n    \"a\": { \"type\": \"stdio\", \"command\": \"x\" } // můj "
        "server\n"
        "  }\n}\n");
    p.zapis(text, souborVSCode);
    k.over(svet.spravce.pripoj(klient) == hotovo(true), "jsonc komentář: připojení");
    const QString po = p.cti(souborVSCode).value_or(QString());
    // The comma that separates the entries belongs right after the brace, before the comment: "x"
    // } // můj server becomes "x" }, // můj server. Placed at the end of the line it would be part
    // of the comment, and the two entries would have no separator.
    k.over(po.contains(QStringLiteral("\"command\": \"x\" }, // můj server\n    \"kvelo\": {")),
           [&] { return s("jsonc komentář: komentář zůstal u svého řádku\n") + po; });
    // A statement of its own, so that the file is read after the disconnection. The added comma
    // must go too, or the text will differ from the original.
    const PAVysledek odpojeni = svet.spravce.odpoj(klient);
    const QString zpet = p.cti(souborVSCode).value_or(QString());
    k.over(odpojeni == hotovo(true) && zpet == text,
           [&] { return s("jsonc komentář: zpět bajt po bajtu\n") + zpet; });
}

void konceRadkuAJedenRadek(Kontroly& k) {
    Svet svet;
    PANahradniProstredi& p = svet.prostredi;
    const PAKlient& klient = svet.nainstaluj(PAKlientID::lmstudio);

    const QString crlf = QStringLiteral(
        "{\r\n  \"mcpServers\": {\r\n    \"a\": {\r\n      \"command\": \"x\"\r\n    }\r\n  "
        "}\r\n}\r\n");
    p.zapis(crlf, souborLMStudio);
    k.over(svet.spravce.pripoj(klient) == hotovo(true), "CRLF: připojení");
    // With every CRLF pair removed, a line feed that is left over must have been written without
    // its carriage return.
    k.over(
        !p.cti(souborLMStudio).value_or(QString()).remove(QStringLiteral("\r\n")).contains(u'\n'),
        "CRLF: vložené řádky mají CRLF");
    const PAVysledek odpojeni = svet.spravce.odpoj(klient);
    k.over(odpojeni == hotovo(true) && p.cti(souborLMStudio) == crlf, "CRLF: zpět bajt po bajtu");

    const QString radek = QStringLiteral(R"({"mcpServers":{"a":{"command":"x"}},"jine":1})");
    p.zapis(radek, souborLMStudio);
    k.over(svet.spravce.pripoj(klient) == hotovo(true), "jednořádkový: připojení");
    const QString text = p.cti(souborLMStudio).value_or(QString());
    const std::optional<QJsonObject> obsah = json(text);
    // A missing level yields an empty object and then an empty string, so the chain fails the
    // comparison without a separate test. The unrelated member must survive with its number.
    k.over(objekt(objekt(obsah, QStringLiteral("mcpServers")), QStringLiteral("kvelo"))
                       .value(QStringLiteral("command"))
                       .toString() == binarka &&
               obsah && obsah->value(QStringLiteral("jine")) == QJsonValue(1),
           [&] { return s("jednořádkový: obsah ") + text; });
    k.over(!text.contains(u'\n'), "jednořádkový: zůstal na jednom řádku");
    k.over(svet.spravce.odpoj(klient) == hotovo(true), "jednořádkový: odpojení");
    // Compares content and not spacing. A file that no longer parses turns into an empty object,
    // which does not equal the original.
    k.over(json(p.cti(souborLMStudio)).value_or(QJsonObject()) == json(radek),
           "jednořádkový: po odpojení stejný obsah");
}

void docasneUmisteni(Kontroly& k) {
    // The places the program runs from only for a while: a translocated
    // copy, a mounted disk image, a bare name, an AppImage's mount, the
    // temporary folders and a removable disk.
    for (const char* program :
         {"/private/var/folders/xy/T/AppTranslocation/1234/d/Kvelo.app/Contents/MacOS/Kvelo",
          "/Volumes/Kvelo/Kvelo.app/Contents/MacOS/Kvelo", "Kvelo",
          "/tmp/.mount_KveloA1b2/usr/bin/kvelo", "/var/tmp/kvelo/kvelo",
          "/media/jarmila/KVELO/kvelo"}) {
        // The world is given this path as the program's own, and a new one is built for each path,
        // so a file written for one cannot hide behind another.
        Svet svet(s(program));
        svet.prostredi.nainstaluj(PAKlientID::cursor);
        const QString c = s(program);
        k.over(svet.spravce.pripoj(PAKatalog::klient(PAKlientID::cursor)) ==
                   PAVysledek::selhani(PATexty::chybaPresun()),
               [&] { return s("dočasné umístění ") + c + s(": odmítne"); });
        // Nothing put a file there beforehand, so refusing must also mean that none was created.
        k.over(!svet.prostredi.cti(QStringLiteral(".cursor/mcp.json")),
               [&] { return s("dočasné umístění ") + c + s(": nic nezapsáno"); });
    }
}

}  // namespace kvelo::PASamotest
