/*
 * Supplies the wording for connecting AI clients: labels, states, errors and manual steps. Apart
 * from the fixed product names, a text pairs a translation key with its Czech wording, and t picks
 * the translation if one is installed, else the Czech. Texts with a variable part join it into the
 * Czech sentence and also pass it separately, for the %1 of a translation. Functions that take a
 * client choose the wording by its ID. Nothing is cached, so a translation installed later shows
 * from the next call on.
 */
#include "aiconnect/PATexty.h"

#include "core/Unicode.h"

#include <QCoreApplication>

namespace kvelo::PATexty {

namespace {

// The translation of `klic` when one is installed, else the Czech text.
QString t(const char* klic, const QString& cesky) {
    // Qt returns the key itself when it finds no translation, so an answer equal to the key means
    // that the Czech text is used. Keys therefore have to be plain identifiers and not readable
    // sentences.
    const QString preklad = QCoreApplication::translate("PripojitAI", klic);
    return preklad == QLatin1String(klic) ? cesky : preklad;
}

// A text with parameters: a translation holds %1, %2, … in their order.
QString t(const char* klic, const QString& cesky, const QStringList& parametry) {
    // The Czech text arrives with its parameters already joined in and is returned as it stands.
    // Running arg over it could replace a "%1" that belongs to a file name or to a program's
    // output.
    QString preklad = QCoreApplication::translate("PripojitAI", klic);
    if (preklad == QLatin1String(klic)) {
        return cesky;
    }
    // One substitution pass, so that a parameter holding "%2" stays as it is.
    return parametry.size() == 2 ? preklad.arg(parametry[0], parametry[1])
                                 : preklad.arg(parametry.value(0));
}

// The middle part of the keys that kroky builds. Changing one of these strings detaches the
// translations of that client's steps, which would then silently appear in Czech. Claude Desktop
// is "claude" here, although its key in poznamka says claudeDesktop.
const char* skupinaKroku(PAKlientID klient) {
    switch (klient) {
        case PAKlientID::claudeDesktop:
            return "claude";
        case PAKlientID::chatgpt:
            return "chatgpt";
        case PAKlientID::cursor:
            return "cursor";
        case PAKlientID::vscode:
            return "vscode";
        case PAKlientID::lmstudio:
            return "lmstudio";
        case PAKlientID::claudeCode:
            return "claudeCode";
    }
    return "";
}

}  // namespace

// clang-format off
QString nazevZalozky() { return t("pripojitAI.zalozka", QStringLiteral("Připojit k\u00A0AI")); }
QString uvodTitulek() { return t("pripojitAI.uvod.titulek", QStringLiteral("Zeptej se AI na svoje schůzky")); }
QString uvodText() {
    return t("pripojitAI.uvod.text", QStringLiteral(
        "Připoj Kvelo k\u00A0AI aplikaci v\u00A0tomhle počítači a\u00A0zeptej se jí běžnou češtinou. AI si sama najde "
        "přepisy, které potřebuje. Může je číst, přejmenovat a\u00A0přesunout do jiného projektu, smazat je nemůže."));
}
// The variant of uvodText for when the AI may only read: it says that renaming and moving are not
// possible either. The two share their opening sentences, so a change to those belongs in both.
QString uvodTextJenCist() {
    return t("pripojitAI.uvod.textJenCist", QStringLiteral(
        "Připoj Kvelo k\u00A0AI aplikaci v\u00A0tomhle počítači a\u00A0zeptej se jí běžnou češtinou. AI si sama najde "
        "přepisy, které potřebuje. Může je jen číst. Přejmenovat, přesunout ani smazat je nemůže."));
}
QString sekceAplikace() { return t("pripojitAI.sekce.aplikace", QStringLiteral("Aplikace v\u00A0tomhle počítači")); }
QString sekceUkazky() { return t("pripojitAI.sekce.ukazky", QStringLiteral("Na co se můžeš zeptat")); }
QString sekceJina() { return t("pripojitAI.sekce.jina", QStringLiteral("Jiná aplikace")); }
// A promise to the user about where the transcripts go: the connection itself stays on this
// computer, but what the AI asks for reaches its provider as well. It has to be revised whenever
// that path of the data changes.
QString soukromi() {
    return t("pripojitAI.soukromi", QStringLiteral(
        "Napojení běží jen v\u00A0tomhle počítači, přes servery Kvela nic nejde. Přepis, o\u00A0který si AI v\u00A0konverzaci "
        "řekne, ale dostane i\u00A0její poskytovatel (třeba Anthropic nebo OpenAI). Úplně v\u00A0počítači zůstane jen "
        "s\u00A0LM Studiem a\u00A0lokálním modelem. Přepisy obsahují i\u00A0slova ostatních lidí ze schůzky a\u00A0AI je čte jako "
        "běžný text."));
}
// For a computer on which no supported application was found. The two products named are examples
// of what to install, not the full list; nenainstalovane builds its text from the names it is
// given.
QString zadnaAplikace() {
    return t("pripojitAI.zadnaAplikace", QStringLiteral(
        "V\u00A0tomhle počítači není žádná AI aplikace, ke které se Kvelo umí připojit. Nainstaluj třeba Claude "
        "nebo ChatGPT a\u00A0vrať se sem."));
}
// Sample questions, each under its own key numbered from 1. A translation belongs to a number, so
// swapping two questions here without swapping their translations would give other languages a
// different order.
QStringList ukazky() {
    return {t("pripojitAI.ukazka.1", QStringLiteral("Na čem jsme se včera domluvili s\u00A0Tarvinem?")),
            t("pripojitAI.ukazka.2", QStringLiteral("Shrň poslední schůzku k\u00A0rozpočtu a\u00A0vypiš úkoly pro mě.")),
            t("pripojitAI.ukazka.3", QStringLiteral("Na které schůzce padlo slovo kauce? Ocituj, co přesně zaznělo."))};
}
// Tells the user that a confirmation before use is up to the AI application and its settings, so
// that its presence or absence is not taken for a setting of Kvelo.
QString ukazkyPaticka() {
    return t("pripojitAI.ukazky.paticka",
             QStringLiteral("Jestli se AI aplikace před použitím Kvela zeptá, záleží na jejím nastavení."));
}
QString prikazServeru() { return t("pripojitAI.jina.prikaz", QStringLiteral("Příkaz serveru MCP")); }
// Limits the offer to applications that start a local server over stdio. The web services are
// named because they cannot reach a server on this computer, whatever command the user copies.
QString jinaPaticka() {
    return t("pripojitAI.jina.paticka", QStringLiteral(
        "Pro další aplikace, které umí lokální servery MCP (stdio). Webový ChatGPT, claude.ai, Gemini ani Grok "
        "se k\u00A0přepisům v\u00A0tomhle počítači nedostanou."));
}
QString stavZjistuji() { return t("pripojitAI.stav.zjistuji", QStringLiteral("Zjišťuje se stav…")); }
QString stavPripojeno() { return t("pripojitAI.stav.pripojeno", QStringLiteral("Připojeno")); }
// Kept apart from the plain "connected" state because such a connection is undone elsewhere:
// chybaRozsireni sends the user to the settings of Claude.
QString stavRozsireni() { return t("pripojitAI.stav.rozsireni", QStringLiteral("Připojeno jako rozšíření Claude")); }
QString stavNepripojeno() { return t("pripojitAI.stav.nepripojeno", QStringLiteral("Nepřipojeno")); }
QString stavNenainstalovano() { return t("pripojitAI.stav.nenainstalovano", QStringLiteral("Nenainstalováno")); }
// The short state for a name taken by another program's server. chybaObsazeno is the longer text
// for an attempted change in the same situation.
QString stavObsazeno() { return t("pripojitAI.stav.obsazeno", QStringLiteral("Jméno kvelo už používá jiný server")); }
// Says that the settings could not be read, which is different from not being connected: an entry
// may be there all the same.
QString stavNezname() { return t("pripojitAI.stav.nezname", QStringLiteral("Nastavení nejde přečíst")); }
QString pripojit() { return t("pripojitAI.akce.pripojit", QStringLiteral("Připojit")); }
QString odpojit() { return t("pripojitAI.akce.odpojit", QStringLiteral("Odpojit")); }
QString pripojitZnovu() { return t("pripojitAI.akce.pripojitZnovu", QStringLiteral("Připojit znovu")); }
QString postup() { return t("pripojitAI.akce.postup", QStringLiteral("Postup")); }
QString dalsiVolby() { return t("pripojitAI.akce.dalsiVolby", QStringLiteral("Další volby")); }
QString rucniPostup() { return t("pripojitAI.akce.rucniPostup", QStringLiteral("Ruční postup")); }
QString skrytPostup() { return t("pripojitAI.akce.skrytPostup", QStringLiteral("Skrýt postup")); }
// The key and the function's name speak of the Finder, while the Czech text says "file manager",
// which fits any desktop.
QString zobrazitVeFinderu() {
    return t("pripojitAI.akce.finder", QStringLiteral("Zobrazit nastavení ve správci souborů"));
}
QString kopirovat() { return t("pripojitAI.akce.kopirovat", QStringLiteral("Kopírovat")); }
QString kopirovatDotaz() { return t("pripojitAI.akce.kopirovatDotaz", QStringLiteral("Kopírovat dotaz")); }
QString kopirovatPrikaz() { return t("pripojitAI.akce.kopirovatPrikaz", QStringLiteral("Kopírovat příkaz")); }
QString kopirovatJson() { return t("pripojitAI.akce.kopirovatJson", QStringLiteral("Kopírovat nastavení JSON")); }
QString zkopirovano() { return t("pripojitAI.akce.zkopirovano", QStringLiteral("Zkopírováno")); }
QString odpojeno() { return t("pripojitAI.odpojeno", QStringLiteral("Odpojeno.")); }
// Fits a connect that succeeded without a change, the case for which PASpravce returns
// uspech(false). uzOdpojeno is its counterpart for disconnecting.
QString uzPripojeno() { return t("pripojitAI.uzPripojeno", QStringLiteral("Už bylo připojeno, nic se nezměnilo.")); }
QString uzOdpojeno() {
    return t("pripojitAI.uzOdpojeno", QStringLiteral("Kvelo tu připojené nebylo, nic se nezměnilo."));
}
// Returned by both connecting and disconnecting, so it names neither. Its closing words hold
// because PASpravce returns it before writing the file or starting claude.
QString chybaObsazeno() {
    return t("pripojitAI.chyba.obsazeno", QStringLiteral(
        "V\u00A0nastavení už je server se jménem kvelo, který spouští jiný program. Nic se nezměnilo."));
}
// Trying again makes sense here because the next attempt reads the file afresh and works from its
// new content.
QString chybaZmenenoMezitim() {
    return t("pripojitAI.chyba.zmeneno",
             QStringLiteral("Soubor se mezitím změnil. Nic se nepřepsalo, zkus to znovu."));
}
// Used when the new bytes did not pass the check in PASpravce. That happens before the backup and
// the write, so the file is still as it was.
QString chybaOvereni() {
    return t("pripojitAI.chyba.overeni", QStringLiteral(
        "Úpravu se nepodařilo ověřit, proto se nic nezapsalo. Připoj Kvelo ručně podle postupu."));
}
// Returned by PASpravce::pripoj alone, when binarkaJeTrvala says no. The advice is to move the
// program first and connect afterwards, since the entry records the path from which it runs.
QString chybaPresun() {
    return t("pripojitAI.chyba.presun", QStringLiteral(
        "Kvelo běží z\u00A0dočasného místa. Zkopíruj ho na trvalé místo ve své domovské složce, spusť ho odtamtud a\u00A0pak ho připoj."));
}
QString chybaCLI() {
    return t("pripojitAI.chyba.cli", QStringLiteral("Příkaz claude se nenašel. Připoj Kvelo ručně podle postupu."));
}
// Returned when a disconnect finds no entry in the file but the extension is installed. The menu
// path is given in English, also within the Czech sentence.
QString chybaRozsireni() {
    return t("pripojitAI.chyba.rozsireni", QStringLiteral(
        "Kvelo je v\u00A0Claude nainstalované jako rozšíření. Odinstaluješ ho v\u00A0Claude v\u00A0Settings > Extensions."));
}
QString postupNadpis() { return t("pripojitAI.postup.nadpis", QStringLiteral("Ruční připojení")); }
// clang-format on

QString nazev(PAKlientID klient) {
    // Product names are the same in all languages and do not go through t. A value outside the
    // listed clients yields an empty string.
    switch (klient) {
        case PAKlientID::claudeDesktop:
            return QStringLiteral("Claude");
        case PAKlientID::chatgpt:
            return QStringLiteral("ChatGPT a\u00A0Codex");
        case PAKlientID::cursor:
            return QStringLiteral("Cursor");
        case PAKlientID::vscode:
            return QStringLiteral("VS Code");
        case PAKlientID::lmstudio:
            return QStringLiteral("LM Studio");
        case PAKlientID::claudeCode:
            return QStringLiteral("Claude Code");
    }
    return {};
}

// One client has a shorter name, because its full one joins two products. stavRestart uses the
// short form, so its sentence tells the user to restart "ChatGPT" and not both.
QString kratkyNazev(PAKlientID klient) {
    return klient == PAKlientID::chatgpt ? QStringLiteral("ChatGPT") : nazev(klient);
}

// The line that tells the user which product or mode of a client is meant.
QString poznamka(PAKlientID klient) {
    switch (klient) {
        case PAKlientID::claudeDesktop:
            return t("pripojitAI.poznamka.claudeDesktop",
                     QStringLiteral("Desktopová aplikace Claude"));
        // No ChatGPT desktop application runs on Linux: this entry connects
        // the Codex command-line tool and editor extension, so its texts name
        // Codex and no ChatGPT mode or plan.
        case PAKlientID::chatgpt:
            return t("pripojitAI.poznamka.chatgpt",
                     QStringLiteral("Codex v\u00A0terminálu a\u00A0v\u00A0editoru. Webový ChatGPT Kvelo vidět "
                                    "nebude."));
        case PAKlientID::cursor:
            return t("pripojitAI.poznamka.cursor", QStringLiteral("Editor kódu s\u00A0AI"));
        case PAKlientID::vscode:
            return t("pripojitAI.poznamka.vscode",
                     QStringLiteral("GitHub Copilot v\u00A0režimu Agent"));
        case PAKlientID::lmstudio:
            return t(
                "pripojitAI.poznamka.lmstudio",
                QStringLiteral("Model běží v\u00A0tomhle počítači, přepisy nikam neodcházejí."));
        case PAKlientID::claudeCode:
            return t("pripojitAI.poznamka.claudeCode",
                     QStringLiteral("Claude v\u00A0terminálu a\u00A0v\u00A0editoru"));
    }
    return {};
}

// bezi changes the text for Claude Desktop and for the chatgpt entry, where a program already
// running has to be started again before it sees the server. The remaining clients get one text in
// both cases, and for Cursor and LM Studio it mentions the restart as a remedy if the server does
// not show up.
QString hotovo(PAKlientID klient, bool bezi) {
    switch (klient) {
        case PAKlientID::claudeDesktop:
            return bezi ? t("pripojitAI.hotovo.claude.bezi",
                            QStringLiteral(
                                "Hotovo. Po restartu se Claude zeptej třeba na včerejší schůzku."))
                        : t("pripojitAI.hotovo.claude",
                            QStringLiteral("Hotovo. Claude Kvelo uvidí, až ho příště otevřeš."));
        case PAKlientID::chatgpt:
            return bezi ? t("pripojitAI.hotovo.chatgpt.bezi",
                            QStringLiteral("Hotovo. Spusť Codex znovu, běžící relace Kvelo "
                                           "neuvidí."))
                        : t("pripojitAI.hotovo.chatgpt",
                            QStringLiteral("Hotovo. Spusť Codex a\u00A0zeptej se na schůzku."));
        case PAKlientID::cursor:
            return t("pripojitAI.hotovo.cursor",
                     QStringLiteral("Hotovo. Když Kvelo v\u00A0Cursoru nevidíš, restartuj ho."));
        case PAKlientID::vscode:
            return t(
                "pripojitAI.hotovo.vscode",
                QStringLiteral("Hotovo. V\u00A0Copilot Chatu přepni do režimu Agent, Kvelo najdeš "
                               "mezi nástroji."));
        case PAKlientID::lmstudio:
            return t("pripojitAI.hotovo.lmstudio",
                     QStringLiteral(
                         "Hotovo. V\u00A0LM Studiu ho najdeš mezi integracemi. Když tam není, "
                         "restartuj LM Studio."));
        case PAKlientID::claudeCode:
            return t("pripojitAI.hotovo.claudeCode",
                     QStringLiteral(
                         "Hotovo. Otevři novou relaci Claude Code a\u00A0zeptej se na schůzku."));
    }
    return {};
}

// Builds the manual steps in two stages: the switch fills in the Czech steps for the client, then
// the loop looks up a translation for each by its position. The order in the list is the order
// shown to the user. For an unknown client the list stays empty and so does the result.
QStringList kroky(PAKlientID klient) {
    QStringList cesky;
    switch (klient) {
        case PAKlientID::claudeDesktop:
            // The step warns about an existing mcpServers section because pasting the whole entry
            // next to it would give the JSON object the same key twice.
            cesky = {
                QStringLiteral("V\u00A0Claude otevři Settings > Developer > Edit Config."),
                QStringLiteral("Do souboru claude_desktop_config.json vlož záznam níže. Když už "
                               "tam sekce mcpServers je, přidej do ní jen řádky se jménem kvelo."),
                QStringLiteral("Ulož soubor a\u00A0restartuj Claude.")};
            break;
        case PAKlientID::chatgpt:
            // The folder is described by the same rule that codexSlozka follows: CODEX_HOME if
            // set, else ~/.codex. The block goes at the end of the file because a TOML table runs
            // until the next table header, so top-level keys placed after it would become part of
            // it.
            cesky = {QStringLiteral("Otevři v\u00A0textovém editoru soubor config.toml ve složce "
                                    "~/.codex, nebo ve složce z\u00A0proměnné CODEX_HOME, když ji máš "
                                    "nastavenou. Skrytou složku ukáže správce souborů po stisku "
                                    "Ctrl+H."),
                     QStringLiteral("Na konec souboru vlož blok níže. Když soubor neexistuje, "
                                    "vytvoř ho."),
                     QStringLiteral("Ulož soubor a\u00A0spusť Codex znovu.")};
            break;
        case PAKlientID::cursor:
            cesky = {QStringLiteral(
                         "V\u00A0Cursoru otevři nastavení MCP a\u00A0přidej nový globální server. "
                         "Otevře se soubor mcp.json."),
                     QStringLiteral("Vlož do něj záznam níže."), QStringLiteral("Ulož soubor.")};
            break;
        case PAKlientID::vscode:
            // Opens the file through a command of the editor, so the user does not need to know
            // where it lies. The switch to Agent mode is repeated in hotovo.
            cesky = {
                QStringLiteral("Ve VS Code otevři paletu příkazů (Ctrl+Shift+P) a\u00A0spusť MCP: "
                               "Open User Configuration."),
                QStringLiteral("Vlož do souboru záznam níže."),
                QStringLiteral("Ulož soubor a\u00A0v\u00A0Copilot Chatu přepni do režimu Agent.")};
            break;
        case PAKlientID::lmstudio:
            cesky = {QStringLiteral("V\u00A0LM Studiu otevři v\u00A0pravém panelu kartu Program "
                                    "a\u00A0zvol Install > "
                                    "Edit mcp.json."),
                     QStringLiteral("Vlož do souboru záznam níže."),
                     QStringLiteral("Ulož soubor.")};
            break;
        case PAKlientID::claudeCode:
            // The one client whose steps ask for a command in a terminal instead of an entry
            // pasted into a file.
            cesky = {QStringLiteral("Otevři terminál."),
                     QStringLiteral("Vlož příkaz níže a\u00A0stiskni Enter."),
                     QStringLiteral("Otevři novou relaci Claude Code.")};
            break;
    }
    QStringList vysledek;
    for (qsizetype i = 0; i < cesky.size(); ++i) {
        // Numbers in the keys start at 1: the second step of Claude Desktop has i = 1 and the key
        // "pripojitAI.postup.claude.2". Inserting a step in the middle shifts the keys after it,
        // so their translations must be renumbered too.
        const QByteArray klic = QByteArray("pripojitAI.postup.") + skupinaKroku(klient) + '.' +
                                QByteArray::number(i + 1);
        vysledek.append(t(klic.constData(), cesky[i]));
    }
    return vysledek;
}

// Three wordings by the kind of configuration: a TOML block, a command, and a JSON entry for the
// remaining clients. A new client falls into the JSON wording unless it gets a case of its own.
QString odpojeniRucne(PAKlientID klient) {
    switch (klient) {
        case PAKlientID::chatgpt:
            return t("pripojitAI.postup.odpojeni.toml",
                     QStringLiteral("Odpojíš ho tak, že blok [mcp_servers.kvelo] zase smažeš."));
        case PAKlientID::claudeCode:
            // The command is spelled out as text and has to stay in step with argumentyOdebrani,
            // which passes the same words to the program.
            return t("pripojitAI.postup.odpojeni.claudeCode",
                     QStringLiteral("Odpojíš ho příkazem claude mcp remove --scope user kvelo."));
        default:
            return t("pripojitAI.postup.odpojeni.json",
                     QStringLiteral("Odpojíš ho tak, že záznam kvelo zase smažeš."));
    }
}

// Joins the names into one list and picks a sentence to fit. nazvy should hold at least one name,
// as the sentence would otherwise have a gap where the list belongs.
QString nenainstalovane(const QStringList& nazvy, bool zadnaNainstalovana) {
    const QString seznam = Unicode::cesky().createSeparatedList(nazvy);
    // With nothing installed the sentence simply lists what is supported. The other two texts say
    // "also", which assumes that some application is already there.
    if (zadnaNainstalovana) {
        return t("pripojitAI.nenainstalovane.vse",
                 QStringLiteral("Kvelo se umí připojit k\u00A0aplikacím ") + seznam + u'.', {seznam});
    }
    // Czech needs the singular here, both in the word for application and in the pronoun. The
    // separate key lets a translation make the same distinction.
    if (nazvy.size() == 1) {
        return t("pripojitAI.nenainstalovane.jedna",
                 QStringLiteral("Kvelo se umí připojit i\u00A0k\u00A0aplikaci ") + seznam +
                     QStringLiteral(". Až ji nainstaluješ, objeví se tady."),
                 {seznam});
    }
    return t("pripojitAI.nenainstalovane",
             QStringLiteral("Kvelo se umí připojit i\u00A0k\u00A0aplikacím ") + seznam +
                 QStringLiteral(". Až některou nainstaluješ, objeví se tady."),
             {seznam});
}

// Shows the path as given, so that the user can tell which copy the client would start.
QString stavJinaKopie(const QString& cesta) {
    return t("pripojitAI.stav.jinaKopie",
             QStringLiteral("Spouští jinou kopii Kvela (") + cesta + u')', {cesta});
}

// Two keys instead of one with a parameter for the first word, so that a translator gets whole
// sentences. For Cursor after a disconnect the Czech reads "Odpojeno. Restartuj Cursor, ať se
// změna projeví."
QString stavRestart(PAKlientID klient, bool pripojeno) {
    const QString jmeno = kratkyNazev(klient);
    return pripojeno ? t("pripojitAI.stav.restart.pripojeno",
                         QStringLiteral("Připojeno. Restartuj ") + jmeno +
                             QStringLiteral(", ať se změna projeví."),
                         {jmeno})
                     : t("pripojitAI.stav.restart.odpojeno",
                         QStringLiteral("Odpojeno. Restartuj ") + jmeno +
                             QStringLiteral(", ať se změna projeví."),
                         {jmeno});
}

// One text for a file that cannot be read and for one whose content does not allow a sure edit.
// PASpravce uses it for both, and in both the file stays as it was.
QString chybaSoubor(const QString& soubor) {
    return t("pripojitAI.chyba.soubor",
             QStringLiteral("Soubor ") + soubor +
                 QStringLiteral(" nejde bezpečně přečíst ani upravit. Nic se nezměnilo. Připoj "
                                "Kvelo ručně podle postupu."),
             {soubor});
}

// For failures of the write, as opposed to chybaSoubor. popis is the reason carried by the
// exception, and it is appended without a closing full stop.
QString chybaZapis(const QString& popis) {
    return t("pripojitAI.chyba.zapis", QStringLiteral("Nastavení se nepodařilo uložit: ") + popis,
             {popis});
}

// vystup is expected to be the single line chosen by PASpravce::zkrat. When the program printed
// nothing, the sentence ends in its exit code, such as "kód 1".
QString chybaCLIVystup(const QString& vystup) {
    return t("pripojitAI.chyba.cliVystup",
             QStringLiteral("Claude Code připojení odmítl: ") + vystup, {vystup});
}

// The one text here with two parameters: %1 is the name and %2 the state, so a translation may
// reorder them. The Czech form is "Cursor: Připojeno".
QString a11yStav(const QString& nazev, const QString& stav) {
    return t("pripojitAI.a11y.stav", nazev + QStringLiteral(": ") + stav, {nazev, stav});
}

QString stavCeka(PAKlientID na) {
    const QString jmeno = nazev(na);
    // "ChatGPT a Codex" are two programs.
    const QString dobehne = na == PAKlientID::chatgpt ? QStringLiteral("Čeká, až doběhnou ")
                                                      : QStringLiteral("Čeká, až doběhne ");
    // A translation receives the name alone, not the Czech verb, so one wording has to suit both
    // one program and two. The Czech for Cursor is "Čeká, až doběhne Cursor…".
    return t("pripojitAI.stav.ceka", dobehne + jmeno + QStringLiteral("…"), {jmeno});
}

}  // namespace kvelo::PATexty
