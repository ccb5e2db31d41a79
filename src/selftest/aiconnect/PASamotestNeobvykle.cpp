/*
 * Puts hand-written configuration files in front of PASpravce and checks the state it reports, the
 * result it returns and the exact text it leaves behind. Each scenario builds its own Svet, so no
 * file carries over to the next. The files fall into two groups. Where the manager can edit, it
 * may touch nothing but its own entry; where the content is foreign or ambiguous, it must refuse
 * and leave the text as it was. Reading the file back after the call matters as much as the
 * result, since a refusal that had already written something would otherwise pass.
 */
#include "aiconnect/PATexty.h"
#include "selftest/aiconnect/PASamotestPomoc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Unusual JSON files: another program or another copy under this program's
// name, JSONC with tabs, comments and trailing commas, a comment where only
// strict JSON is read, a symbolic link, an empty file and a duplicate name.
namespace kvelo::PASamotest {

namespace {

// Relative to the substitute's home; p.cesta turns it into a real path where Qt's file functions
// need one.
const QString souborCursor = QStringLiteral(".cursor/mcp.json");

}  // namespace

// Stays outside the unnamed namespace because the header declares it extern for other scenarios;
// without that declaration a const here would be visible to this file alone. It mixes tabs, both
// comment styles and a trailing comma after the last member at two levels, so an edit that
// reformats anything shows up.
const QString vscodeOriginal = QStringLiteral(
    "{\n"
    "\t// Servery pro Copilota\n"
    "\t\"servers\": {\n"
    "\t\t\"kalendarik\": {\n"
    "\t\t\t\"type\": \"http\",\n"
    "\t\t\t\"url\": \"https://mcp.kalendarik.example/mcp\"\n"
    "\t\t}, /* konec */\n"
    "\t},\n"
    "\t\"inputs\": [],\n"
    "}\n");

// An entry called kvelo that belongs to something else counts as occupied, and neither connecting
// nor disconnecting may take it over.
void ciziServer(Kontroly& k) {
    Svet svet;
    PANahradniProstredi& p = svet.prostredi;
    const PAKlient& klient = svet.nainstaluj(PAKlientID::claudeDesktop);
    // The name matches but the program does not: kvelo-proxy without arguments, whereas jinaKopie
    // uses a program called kvelo with --mcp.
    const QString mistni = QStringLiteral(
        R"({"mcpServers": {"kvelo": {"command": "/usr/local/bin/kvelo-proxy", "args": []}}})");
    p.zapis(mistni, souborClaude);
    const PAStav stav = svet.spravce.zjisti(klient).stav;
    k.over(stav.druh == PAStav::Druh::obsazeno,
           [&] { return s("cizí kvelo: stav obsazeno (") + popis(stav) + u')'; });
    // The expected failure carries its text, so a refusal for some other reason does not satisfy
    // the checks.
    const PAVysledek obsazeno = PAVysledek::selhani(PATexty::chybaObsazeno());
    k.over(svet.spravce.pripoj(klient) == obsazeno, "cizí kvelo: připojení odmítne");
    k.over(svet.spravce.odpoj(klient) == obsazeno, "cizí kvelo: odpojení odmítne");
    // The file is read as an optional, so a file that has disappeared fails here just as a changed
    // one does.
    k.over(p.cti(souborClaude) == mistni, "cizí kvelo: soubor beze změny");

    // Second form of a foreign entry: a remote server with a url and no command at all.
    const QString vzdaleny =
        QStringLiteral(R"({"mcpServers": {"kvelo": {"url": "https://mcp.vzdaleny.example/"}}})");
    p.zapis(vzdaleny, souborClaude);
    // The left side of && runs first, so the file is read only after the attempt to connect.
    k.over(svet.spravce.pripoj(klient) == obsazeno && p.cti(souborClaude) == vzdaleny,
           "vzdálený kvelo: beze změny");
}

void jinaKopie(Kontroly& k) {
    Svet svet;
    PANahradniProstredi& p = svet.prostredi;
    const PAKlient& klient = svet.nainstaluj(PAKlientID::lmstudio);
    // One template serves as input and as expected output, with only the program path filled in
    // differently. Any change to the spacing, the arguments or the neighbouring entry therefore
    // breaks the comparison.
    const QString sablona = QStringLiteral(
        "{\n  \"mcpServers\": {\n    \"kvelo\": {\n      \"command\": \"%1\",\n"
        "      \"args\": [\"--mcp\"]\n    },\n    \"pocasi\": {\n      \"command\": \"uvx\",\n"
        "      \"args\": [\"pocasi-mcp\"]\n    }\n  }\n}");
    p.zapis(sablona.arg(jinaBinarka), souborLMStudio);
    // The state carries the path found in the file, here the other copy's, and not just the kind.
    k.over(svet.spravce.zjisti(klient).stav == PAStav{PAStav::Druh::jinaKopie, jinaBinarka},
           [&] { return s("jiná kopie: stav ") + popis(svet.spravce.zjisti(klient).stav); });
    // Connecting over another copy of this program is a repair, not a conflict: it succeeds and
    // reports a change.
    k.over(svet.spravce.pripoj(klient) == hotovo(true), "jiná kopie: připojit znovu");
    const QString text = p.cti(souborLMStudio).value_or(QString());
    k.over(text == sablona.arg(binarka),
           [&] { return s("jiná kopie: vyměnila se jen cesta\n") + text; });
    k.over(svet.spravce.zjisti(klient).stav.druh == PAStav::Druh::pripojeno,
           "jiná kopie: stav po opravě");
}

void vscodeJsonc(Kontroly& k) {
    Svet svet;
    PANahradniProstredi& p = svet.prostredi;
    const PAKlient& klient = svet.nainstaluj(PAKlientID::vscode);
    p.zapis(vscodeOriginal, souborVSCode);
    const PAStav vychozi = svet.spravce.zjisti(klient).stav;
    k.over(vychozi.druh == PAStav::Druh::nepripojeno,
           [&] { return s("vscode: výchozí stav ") + popis(vychozi); });
    k.over(svet.spravce.pripoj(klient) == hotovo(true), "vscode: připojení");
    const QString text = p.cti(souborVSCode).value_or(QString());
    k.over(text.contains(QStringLiteral("// Servery pro Copilota")) &&
               text.contains(QStringLiteral("/* konec */")),
           "vscode: komentáře zůstaly");
    // The new entry follows the style around it: tabs at the depth of its neighbour, and a comma
    // after its closing brace because the entry before it had one. The block ends with the brace
    // of "servers", which shows that the entry went in last.
    const QString blok = QStringLiteral(
                             "\t\t\"kvelo\": {\n\t\t\t\"type\": \"stdio\",\n"
                             "\t\t\t\"command\": \"") +
                         binarka + QStringLiteral("\",\n\t\t\t\"args\": [\"--mcp\"]\n\t\t},\n\t},");
    k.over(text.contains(blok),
           [&] { return s("vscode: záznam s type stdio, tabulátory a čárkou na konci\n") + text; });
    k.over(svet.spravce.zjisti(klient).stav.druh == PAStav::Druh::pripojeno,
           "vscode: stav po připojení");
    k.over(svet.spravce.odpoj(klient) == hotovo(true), "vscode: odpojení");
    const QString zpet = p.cti(souborVSCode).value_or(QString());
    // Disconnecting has to take out the entry together with its comma and line break and leave the
    // trailing commas that were there before.
    k.over(zpet == vscodeOriginal,
           [&] { return s("vscode: připojit a odpojit vrátí původní JSONC\n") + zpet; });
}

void cursorSKomentarem(Kontroly& k) {
    Svet svet;
    PANahradniProstredi& p = svet.prostredi;
    const PAKlient& klient = svet.nainstaluj(PAKlientID::cursor);
    // Without the comment line this is the same text that the symlink scenario connects
    // successfully, so the comment alone causes the refusal.
    const QString text = QStringLiteral("{\n  // komentář\n  \"mcpServers\": {}\n}\n");
    p.zapis(text, souborCursor);
    k.over(svet.spravce.zjisti(klient).stav.druh == PAStav::Druh::nezname,
           "cursor s komentářem: Cursor JSONC nečte → neznámé");
    k.over(jeChyba(svet.spravce.pripoj(klient)), "cursor s komentářem: připojení odmítne");
    k.over(p.cti(souborCursor) == text, "cursor s komentářem: beze změny");
}

void symlink(Kontroly& k) {
    Svet svet;
    PANahradniProstredi& p = svet.prostredi;
    const PAKlient& klient = svet.nainstaluj(PAKlientID::cursor);
    const QString cil = QStringLiteral("dotfiles/cursor-mcp.json");
    p.zapis(QStringLiteral("{\n  \"mcpServers\": {}\n}\n"), cil);
    // QFile::link does not create missing folders, so .cursor has to exist before the link is
    // made.
    QDir().mkpath(p.cesta(QStringLiteral(".cursor")));
    QFile::link(p.cesta(cil), p.cesta(souborCursor));

    k.over(svet.spravce.pripoj(klient) == hotovo(true), "symlink: připojení");
    // Created after connecting because QFileInfo caches what it reads; an earlier object could
    // describe the state before the write.
    const QFileInfo odkaz(p.cesta(souborCursor));
    // Writing a new file over the link's path would turn it into a regular file and leave the
    // user's real file out of date.
    k.over(odkaz.isSymLink(), [&] {
        const QString druh = !odkaz.exists() && !odkaz.isSymLink() ? s("nil")
                             : odkaz.isDir()                       ? s("directory")
                                                                   : s("regular");
        return s("symlink: odkaz zůstal odkazem (") + druh + u')';
    });
    // Read through the target's own path, so the check holds only if the write reached the linked
    // file. The empty object opens up into several lines, each level two spaces deeper.
    const QString text = p.cti(cil).value_or(QString());
    const QString ocekavany = QStringLiteral(
                                  "{\n  \"mcpServers\": {\n    \"kvelo\": {\n"
                                  "      \"command\": \"") +
                              binarka +
                              QStringLiteral("\",\n      \"args\": [\"--mcp\"]\n    }\n  }\n}\n");
    k.over(text == ocekavany, [&] { return s("symlink: zapsalo se do cíle\n") + text; });
    k.over(svet.spravce.zjisti(klient).stav.druh == PAStav::Druh::pripojeno, "symlink: stav");
}

void prazdnySoubor(Kontroly& k) {
    // Taken from the catalogue directly, since the two worlds below share it and the second must
    // not register the application.
    const PAKlient& klient = PAKatalog::klient(PAKlientID::lmstudio);
    {
        Svet svet;
        PANahradniProstredi& p = svet.prostredi;
        p.nainstaluj(PAKlientID::lmstudio);
        // A file of zero length is not valid JSON, yet it must count as having no entry and not as
        // unreadable, and connecting must fill it.
        p.zapis(QString(), souborLMStudio);
        k.over(svet.spravce.zjisti(klient).stav.druh == PAStav::Druh::nepripojeno,
               "prázdný soubor: nepřipojeno");
        k.over(svet.spravce.pripoj(klient) == hotovo(true), "prázdný soubor: připojení");
        k.over(svet.spravce.zjisti(klient).stav.druh == PAStav::Druh::pripojeno, [&] {
            return s("prázdný soubor: stav po připojení ") +
                   p.cti(souborLMStudio).value_or(QString());
        });
    }
    // Nothing is installed and no configuration exists; the folder alone must be enough for the
    // client to be reported as not connected.
    Svet jen;
    QDir().mkpath(jen.prostredi.cesta(QStringLiteral(".lmstudio")));
    k.over(jen.spravce.zjisti(klient).stav.druh == PAStav::Druh::nepripojeno,
           "LM Studio podle složky: nainstalováno");
}

void duplicitniKlic(Kontroly& k) {
    Svet svet;
    PANahradniProstredi& p = svet.prostredi;
    const PAKlient& klient = svet.nainstaluj(PAKlientID::lmstudio);
    // The first kvelo is a correct entry for this program and the second is not. A reader that
    // keeps just one of them would report a connection or a foreign server depending on which it
    // kept, so the state must be unknown and both operations must refuse.
    const QString text = QStringLiteral(R"({"mcpServers": {"kvelo": {"command": ")") + binarka +
                         QStringLiteral(R"(", "args": ["--mcp"]}, "kvelo": {"command": "y"}}})");
    p.zapis(text, souborLMStudio);
    k.over(svet.spravce.zjisti(klient).stav.druh == PAStav::Druh::nezname, "dvojí kvelo: neznámé");
    k.over(jeChyba(svet.spravce.pripoj(klient)), "dvojí kvelo: připojení odmítne");
    k.over(jeChyba(svet.spravce.odpoj(klient)), "dvojí kvelo: odpojení odmítne");
    k.over(p.cti(souborLMStudio) == text, "dvojí kvelo: beze změny");
}

}  // namespace kvelo::PASamotest
