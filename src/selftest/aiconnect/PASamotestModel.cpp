/*
 * Drives PAModel over a substitute environment and substitute services, with a clock the scenario
 * moves by hand, and records every expectation through Kontroly. The main scenario is one
 * continuous story: connecting, restarting, disconnecting and connecting again act on the same
 * model, so its steps depend on the order they stand in. Start times put into the substitute, set
 * against the time of a change, decide whether a restart is due. The wording checks run inside
 * that story but use none of its state. Watching of applications has a scenario and a world of its
 * own.
 */
#include "aiconnect/PATexty.h"
#include "app/ai/PAModel.h"
#include "selftest/aiconnect/PANahradniSluzby.h"
#include "selftest/aiconnect/PASamotestPomoc.h"
#include "selftest/JakoCteny.h"

#include <algorithm>

// The panel model: which clients it lists, when it asks for a restart, its
// messages, copying, short paths, the announcement of a result, the wording
// of the panel's texts, and when it watches applications start and quit.
namespace kvelo::PASamotest {

namespace {

// Key for Claude's start time in the substitute's running programs. The restart checks count on it
// being the name looked up for claudeDesktop; under another name Claude would not count as
// running.
const QString programClaude = QStringLiteral("claude-desktop");

// Hands out a copy, so a row taken at one step keeps its values when later steps change the model.
// The result is empty when the model has no row for the client, which is why the checks test it
// before reading its fields.
std::optional<PARadek> radek(const PAModel& model, PAKlientID id) {
    for (const PARadek& r : model.radky()) {
        if (r.id == id) {
            return r;
        }
    }
    return std::nullopt;
}

// Text for failure messages. The state goes through the qualified PASamotest::popis because this
// overload, in the inner unnamed namespace, hides the header's overloads from an unqualified call.
QString popis(const std::optional<PARadek>& r) {
    if (!r) {
        return s("nil");
    }
    return QStringLiteral("PARadek(id: ") + textKlienta(r->id) + QStringLiteral(", stav: ") +
           PASamotest::popis(r->zjisteni.stav) + QStringLiteral(", restart: ") +
           (r->restart ? s("true") : s("false")) + QStringLiteral(", zprava: ") +
           (r->zprava ? QStringLiteral("\"") + r->zprava->text + u'"' : s("nil")) + u')';
}

QString idy(const QList<PAKlientID>& seznam) {
    QStringList texty;
    for (const PAKlientID id : seznam) {
        texty.append(textKlienta(id));
    }
    return SamotestHodnota::seznam(texty);
}

// Needs no world or model: it looks only at what PATexty returns, so it may be called at any point
// of the scenario.
void texty(Kontroly& k) {
    k.over(PATexty::stavRestart(PAKlientID::claudeDesktop, false).startsWith(s("Odpojeno")),
           "texty: restart po odpojení");
    // A list of one name is the case that needs the singular, and the phrase searched for is the
    // singular form.
    k.over(jakoCteny(PATexty::nenainstalovane({QStringLiteral("VS Code")}, false))
               .contains(s("k aplikaci VS Code")),
           "texty: jednotné číslo");
    // Linux has no desktop ChatGPT: Kvelo reaches ChatGPT's models through
    // Codex alone, and the web ChatGPT never sees it.
    k.over(PATexty::poznamka(PAKlientID::chatgpt).contains(s("Codex")) &&
               PATexty::poznamka(PAKlientID::chatgpt).contains(s("Webový ChatGPT")) &&
               PATexty::stavRestart(PAKlientID::chatgpt, true).contains(s("ChatGPT")),
           "texty: ChatGPT jen Work a Codex");
    // The pool for the two bans below. A text that is not added here is not covered by them, and
    // of the messages after connecting only the variant with true is in it.
    QStringList vse{PATexty::uvodText(), PATexty::soukromi(), PATexty::jinaPaticka()};
    vse.append(PATexty::ukazky());
    for (const PAKlientID id : vsechnyKlienty) {
        vse.append(PATexty::hotovo(id, true));
    }
    // Lower-casing first also catches the word at the start of a sentence. The bare stem matches
    // inflected forms such as "hovorech", and longer words that contain it, such as "rozhovor".
    k.over(std::none_of(vse.cbegin(), vse.cend(),
                        [](const QString& t) { return t.toLower().contains(s("hovor")); }),
           "texty: mluvíme o schůzkách, ne o hovorech");
    k.over(
        std::none_of(vse.cbegin(), vse.cend(), [](const QString& t) { return t.contains(s("→")); }),
        "texty: bez šipek");
    k.over(PATexty::uvodText().contains(s("přejmenovat")) &&
               PATexty::uvodText().contains(s("přesunout")),
           "texty: úvod říká, že AI umí přejmenovat a přesunout");
    // Bans this exact phrase, comma included; a sentence with other words between or after would
    // pass.
    k.over(!PATexty::ukazkyPaticka().contains(s("se AI aplikace zeptá,")),
           "texty: neslibujeme, že se každá AI zeptá");
    // What ChatGPT sees does not depend on a plan here, only on Codex.
    k.over(PATexty::poznamka(PAKlientID::chatgpt).contains(s("vidět nebude")) &&
               PATexty::hotovo(PAKlientID::chatgpt, false).contains(s("Codex")),
           "texty: ChatGPT podle tarifu");
}

}  // namespace

// Timeline on the substitute clock: Claude starts at t and the write comes at t+60 s, so the
// running Claude is older than its configuration and needs a restart. A start at t+65 s clears
// that. The disconnection at t+180 s is again later than the start, so the restart is due once
// more.
void model(Kontroly& k) {
    Svet svet;
    PANahradniProstredi& p = svet.prostredi;
    PANahradniSluzby sluzby;
    const QDateTime t = p.hodiny;
    p.nainstaluj(PAKlientID::claudeDesktop);
    p.nainstaluj(PAKlientID::chatgpt);
    p.bezi.insert(programClaude, t);
    p.hodiny = t.addSecs(60);
    // The model writes into this very services object, which is how the scenario later reads the
    // clipboard and the announcements. With false it does not watch applications, so changes made
    // behind its back show only after obnov.
    PAModel model(svet.spravce, sluzby, false);
    model.obnov(true);

    QList<PAKlientID> nainstalovane;
    for (const PARadek& r : model.nainstalovane()) {
        nainstalovane.append(r.id);
    }
    // Lists compare element by element, so this fixes the order of the clients as well as their
    // presence.
    k.over(nainstalovane == QList<PAKlientID>{PAKlientID::claudeDesktop, PAKlientID::chatgpt},
           [&] { return s("model: nainstalované ") + idy(nainstalovane); });
    QList<PAKlientID> ostatni;
    for (const PAKlient& klient : model.nenainstalovane()) {
        ostatni.append(klient.id);
    }
    k.over(ostatni == QList<PAKlientID>{PAKlientID::cursor, PAKlientID::vscode,
                                        PAKlientID::lmstudio, PAKlientID::claudeCode},
           "model: nenainstalované");

    model.pripoj(PAKlientID::claudeDesktop, true);
    // No obnov in between: connecting must itself leave the row up to date.
    const std::optional<PARadek> pripojeny = radek(model, PAKlientID::claudeDesktop);
    k.over(
        pripojeny && pripojeny->zjisteni.stav.druh == PAStav::Druh::pripojeno && pripojeny->restart,
        [&] {
            return s("model: po zápisu do běžícího Claude výzva k restartu (") + popis(pripojeny) +
                   u')';
        });
    // Compares the whole message, its flag included, with the variant of the text for a running
    // client.
    k.over(pripojeny && pripojeny->zprava ==
                            PAZprava{true, PATexty::hotovo(PAKlientID::claudeDesktop, true)},
           "model: zpráva po připojení");

    // A start five seconds after the write stands for the user's restart. The model was not told
    // of it, hence the refresh before the row is read again.
    p.bezi.insert(programClaude, p.hodiny.addSecs(5));
    model.obnov(true);
    const std::optional<PARadek> restartovany = radek(model, PAKlientID::claudeDesktop);
    k.over(restartovany && !restartovany->restart, "model: po restartu Claude výzva zmizí");

    // The message for a ChatGPT that does not run names Codex, the one way
    // ChatGPT reaches Kvelo on Linux; the check's own line keeps its words.
    model.pripoj(PAKlientID::chatgpt, true);
    const std::optional<PARadek> chatgpt = radek(model, PAKlientID::chatgpt);
    // ChatGPT is installed but has no start time among the running programs, so there is no old
    // process to restart.
    k.over(chatgpt && !chatgpt->restart && chatgpt->zprava &&
               chatgpt->zprava->text.contains(s("Codex")),
           "model: ChatGPT neběží → bez restartu, zmínka o Work");

    model.kopiruj(QStringLiteral("x"));
    k.over(sluzby.schranka == QStringLiteral("x") && model.zkopirovano() == QStringLiteral("x"),
           "model: kopírování do (náhradní) schránky");
    // The path is built from the substitute's home, so the check does not depend on the real
    // user's folder.
    k.over(model.zkrat(p.domov() + QStringLiteral("/.local/opt/kvelo")) ==
               QStringLiteral("~/.local/opt/kvelo"),
           "model: zkrácení cesty");
    // No path here is cut at an application bundle: the program is one file
    // (installed, or an AppImage) with no bundle around it, so the panel
    // shows its own path, shortened at the home folder as above.

    p.hodiny = p.hodiny.addSecs(120);
    model.odpoj(PAKlientID::claudeDesktop, true);
    const std::optional<PARadek> odpojeny = radek(model, PAKlientID::claudeDesktop);
    // Being disconnected does not cancel the restart: the Claude started at t+65 s still runs with
    // the entry it read then.
    k.over(odpojeny && odpojeny->zjisteni.stav.druh == PAStav::Druh::nepripojeno &&
               odpojeny->restart && odpojeny->zprava &&
               odpojeny->zprava->text == PATexty::odpojeno(),
           [&] { return s("model: odpojení běžícího Claude (") + popis(odpojeny) + u')'; });

    texty(k);

    // Earlier steps may have left announcements here. Emptying the list makes sure the one checked
    // below comes from this connection; the test for an empty list must stay first, since last()
    // needs an element.
    sluzby.ohlasy.clear();
    model.pripoj(PAKlientID::claudeDesktop, true);
    k.over(!sluzby.ohlasy.isEmpty() &&
               sluzby.ohlasy.last().startsWith(PATexty::nazev(PAKlientID::claudeDesktop) +
                                               QStringLiteral(": ")),
           [&] {
               return s("VoiceOver: výsledek připojení ohlášen (") +
                      SamotestHodnota::seznam(sluzby.ohlasy) + u')';
           });
}

void sledovaniAplikaci(Kontroly& k) {
    Svet svet;
    PANahradniSluzby sluzby;
    // Leaves the third argument at its default, which must mean no watching even after an explicit
    // request to start.
    PAModel bez(svet.spravce, sluzby);
    bez.zacniSledovat();
    k.over(!bez.sleduje(), "sledování: bez sledovat=true se nic neregistruje");
    // Asking for watching in the constructor only permits it; it begins with zacniSledovat and
    // ends with prestanSledovat.
    PAModel model(svet.spravce, sluzby, true);
    k.over(!model.sleduje(), "sledování: po vytvoření ještě neběží (záložka není vidět)");
    model.zacniSledovat();
    k.over(model.sleduje(), "sledování: po zobrazení běží");
    k.over(!model.zmenaAplikace(QStringLiteral("firefox.desktop")),
           "sledování: cizí aplikace obnovení nespustí");
    k.over(!model.zmenaAplikace(std::nullopt),
           "sledování: aplikace bez bundle ID obnovení nespustí");
    // The return value says whether a refresh was planned. No client is installed in this world,
    // so the identifier alone decides, and the call has to come while watching is on.
    k.over(model.zmenaAplikace(QStringLiteral("chatgpt.desktop")),
           "sledování: ChatGPT obnovení naplánuje");
    model.prestanSledovat();
    k.over(!model.sleduje(), "sledování: po skrytí záložky skončí");
}

}  // namespace kvelo::PASamotest
