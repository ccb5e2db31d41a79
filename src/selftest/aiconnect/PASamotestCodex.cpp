/*
 * Checks the TOML edits as exact text: the expected files are put together from codexOriginal,
 * blok() and literal pieces and mostly compared whole. skener first tries the TOML reader alone,
 * and the scenarios then go through svet.spravce. Within a scenario the file is overwritten
 * between cases while the home and its backups stay, which is why codexNejasne can look for
 * backups once after its loop.
 */
#include "aiconnect/PATexty.h"
#include "aiconnect/PAToml.h"
#include "selftest/aiconnect/PASamotestPomoc.h"

#include <QDir>

// Codex's TOML file: the block at the end with its blank line, an old table
// replaced with its sub-tables, a switched-off entry, every ambiguous shape
// refused without a byte changed, and a Codex folder without its file.
namespace kvelo::PASamotest {

namespace {

const QString soubor = QStringLiteral(".codex/config.toml");

// The block as a connection writes it. It ends with a line break but has no blank line in front,
// so each expected text adds its own separator.
QString blok() {
    return QStringLiteral("[mcp_servers.kvelo]\ncommand = \"") + binarka +
           QStringLiteral("\"\nargs = [\"--mcp\"]\n");
}

// The catalogue keeps Codex's file under the client chatgpt, so backups are looked up by that
// identifier as well.
const PAKlient& chatgpt() {
    return PAKatalog::klient(PAKlientID::chatgpt);
}

void skener(Kontroly& k) {
    PATomlDokument dokument;
    try {
        dokument = PATomlDokument::nacti(codexOriginal.toUtf8());
    } catch (const PAChyba& chyba) {
        // Without a document there is nothing to compare, so one report replaces the failures that
        // would follow.
        k.pridej(s("codex: skener selhal: ") + chyba.popis());
        return;
    }
    QStringList cesty;
    QStringList popisy;
    for (const PATomlTabulka& t : dokument.tabulky()) {
        cesty.append(t.cesta.join(u'.'));
        popisy.append(SamotestHodnota::seznam(t.cesta));
    }
    // Exactly three headers may be found. The line [mcp_servers.kvelo] lies inside the
    // instructions string, and the lines starting with [1, 2] and ["a", "b"] lie inside an array,
    // so none of them opens a table.
    k.over(
        cesty == QStringList{QStringLiteral("mcp_servers.kalendar"),
                             QStringLiteral("mcp_servers.kalendar.env"),
                             QStringLiteral("profiles.rychly")},
        [&] { return s("codex: hlavičky tabulek [") + popisy.join(QStringLiteral(", ")) + u']'; });
    // Finds an entry by its key within its table: inline stands under profiles.rychly but is found
    // by that one word. The value comes back as written in the file, without the comment after it.
    const auto hodnota = [&](const char* klic) -> std::optional<QString> {
        for (const PATomlPolozka& p : dokument.polozky()) {
            if (p.klic == QStringList{s(klic)}) {
                return p.hodnota;
            }
        }
        return std::nullopt;
    };
    k.over(hodnota("inline") == QStringLiteral("{ a = 1, b = \"x[y]\" }"), "codex: inline tabulka");
    k.over(hodnota("cas") == QStringLiteral("1979-05-27 07:32:00Z"), "codex: datum s mezerou");
}

}  // namespace

// The text has no line break at its end, which decides what the connection has to add. In the
// instructions string, \""" is one escaped quote and two plain ones, so the string runs on to the
// next line; a reader that closed it there would stumble over what follows.
const QString codexOriginal = QStringLiteral(
    "# Nastavení Codexu\n"
    "model = \"gpt-5.5\"\n"
    "approval_policy = \"on-request\"\n"
    "cas = 1979-05-27 07:32:00Z   # datum s mezerou\n"
    "instructions = \"\"\"\n"
    "Piš česky.\n"
    "[mcp_servers.kvelo]\n"
    "Tohle je jen text, ne tabulka. \\\"\"\"\n"
    "\"\"\"\n"
    "\n"
    "[mcp_servers.kalendar]\n"
    "command = \"npx\"\n"
    "args = [\"-y\", \"@kalendar/mcp-server\"]\n"
    "\n"
    "[mcp_servers.kalendar.env]\n"
    "KALENDAR_PODPIS = 'řekl \"ahoj\"'\n"
    "\n"
    "[profiles.rychly]\n"
    "model = \"gpt-5.5-mini\"\n"
    "dny = [1979-05-27, 1980-01-01]\n"
    "vnorene = [\n"
    "  [1, 2], # komentář\n"
    "  [\"a\", \"b\"],\n"
    "]\n"
    "inline = { a = 1, b = \"x[y]\" }");

void codex(Kontroly& k) {
    Svet svet;
    PANahradniProstredi& p = svet.prostredi;
    // Has to run before the installation and the first write, since the .codex folder alone
    // already counts as installed.
    k.over(svet.spravce.zjisti(chatgpt()).stav.druh == PAStav::Druh::nenainstalovano,
           "codex: bez aplikace i složky nenainstalováno");
    p.nainstaluj(PAKlientID::chatgpt);
    p.zapis(codexOriginal, soubor);
    skener(k);
    const PAStav vychozi = svet.spravce.zjisti(chatgpt()).stav;
    k.over(vychozi.druh == PAStav::Druh::nepripojeno,
           [&] { return s("codex: výchozí stav ") + popis(vychozi); });
    k.over(svet.spravce.pripoj(chatgpt()) == hotovo(true), "codex: připojení");
    const QString po = p.cti(soubor).value_or(QString());
    // Of the two line breaks, the first ends the last line of codexOriginal and the second makes
    // the blank line before the block.
    k.over(po == codexOriginal + QStringLiteral("\n\n") + blok(),
           [&] { return s("codex: blok přidaný na konec\n") + po; });
    k.over(svet.spravce.zjisti(chatgpt()).stav.druh == PAStav::Druh::pripojeno,
           "codex: stav po připojení");
    k.over(svet.spravce.pripoj(chatgpt()) == hotovo(false), "codex: druhé připojení nic nemění");
    k.over(svet.spravce.odpoj(chatgpt()) == hotovo(true), "codex: odpojení");
    const QString zpet = p.cti(soubor).value_or(QString());
    // The disconnection takes out the block and its blank line but keeps the break that ended the
    // last line, so the file is one character longer than at the start.
    k.over(zpet == codexOriginal + u'\n',
           [&] { return s("codex: po odpojení původní obsah (+ ukončení řádku)\n") + zpet; });
    k.over(svet.spravce.zjisti(chatgpt()).stav.druh == PAStav::Druh::nepripojeno,
           "codex: stav po odpojení");
    // The variable moves the file to another folder, so it is set last; the checks above rely on
    // the default place.
    p.promenne.insert(QStringLiteral("CODEX_HOME"), p.cesta(QStringLiteral("jinde/codex")));
    k.over(svet.spravce.soubor(chatgpt()) == p.cesta(QStringLiteral("jinde/codex/config.toml")),
           "codex: CODEX_HOME");
}

void codexStaryBlok(Kontroly& k) {
    Svet svet;
    PANahradniProstredi& p = svet.prostredi;
    p.nainstaluj(PAKlientID::chatgpt);
    // The comment belongs to the table after it, so replacing the old block must stop before the
    // comment and not at the next header.
    const QString konec = QStringLiteral(
        "# komentář patřící k další tabulce\n\n[mcp_servers.jiny]\ncommand = \"jiny\"\n");
    p.zapis(
        QStringLiteral("model = \"o3\"\n\n[mcp_servers.kvelo]\ncommand = \"") + jinaBinarka +
            QStringLiteral("\"\nargs = [\"--mcp\"]\n\n[mcp_servers.kvelo.env]\nDEBUG = \"1\"\n") +
            konec,
        soubor);
    const PAStav stav = svet.spravce.zjisti(chatgpt()).stav;
    k.over(stav.druh == PAStav::Druh::jinaKopie,
           [&] { return s("codex starý blok: jiná kopie (") + popis(stav) + u')'; });
    k.over(svet.spravce.pripoj(chatgpt()) == hotovo(true), "codex starý blok: připojení");
    const QString po = p.cti(soubor).value_or(QString());
    // The new block stands where the old one was, the env sub-table is gone together with DEBUG,
    // and konec follows unchanged.
    k.over(po == QStringLiteral("model = \"o3\"\n\n") + blok() + konec,
           [&] { return s("codex starý blok: nahrazený i s podtabulkou\n") + po; });

    // Here mcp_servers is an ordinary table with an inline server inside, so a separate
    // [mcp_servers.kvelo] table may still follow it in valid TOML.
    const QString sInline =
        QStringLiteral("[mcp_servers]\nkalendar = { command = \"kalendar-mcp\" }\n");
    p.zapis(sInline, soubor);
    const PAVysledek pripojeni = svet.spravce.pripoj(chatgpt());
    k.over(pripojeni == hotovo(true) &&
               svet.spravce.zjisti(chatgpt()).stav.druh == PAStav::Druh::pripojeno,
           "codex [mcp_servers] s inline serverem: připojí");
    k.over(p.cti(soubor).value_or(QString()).startsWith(sInline),
           "codex [mcp_servers] s inline serverem: kalendar zůstal");
    const PAVysledek odpojeni = svet.spravce.odpoj(chatgpt());
    // This text already ends with a line break, so disconnecting restores it exactly, unlike
    // codexOriginal above.
    k.over(odpojeni == hotovo(true) && p.cti(soubor) == sInline,
           "codex [mcp_servers] s inline serverem: odpojení vrátí původní");

    // The command and its arguments are right, but enabled = false still makes the entry count as
    // not connected, so connecting must change the file instead of reporting that nothing was
    // needed.
    p.zapis(blok() + QStringLiteral("enabled = false\n"), soubor);
    k.over(svet.spravce.zjisti(chatgpt()).stav.druh == PAStav::Druh::nepripojeno,
           "codex vypnutý: nepřipojeno");
    const PAVysledek zapnuti = svet.spravce.pripoj(chatgpt());
    k.over(zapnuti == hotovo(true) &&
               svet.spravce.zjisti(chatgpt()).stav.druh == PAStav::Druh::pripojeno,
           "codex vypnutý: připojení zapne");
}

void codexNejasne(Kontroly& k) {
    Svet svet;
    PANahradniProstredi& p = svet.prostredi;
    p.nainstaluj(PAKlientID::chatgpt);
    const QString b = binarka;
    // Some of these are valid TOML in which kvelo cannot simply be added as a table of its own:
    // after mcp_servers = {} no [mcp_servers.kvelo] may follow, because an inline table cannot be
    // extended. Others are broken, such as a table defined twice or a string without an end. In
    // the case with only [mcp_servers.kvelo.env] there is a sub-table but no command.
    const QStringList soubory{
        QStringLiteral("[mcp_servers]\nkvelo = { command = \"") + b +
            QStringLiteral("\", args = [\"--mcp\"] }\n"),
        QStringLiteral("mcp_servers.kvelo.command = \"") + b + QStringLiteral("\"\n"),
        QStringLiteral("mcp_servers = { kvelo = { command = \"x\" } }\n"),
        QStringLiteral("mcp_servers = { kalendar = { command = \"kalendar-mcp\" } }\n"),
        QStringLiteral("mcp_servers = {}\n"),
        QStringLiteral("model = \"o3\"\nmcp_servers = []\n\n[profiles.x]\nmodel = \"o4\"\n"),
        QStringLiteral("mcp_servers.kalendar.command = \"kalendar-mcp\"\n"),
        QStringLiteral("[[mcp_servers]]\nname = \"kalendar\"\n"),
        QStringLiteral("instructions = \"\"\"\nneukončený víceřádkový řetězec\n[mcp_servers.x]\n"),
        QStringLiteral(
            "[mcp_servers.kvelo]\ncommand = \"x\"\n[mcp_servers.kvelo]\ncommand = \"y\"\n"),
        QStringLiteral("[mcp_servers.kvelo.env]\nA = \"1\"\n"),
        QStringLiteral("klic = \"neukončený\n"),
        QStringLiteral("[nedokoncena\n"),
    };
    for (const QString& f : soubory) {
        p.zapis(f, soubor);
        const PAStav stav = svet.spravce.zjisti(chatgpt()).stav;
        k.over(stav.druh == PAStav::Druh::nezname, [&] {
            return s("codex nejasné: neznámé pro ") + f + QStringLiteral(" (") + popis(stav) + u')';
        });
        // Both directions are tried on every shape, since a removal that guessed wrong could
        // damage the file as much as an insertion.
        k.over(jeChyba(svet.spravce.pripoj(chatgpt())),
               [&] { return s("codex nejasné: připojení odmítne ") + f; });
        k.over(jeChyba(svet.spravce.odpoj(chatgpt())),
               [&] { return s("codex nejasné: odpojení odmítne ") + f; });
        // Comparing after both attempts shows that neither of them changed a byte.
        k.over(p.cti(soubor) == f, [&] { return s("codex nejasné: beze změny ") + f; });
    }
    // Thirteen files with two refused edits each have gone through this home, and none of them may
    // have left a backup.
    k.over(zalohy(p, PAKlientID::chatgpt).isEmpty(), "codex nejasné: žádné zálohy");
    // This table is well formed, so the exact error matters: the name is taken by another program,
    // which is a different answer from an unclear file.
    p.zapis(QStringLiteral("[mcp_servers.kvelo]\ncommand = \"node\"\nargs = [\"server.js\"]\n"),
            soubor);
    k.over(svet.spravce.pripoj(chatgpt()) == PAVysledek::selhani(PATexty::chybaObsazeno()),
           "codex cizí kvelo: odmítne");
}

void codexBezSouboru(Kontroly& k) {
    Svet svet;
    PANahradniProstredi& p = svet.prostredi;
    // Only the folder is created and the application is not installed, so the folder alone must be
    // enough to count as installed.
    QDir().mkpath(p.cesta(QStringLiteral(".codex")));
    k.over(svet.spravce.zjisti(chatgpt()).stav.druh == PAStav::Druh::nepripojeno,
           "codex jen složka: nainstalováno a nepřipojeno");
    k.over(svet.spravce.pripoj(chatgpt()) == hotovo(true), "codex bez souboru: připojení");
    const QString text = p.cti(soubor).value_or(QString());
    // With nothing before it, the block starts at the first byte; the blank line is added only
    // after existing content.
    k.over(text == blok(), [&] { return s("codex bez souboru: obsah ") + text; });
    const PAVysledek odpojeni = svet.spravce.odpoj(chatgpt());
    // The file must still exist: cti gives no value for a missing file, and that would not equal
    // an empty string.
    k.over(odpojeni == hotovo(true) && p.cti(soubor) == QString(),
           "codex bez souboru: odpojení nechá prázdný soubor");
}

}  // namespace kvelo::PASamotest
