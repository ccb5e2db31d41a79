/*
 * Takes the JSON edit through three situations, each in its own Svet: a file with other servers in
 * it, no file at all, and files that must be refused. claudeDesktop connects twice and then
 * disconnects twice on one file, so its checks depend on that order. The result is judged both as
 * parsed JSON, for its meaning, and as raw text against claudeOriginal, for its layout.
 */
#include "aiconnect/PATexty.h"
#include "selftest/aiconnect/PASamotestPomoc.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

// Claude Desktop's plain JSON file: only this program's entry is added and
// removed, every other byte stays, the mode survives, one backup per change,
// and a damaged or wrongly shaped file is refused without a write.
namespace kvelo::PASamotest {

namespace {

// Has to name a server in claudeOriginal, since the checks on the untouched entry look it up
// there.
const QString cizi = QStringLiteral("zvonkohra");

// Gives the mode in the usual octal form, or nil for a file that does not exist, so that a failure
// text can print either.
QString prava(const QString& cesta) {
    if (!QFile::exists(cesta)) {
        return s("nil");
    }
    const int bity = static_cast<int>(QFile::permissions(cesta));
    // Qt's owner bits are 0x7000, group 0x0070, others 0x0007; 0x0700 is
    // what the running user may do, which for root is more than the mode.
    const int posix = ((bity >> 12) & 07) << 6 | ((bity >> 4) & 07) << 3 | (bity & 07);
    // With reading and writing for the owner only, the owner digit is 6, posix is 6 << 6 = 384,
    // and base 8 turns that into 600, printed as 0600.
    return u'0' + QString::number(posix, 8);
}

}  // namespace

const QString claudeOriginal = QStringLiteral(
    "{\n"
    "  \"mcpServers\": {\n"
    "    \"filesystem\": {\n"
    "      \"command\": \"npx\",\n"
    "      \"args\": [\"-y\", \"@modelcontextprotocol/server-filesystem\", "
    "\"/home/jarmila/Plocha/klient-sova\"]\n"
    "    },\n"
    "    \"zvonkohra\": {\n"
    "      \"command\": \"podman\",\n"
    "      \"args\": [\"run\", \"-i\", \"--rm\", \"ghcr.io/zvonkohra/mcp-server:1.4\"],\n"
    "      \"env\": { \"ZVONKOHRA_ACCESS_TOKEN\": \"abc_zvonek\\u0160\" }\n"
    "    }\n"
    "  },\n"
    "  \"preferences\": {\n"
    "    \"quickEntryShortcut\": \"double-tap-option\",\n"
    "    \"menuBarEnabled\": false\n"
    "  }\n"
    "}\n");

void claudeDesktop(Kontroly& k) {
    Svet svet;
    PANahradniProstredi& p = svet.prostredi;
    const PAKlient& klient = svet.nainstaluj(PAKlientID::claudeDesktop);
    p.zapis(claudeOriginal, souborClaude);
    // The narrow mode is set before connecting, so that the later check can tell whether the edit
    // kept it.
    QFile::setPermissions(p.cesta(souborClaude), QFile::ReadOwner | QFile::WriteOwner);

    const PAZjisteni vychozi = svet.spravce.zjisti(klient);
    k.over(vychozi.stav.druh == PAStav::Druh::nepripojeno && vychozi.automaticky,
           [&] { return s("claude: výchozí stav ") + popis(vychozi); });
    k.over(svet.spravce.pripoj(klient) == hotovo(true), "claude: připojení");

    const std::optional<QString> text = p.cti(souborClaude);
    const std::optional<QJsonObject> soubor = json(text);
    const std::optional<QJsonObject> puvodni = json(claudeOriginal);
    const QJsonObject servery = objekt(soubor, QStringLiteral("mcpServers"));
    QStringList klice = servery.keys();
    klice.sort();
    k.over(klice == QStringList{QStringLiteral("filesystem"), QStringLiteral("kvelo"), cizi},
           "claude: sada serverů po připojení");
    const QJsonObject puvodniServery = objekt(puvodni, QStringLiteral("mcpServers"));
    // Both contains calls are needed: two missing values are both undefined and would compare as
    // equal.
    k.over(servery.contains(cizi) && puvodniServery.contains(cizi) &&
               servery.value(cizi) == puvodniServery.value(cizi),
           [&] { return s("claude: server ") + cizi + s(" se nezměnil"); });
    k.over(soubor && puvodni && soubor->contains(QStringLiteral("preferences")) &&
               soubor->value(QStringLiteral("preferences")) ==
                   puvodni->value(QStringLiteral("preferences")),
           "claude: preferences se nezměnily");
    const QJsonValue zaznam = servery.value(QStringLiteral("kvelo"));
    const QJsonObject z = zaznam.toObject();
    k.over(
        zaznam.isObject() && z.value(QStringLiteral("command")).toString() == binarka &&
            z.value(QStringLiteral("args")).toArray() == QJsonArray{QStringLiteral("--mcp")} &&
            !z.contains(QStringLiteral("type")),
        [&] { return s("claude: záznam kvelo ") + (zaznam.isUndefined() ? s("nil") : popis(z)); });
    // A missing file turns into an empty text, so the checks below fail with a message instead of
    // reading an empty optional.
    const QString obsah = text.value_or(QString());
    // The first 300 characters end inside the env line of the last server, before the place where
    // the new entry is inserted.
    k.over(obsah.startsWith(claudeOriginal.left(300)),
           "claude: začátek souboru zůstal bajt po bajtu");
    k.over(obsah.contains(QStringLiteral("\"abc_zvonek\\u0160\"")),
           "claude: escape sekvence v cizím záznamu zůstala");
    // The entry must take over the indentation of its neighbours, four spaces for the name and six
    // for its members. The closing lines at the end of the expected text also show that it stands
    // last in mcpServers.
    const QString blok = QStringLiteral("    \"kvelo\": {\n      \"command\": \"") + binarka +
                         QStringLiteral("\",\n      \"args\": [\"--mcp\"]\n    }\n  },");
    k.over(obsah.contains(blok), [&] { return s("claude: odsazení vloženého záznamu\n") + obsah; });
    const QString pravaSouboru = prava(p.cesta(souborClaude));
    k.over(pravaSouboru == QStringLiteral("0600"),
           [&] { return s("claude: práva souboru zůstala 0600 (") + pravaSouboru + u')'; });

    const QStringList prvni = zalohy(p, PAKlientID::claudeDesktop);
    k.over(prvni.size() == 1,
           [&] { return s("claude: jedna záloha (") + SamotestHodnota::seznam(prvni) + u')'; });
    // The count was already checked above; this guard only keeps first() from being called on an
    // empty list.
    if (!prvni.isEmpty()) {
        QFile zaloha(p.slozkaZaloh() + s("/claudeDesktop/") + prvni.first());
        k.over(zaloha.open(QIODevice::ReadOnly) &&
                   QString::fromUtf8(zaloha.readAll()) == claudeOriginal,
               "claude: záloha obsahuje původní soubor");
        // The backup holds another program's secrets: the user's alone.
        const QString pravaZalohy = prava(zaloha.fileName());
        k.over(pravaZalohy == QStringLiteral("0600"),
               [&] { return s("claude: záloha má práva 0600 (") + pravaZalohy + u')'; });
    }
    k.over(svet.spravce.zjisti(klient).stav.druh == PAStav::Druh::pripojeno,
           "claude: stav po připojení");
    // A connection that finds its entry in place must neither report a change nor add a backup, or
    // repeated clicks would push older backups out.
    k.over(svet.spravce.pripoj(klient) == hotovo(false), "claude: druhé připojení nic nemění");
    k.over(zalohy(p, PAKlientID::claudeDesktop).size() == 1,
           "claude: druhé připojení nedělá zálohu");
    k.over(svet.spravce.odpoj(klient) == hotovo(true), "claude: odpojení");
    const QString poOdpojeni = p.cti(souborClaude).value_or(QString());
    // The removal must also take back the comma that the connection had to add after the previous
    // server.
    k.over(poOdpojeni == claudeOriginal, [&] {
        return s("claude: připojit a odpojit vrátí původní soubor bajt po bajtu\n") + poOdpojeni;
    });
    k.over(svet.spravce.odpoj(klient) == hotovo(false), "claude: druhé odpojení nic nemění");
    k.over(svet.spravce.zjisti(klient).stav.druh == PAStav::Druh::nepripojeno,
           "claude: stav po odpojení");

    // Hidden entries are listed too, because a temporary file may have a name that starts with a
    // dot. The first hit reports the whole folder, so one message is enough.
    const QStringList vedle =
        QDir(p.cesta(QStringLiteral(".config/Claude")))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& nazev : vedle) {
        if (nazev.contains(QStringLiteral(".tmp"))) {
            k.pridej(s("claude: nezůstal dočasný soubor ") + SamotestHodnota::seznam(vedle));
            return;
        }
    }
}

void claudeDesktopBezSouboru(Kontroly& k) {
    Svet svet;
    PANahradniProstredi& p = svet.prostredi;
    // The client comes straight from the catalogue, not from svet.nainstaluj, because the first
    // check needs a home without the application.
    const PAKlient& klient = PAKatalog::klient(PAKlientID::claudeDesktop);
    k.over(svet.spravce.zjisti(klient).stav.druh == PAStav::Druh::nenainstalovano,
           "claude bez aplikace: nenainstalováno");
    p.nainstaluj(PAKlientID::claudeDesktop);
    k.over(svet.spravce.zjisti(klient).stav.druh == PAStav::Druh::nepripojeno,
           "claude bez souboru: nepřipojeno");
    k.over(svet.spravce.pripoj(klient) == hotovo(true),
           "claude bez souboru: připojení vytvoří soubor");
    const std::optional<QString> text = p.cti(souborClaude);
    k.over(objekt(objekt(json(text), QStringLiteral("mcpServers")), QStringLiteral("kvelo"))
                   .value(QStringLiteral("command"))
                   .toString() == binarka,
           [&] { return s("claude bez souboru: obsah ") + text.value_or(s("nil")); });
    // Creating the file replaces nothing, so there must be no backup.
    k.over(zalohy(p, PAKlientID::claudeDesktop).isEmpty(), "claude bez souboru: není co zálohovat");
    k.over(svet.spravce.odpoj(klient) == hotovo(true), "claude bez souboru: odpojení");
    const std::optional<QString> po = p.cti(souborClaude);
    const std::optional<QJsonObject> poOdpojeni = json(po);
    // isObject is asked separately because objekt gives an empty object for a missing mcpServers
    // too. The key has to stay, with nothing in it.
    k.over(poOdpojeni && poOdpojeni->value(QStringLiteral("mcpServers")).isObject() &&
               objekt(poOdpojeni, QStringLiteral("mcpServers")).isEmpty(),
           [&] {
               return s("claude bez souboru: po odpojení prázdné mcpServers ") +
                      po.value_or(QString());
           });
}

void poskozenyJson(Kontroly& k) {
    Svet svet;
    PANahradniProstredi& p = svet.prostredi;
    const PAKlient& klient = svet.nainstaluj(PAKlientID::claudeDesktop);
    // The text stops two closing braces short, so its beginning reads well and only the end shows
    // the damage.
    const QString poskozeny =
        QStringLiteral("{\n  \"mcpServers\": {\n    \"a\": { \"command\": \"x\" }\n");
    p.zapis(poskozeny, souborClaude);

    const PAZjisteni z = svet.spravce.zjisti(klient);
    k.over(z.stav.druh == PAStav::Druh::nezname, "rozbitý JSON: stav má být neznámý");
    k.over(!z.automaticky, "rozbitý JSON: bez automatiky");
    k.over(jeChyba(svet.spravce.pripoj(klient)), "rozbitý JSON: připojení musí selhat");
    k.over(jeChyba(svet.spravce.odpoj(klient)), "rozbitý JSON: odpojení musí selhat");
    k.over(p.cti(souborClaude) == poskozeny, "rozbitý JSON: soubor zůstal beze změny");
    // Two refused edits came before this, and neither may have left a backup.
    k.over(zalohy(p, PAKlientID::claudeDesktop).isEmpty(), "rozbitý JSON: žádná záloha ani zápis");

    struct Tvar {
        const char* text;
        const char* nazev;
    };
    // Unlike the truncated text, these two parse as JSON, so the refusal has to come from a check
    // of their shape: the root and mcpServers must both be objects.
    for (const Tvar& tvar :
         {Tvar{"[1, 2]", "pole v kořeni"}, Tvar{"{\"mcpServers\": []}", "mcpServers jako pole"}}) {
        p.zapis(s(tvar.text), souborClaude);
        k.over(jeChyba(svet.spravce.pripoj(klient)),
               [&] { return s(tvar.nazev) + s(": připojení musí selhat"); });
        k.over(p.cti(souborClaude) == s(tvar.text),
               [&] { return s(tvar.nazev) + s(": beze změny"); });
    }
}

}  // namespace kvelo::PASamotest
