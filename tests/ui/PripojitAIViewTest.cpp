/*
 * Drives the AI connection panel through its widgets and checks what a user would see: row states,
 * button labels, menus, hints, journal sentences, focus and geometry. The fixture tests stack a
 * panel on a model, a manager and a substitute machine. They prepare installed programs and
 * configuration files there, have the model read them, then click, press keys or rewrite a file
 * and compare the rows with the expected Czech text. Actions finish outside the clicking call, so
 * results are awaited while events run. The last group builds its panels from ready-made sample
 * models and measures the laid-out widgets.
 */
#include "ui/ai/PripojitAIView.h"

#include "aiconnect/PASpravce.h"
#include "aiconnect/PATexty.h"
#include "app/ai/PAModel.h"
#include "mcp/DenikAI.h"
#include "nahrady/PANahradniProstredi.h"
#include "platform/plocha/PlochaQt.h"
#include "ui/Ohlas.h"
#include "ui/ai/PAKontrolaView.h"
#include "ui/ai/PAKopirovat.h"
#include "ui/ai/PARadekView.h"
#include "ui/ai/PASekce.h"
#include "ui/ai/PASluzbyPlochy.h"
#include "ui/ai/PASymbol.h"
#include "ui/ai/PAUvod.h"
#include "ui/spolecne/LiText.h"
#include "ui/spolecne/PAVzhled.h"

#include "Cekani.h"
#include "SdilenyVzhled.h"
#include "TestovaciHodiny.h"
#include "snimky/ukazky/UkazkyPripojeni.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

#include <atomic>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// The panel over a substitute machine, with the desktop's own clipboard and
// announcements recorded.
class PripojitAIViewTest : public ::testing::Test {
protected:
    // The recorder writes into a member of this fixture, so it must be taken off again before the
    // fixture goes; the destructor does that.
    PripojitAIViewTest() {
        Ohlas::nastavZaznam([this](const QString& text) { ohlasy.append(text); });
    }
    // The order matters: the panel was built on a reference to the model, so it goes first, and
    // the model goes next. The recorder stays on until both are gone, because its lambda needs a
    // living ohlasy. p is tidied up last, when neither the panel nor the model can reach it
    // through spravce any more.
    ~PripojitAIViewTest() override {
        pohled.reset();
        model.reset();
        Ohlas::nastavZaznam({});
        p.uklid();
    }

    // Builds a panel on the fixture's model as it stands, so a test chooses by its order of calls
    // whether the rows start undecided or settled. Leaving jenCist empty gives a panel without the
    // read-only switch, which is different from passing false.
    void ukaz(std::optional<bool> jenCist = std::nullopt) {
        pohled = std::make_unique<PripojitAIView>(*model, jenCist);
        pohled->resize(640, 900);
        pohled->show();
    }
    // Gives nullptr when the client has no row, which is normal for one that is not installed. The
    // row belongs to the panel, so the pointer must not be used after pohled is reset.
    PARadekView* radek(PAKlientID id) const {
        for (PARadekView* r : pohled->radky()) {
            if (r->id() == id) {
                return r;
            }
        }
        return nullptr;
    }
    // The labels of the panel that show this text, once the event loop has
    // shown what a rebuilt row added.
    QList<QLabel*> popisky(const QString& text) const {
        QCoreApplication::processEvents();
        QList<QLabel*> vysledek;
        for (QLabel* l : pohled->findChildren<QLabel*>()) {
            // The text must match as a whole, and visibility is judged relative to the panel, so a
            // label inside a collapsed part of a row does not count even though it still exists as
            // a child.
            if (l->text() == text && l->isVisibleTo(pohled.get())) {
                vysledek << l;
            }
        }
        return vysledek;
    }

    // Space as the keyboard gives it: to the widget with the window's focus.
    QWidget* mezernik() const {
        // Asks the window for its focus widget rather than naming a button, so the key lands
        // wherever the focus really is. The caller gets that widget back, or null if nothing had
        // the focus, and can check that the press hit the button it meant.
        QWidget* fokus = pohled->window()->focusWidget();
        if (fokus) {
            QKeyEvent stisk(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QKeyEvent pusteni(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier,
                              QStringLiteral(" "));
            // A button goes down on the press and clicks on the release, so both events are
            // needed, in this order. sendEvent delivers directly, so the click has been handled by
            // the time this returns.
            QCoreApplication::sendEvent(fokus, &stisk);
            QCoreApplication::sendEvent(fokus, &pusteni);
        }
        return fokus;
    }
    // The rows' buttons in the order Tab reaches them from the panel's first.
    QList<QWidget*> poradiTabulatoru() const {
        QList<QWidget*> tlacitka;
        for (PARadekView* r : pohled->radky()) {
            if (r->hlavniTlacitko()) {
                tlacitka << r->hlavniTlacitko();
            }
        }
        QList<QWidget*> poradi;
        // The focus chain is a ring through the window's widgets, so starting from the window
        // itself makes the order begin with the panel's first widget.
        QWidget* w = pohled->window();
        // The walk has no natural end, hence the fixed number of steps, which must stay above the
        // number of widgets in the chain. In a chain of 120 widgets the walk goes round about four
        // times, and the check against poradi keeps each button at the place of its first visit.
        for (int i = 0; i < 500; ++i) {
            w = w->nextInFocusChain();
            if (tlacitka.contains(w) && !poradi.contains(w)) {
                poradi << w;
            }
        }
        return poradi;
    }

    // The declaration order is a dependency order: spravce is built on p, sluzby on plocha, the
    // model on spravce and sluzby, and the panel later on the model. Moving a member above one it
    // is built from would hand out a reference to an object not yet constructed.
    test::TestovaciHodiny hodiny;
    PANahradniProstredi p;
    PASpravce spravce{p};
    PlochaQt plocha;
    PASluzbyPlochy sluzby{plocha};
    std::unique_ptr<PAModel> model = std::make_unique<PAModel>(spravce, sluzby);
    std::unique_ptr<PripojitAIView> pohled;
    QStringList ohlasy;
};

TEST_F(PripojitAIViewTest, EveryClientIsBeingFoundOutThenNoneIsInstalled) {
    // No obnov(true) comes first here, unlike in most of the tests below, so the panel opens while
    // the model is still finding out. The loop reads the rows before events get a turn; the wait
    // further down then lets the search finish.
    ukaz();
    ASSERT_EQ(pohled->radky().size(), 6);
    for (const PARadekView* r : pohled->radky()) {
        EXPECT_EQ(r->textStavu(), PATexty::stavZjistuji());
        EXPECT_EQ(r->hlavniTlacitko(), nullptr);
        EXPECT_EQ(r->nabidka(), nullptr);
    }
    EXPECT_TRUE(pohled->nenainstalovane().isEmpty());

    ASSERT_TRUE(test::dockejSUdalostmi([this] { return !model->zjistuje(); }));
    EXPECT_TRUE(pohled->radky().isEmpty());
    EXPECT_EQ(pohled->zadnaAplikace(), PATexty::zadnaAplikace());
    // The sentence is compared character by character, including the no-break space that keeps the
    // one-letter preposition with the next word. With nothing installed it names all six clients;
    // once one is connected or installed, the next test expects a different wording without it.
    EXPECT_EQ(pohled->nenainstalovane(),
              QStringLiteral("Kvelo se umí připojit k\u00A0aplikacím Claude, ChatGPT, Cursor, VS Code, "
                             "LM Studio a Claude Code."));
    EXPECT_EQ(pohled->kontrola(), nullptr) << "no check handed in, none built";
}

TEST_F(PripojitAIViewTest, ConnectingTheRunningClaudeShowsTheRestartHintAndAnnouncesIt) {
    p.nainstaluj(PAKlientID::claudeDesktop);
    // Claude is entered as running, with a time 60 seconds before the clock of p and so ahead of
    // the connection made below. That is the setting in which the row is expected to ask for a
    // restart rather than say plainly that it is connected.
    p.bezi.insert(PAKatalog::klient(PAKlientID::claudeDesktop).programy.value(0),
                  p.hodiny.addSecs(-60));
    // The rows are read right after this call with no wait in between, so the test relies on
    // obnov(true) having its result ready when it returns.
    model->obnov(true);
    ukaz();
    ASSERT_EQ(pohled->radky().size(), 1);
    EXPECT_EQ(pohled->nenainstalovane(),
              QStringLiteral(
                  "Kvelo se umí připojit i\u00A0k\u00A0aplikacím ChatGPT, Cursor, VS Code, LM Studio "
                  "a Claude Code. Až některou nainstaluješ, objeví se tady."));
    PARadekView* claude = radek(PAKlientID::claudeDesktop);
    ASSERT_NE(claude->hlavniTlacitko(), nullptr);
    EXPECT_EQ(claude->hlavniTlacitko()->text(), PATexty::pripojit());

    // The click only starts the work. The row drops its main button at once and gets one back when
    // the work ends, so the button's return serves as the signal to wait for. The button is asked
    // for anew each time because the old pointer may not outlive this.
    claude->hlavniTlacitko()->click();
    EXPECT_EQ(claude->hlavniTlacitko(), nullptr) << "only the progress while it works";
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return claude->hlavniTlacitko() != nullptr; }));
    EXPECT_EQ(claude->hlavniTlacitko()->text(), PATexty::odpojit());
    EXPECT_EQ(claude->textStavu(),
              QStringLiteral("Připojeno. Restartuj Claude, ať se změna projeví."));
    EXPECT_EQ(claude->symbolStavu()->nazev(), QStringLiteral("arrow.clockwise.circle.fill"));
    // One sentence is expected in two places: in exactly one visible label, and in the
    // announcement, where the client's name goes in front. Comparing the whole list also proves
    // that nothing else was announced along the way.
    const QString hotovo = PATexty::hotovo(PAKlientID::claudeDesktop, true);
    EXPECT_EQ(popisky(hotovo).size(), 1);
    EXPECT_EQ(ohlasy, QStringList{QStringLiteral("Claude: ") + hotovo});
}

TEST_F(PripojitAIViewTest, TheManualStepsOpenFromTheMainButtonAndTheMenu) {
    p.nainstaluj(PAKlientID::cursor);
    // The name kvelo is already taken in this file by another program. The row therefore reports
    // the entry as occupied, and its main button offers the manual steps in place of connecting.
    p.zapis(QStringLiteral(R"({"mcpServers": {"kvelo": {"command": "/usr/bin/pocasi"}}})"),
            QStringLiteral(".cursor/mcp.json"));
    model->obnov(true);
    ukaz();
    PARadekView* cursor = radek(PAKlientID::cursor);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->textStavu(), PATexty::stavObsazeno());
    ASSERT_NE(cursor->hlavniTlacitko(), nullptr);
    EXPECT_EQ(cursor->hlavniTlacitko()->text(), PATexty::postup());
    EXPECT_TRUE(popisky(PATexty::postupNadpis()).isEmpty());

    // The click opens the steps inside the row. popisky runs the event loop before it looks, which
    // is why no explicit wait is needed here.
    cursor->hlavniTlacitko()->click();
    EXPECT_EQ(popisky(PATexty::postupNadpis()).size(), 1);
    EXPECT_EQ(popisky(QStringLiteral("1.")).size(), 1);
    const QList<QAction*> polozky = cursor->nabidka()->menu()->actions();
    ASSERT_EQ(polozky.size(), 2) << "the steps and the configuration file";
    EXPECT_EQ(polozky[0]->text(), PATexty::skrytPostup());
    EXPECT_EQ(polozky[1]->text(), PATexty::zobrazitVeFinderu());

    polozky[0]->trigger();
    EXPECT_TRUE(popisky(PATexty::postupNadpis()).isEmpty());
    // The menu is read again instead of going through polozky, so the check holds whether the row
    // renames its action or builds a new one.
    EXPECT_EQ(cursor->nabidka()->menu()->actions()[0]->text(), PATexty::rucniPostup());
}

TEST_F(PripojitAIViewTest, ACopyButtonShowsTheCheckmarkForItsOwnTextOnly) {
    ukaz();
    QList<PAKopirovat*> tlacitka = pohled->findChildren<PAKopirovat*>();
    const QString otazka = PATexty::ukazky().value(0);
    PAKopirovat* prvni = nullptr;
    PAKopirovat* json = nullptr;
    // The buttons are told apart by the text they copy, not by their position, so rearranging the
    // panel does not break the test. The JSON is built from the model's own binary path, because
    // any other path would give a text that no button carries.
    for (PAKopirovat* t : tlacitka) {
        if (t->text() == otazka) {
            prvni = t;
        }
        if (t->text() == PAKatalog::obecnyJson(model->binarka())) {
            json = t;
        }
    }
    ASSERT_NE(prvni, nullptr);
    ASSERT_NE(json, nullptr);

    prvni->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), otazka);
    // Goes through every copy button, the clicked one included: exactly that one may be marked as
    // copied. The tooltip follows the mark while the accessible name keeps saying what the button
    // does.
    for (PAKopirovat* t : tlacitka) {
        EXPECT_EQ(t->zkopirovano(), t == prvni) << t->text().toStdString();
    }
    EXPECT_EQ(prvni->toolTip(), PATexty::zkopirovano());
    EXPECT_EQ(prvni->accessibleName(), PATexty::kopirovatDotaz());

    // Time passes by moving the test clock, not by sleeping. The wait after it gives the event
    // loop the chance to take the checkmark back.
    hodiny.posun(PAModel::dobaZkopirovani);
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return !prvni->zkopirovano(); }));
    EXPECT_EQ(prvni->toolTip(), PATexty::kopirovatDotaz());
    EXPECT_EQ(prvni->symbolIkony(), QStringLiteral("doc.on.doc"));
    // Each button returns to an icon of its own, so the JSON button must not end up with the plain
    // copy icon.
    EXPECT_EQ(json->symbolIkony(), QStringLiteral("curlybraces"));
}

TEST_F(PripojitAIViewTest, TheReadOnlySwitchChangesTheIntroductionAtOnce) {
    ukaz(true);
    EXPECT_EQ(pohled->uvod()->text(), PATexty::uvodTextJenCist());
    // The switch starts on because the panel was opened with true, so one click turns it off. The
    // introduction is read directly afterwards, without processing events, so it has to change
    // within the click itself.
    pohled->prepinacJenCist()->click();
    EXPECT_EQ(pohled->uvod()->text(), PATexty::uvodText());

    // The old panel is dropped first because ukaz alone would build the new one before releasing
    // the old, leaving two panels on one model for a moment.
    pohled.reset();
    ukaz();
    EXPECT_EQ(pohled->prepinacJenCist(), nullptr);
    EXPECT_EQ(pohled->uvod()->text(), PATexty::uvodText());
}

TEST_F(PripojitAIViewTest, WhatAISeesAndTheJournalReadAsTheyShould) {
    struct Pripad {
        const char* co;
        QStringList duverne;
        bool necitelne;
        QString text;
        QString symbol;
        LiBarva barva;
    };
    // The second and third cases share the lock symbol and differ in text and colour. The third
    // also carries a confidential project, A, which its expected sentence leaves out: an
    // unreadable list overrides whatever names are known.
    const std::vector<Pripad> pripady{
        {"none confidential",
         {},
         false,
         QStringLiteral("AI vidí všechny projekty. Projekt, který má zůstat stranou, označ jako "
                        "důvěrný v\u00A0Nastavení Kvela › Projekty."),
         QStringLiteral("eye"),
         PABarva::textTlumeny},
        {"three confidential",
         {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
         false,
         QStringLiteral("AI nevidí důvěrné projekty A, B a\u00A0C."),
         QStringLiteral("lock.fill"),
         PABarva::textTlumeny},
        {"unreadable list wins",
         {QStringLiteral("A")},
         true,
         QStringLiteral("Kvelo teď nedokáže přečíst seznam projektů, takže neví, které jsou "
                        "důvěrné. Do opravy AI žádné přepisy nedostane."),
         QStringLiteral("lock.fill"),
         PABarva::pozor},
    };
    ukaz();
    // One panel goes through the cases in turn, so each check handed to the model must fully
    // replace what the previous one showed. The check's view is fetched anew each time, since it
    // does not exist until the first nastavKontrolu.
    for (const Pripad& pripad : pripady) {
        SCOPED_TRACE(pripad.co);
        PAKontrola k;
        k.duverne = pripad.duverne;
        k.necitelne = pripad.necitelne;
        model->nastavKontrolu(k);
        ASSERT_NE(pohled->kontrola(), nullptr);
        EXPECT_EQ(pohled->kontrola()->textViditelnosti(), pripad.text);
        EXPECT_EQ(pohled->kontrola()->symbolViditelnosti()->nazev(), pripad.symbol);
        EXPECT_EQ(pohled->kontrola()->symbolViditelnosti()->barva(), pripad.barva);
        EXPECT_EQ(pohled->kontrola()->tlacitkoDeniku(), nullptr) << "an empty journal";
    }
}

// A client's name is whatever the client sent: it shows as the characters
// it is, never as a link or a picture.
TEST_F(PripojitAIViewTest, AClientNameWithMarkupShowsAsItsCharacters) {
    ukaz();
    const QStringList jmena{QStringLiteral("<a href=\"file:///etc/passwd\">x</a>"),
                            QStringLiteral("<img src=\"/dev/zero\">")};
    QList<ZaznamPristupu> zaznamy;
    for (const QString& jmeno : jmena) {
        zaznamy << DenikAI::zaznam(jmeno, QStringLiteral("search_transcripts"), {},
                                   QStringLiteral("ok"), p.hodiny);
    }
    PAKontrola k;
    k.radky = PAKontrola::zZaznamu(zaznamy, [](const QString&) { return std::nullopt; });
    model->nastavKontrolu(k);
    ASSERT_NE(pohled->kontrola(), nullptr);
    ASSERT_NE(pohled->kontrola()->tlacitkoDeniku(), nullptr);
    for (const PAKontrola::Radek& r : k.radky) {
        SCOPED_TRACE(r.veta.toStdString());
        // The row's id serves as an index into jmena, so this also holds zZaznamu to numbering the
        // rows in the order of the records: 0 for the link, 1 for the picture.
        ASSERT_TRUE(r.veta.startsWith(jmena[r.id]));
        const QList<QLabel*> l = popisky(r.veta);
        ASSERT_EQ(l.size(), 1);
        // Finding the label by its text proves nothing about how it is drawn, since a QLabel
        // returns the raw string in any format. Left to its default, it would guess that a string
        // with tags is rich text, so the plain format has to be checked itself.
        EXPECT_EQ(l[0]->textFormat(), Qt::PlainText);
        EXPECT_FALSE(l[0]->openExternalLinks());
    }
}

// A refused access carries a lock; the sentences of all the journal's rows
// still start at one edge.
TEST_F(PripojitAIViewTest, TheJournalsSentencesStartAtOneEdgeBesideALock) {
    ukaz();
    PAKontrola k;
    k.radky = {{0, QStringLiteral("Claude četl přepis."), QStringLiteral("20. 11. 13:06"), false},
               {1, QStringLiteral("Claude Code chtěl přepis z důvěrného projektu."),
                QStringLiteral("20. 11. 12:06"), true}};
    model->nastavKontrolu(k);
    ASSERT_NE(pohled->kontrola(), nullptr);
    // Positions mean something only after the layout has run, so events are processed before the
    // labels are measured.
    QApplication::processEvents();
    QList<int> zacatky;
    for (const PAKontrola::Radek& r : k.radky) {
        const QList<QLabel*> l = popisky(r.veta);
        ASSERT_EQ(l.size(), 1);
        // The starts are mapped into the check's view, their common ancestor, because the labels
        // may sit at different depths and their own x values would not be comparable.
        zacatky << l[0]->mapTo(pohled->kontrola(), QPoint()).x();
    }
    EXPECT_EQ(zacatky[0], zacatky[1]);
}

// The restart hint speaks only of a connected or disconnected client; any
// other state its configuration reaches meanwhile shows as itself.
TEST_F(PripojitAIViewTest, TheRestartHintGivesWayToEveryOtherState) {
    const QString soubor = QStringLiteral(".config/Claude/claude_desktop_config.json");
    p.nainstaluj(PAKlientID::claudeDesktop);
    p.bezi.insert(PAKatalog::klient(PAKlientID::claudeDesktop).programy.value(0),
                  p.hodiny.addSecs(-60));
    // Connects before the panel exists, so the row is born showing the restart hint and the cases
    // below start from it.
    model->pripoj(PAKlientID::claudeDesktop, true);
    ukaz();
    PARadekView* claude = radek(PAKlientID::claudeDesktop);
    EXPECT_EQ(claude->symbolStavu()->nazev(), QStringLiteral("arrow.clockwise.circle.fill"));

    struct Pripad {
        const char* co;
        QString obsah;
        QString text;
        QString symbol;
    };
    // Each text replaces the whole configuration file. The first has kvelo start a program under
    // the substitute home, which the row shortens: with a home of /h, /h/Stažené/kvelo shows as
    // ~/Stažené/kvelo. The third is cut off and cannot be parsed. The last is valid JSON without
    // an entry, so the hint comes back, now worded for a disconnected client.
    const std::vector<Pripad> pripady{
        {"another copy",
         QStringLiteral(R"({"mcpServers": {"kvelo": {"command": ")") + p.domov() +
             QStringLiteral(R"(/Stažené/kvelo", "args": ["--mcp"]}}})"),
         QStringLiteral("Spouští jinou kopii Kvela (~/Stažené/kvelo)"),
         QStringLiteral("exclamationmark.circle.fill")},
        {"another program",
         QStringLiteral(R"({"mcpServers": {"kvelo": {"command": "/usr/bin/pocasi"}}})"),
         PATexty::stavObsazeno(), QStringLiteral("exclamationmark.circle.fill")},
        {"damaged", QStringLiteral("{\"mcpServers\": {"), PATexty::stavNezname(),
         QStringLiteral("exclamationmark.triangle.fill")},
        {"disconnected by hand", QStringLiteral("{}"),
         QStringLiteral("Odpojeno. Restartuj Claude, ať se změna projeví."),
         QStringLiteral("arrow.clockwise.circle.fill")},
    };
    for (const Pripad& pripad : pripady) {
        SCOPED_TRACE(pripad.co);
        p.zapis(pripad.obsah, soubor);
        model->obnov(true);
        // The row pointer fetched before the loop is used throughout, so a refresh has to update
        // the existing row and not replace it.
        EXPECT_EQ(claude->textStavu(), pripad.text);
        EXPECT_EQ(claude->symbolStavu()->nazev(), pripad.symbol);
        EXPECT_EQ(claude->symbolStavu()->barva(), PABarva::pozor);
    }
}

}  // namespace
}  // namespace kvelo

namespace kvelo {
namespace {

// Space on a row's button acts on that client only, as often as it is
// pressed: the focus stays on the button (through the progress while the
// action runs), never passing to the next row's, and every other client's
// file keeps its bytes. Tab reaches the rows in their order, a row that
// came later too.
TEST_F(PripojitAIViewTest, SpaceActsOnTheFocusedRowOnlyAndTabFollowsTheRows) {
    const QList<std::pair<PAKlientID, QString>> soubory{
        {PAKlientID::cursor, QStringLiteral(".cursor/mcp.json")},
        {PAKlientID::vscode, QStringLiteral(".config/Code/User/mcp.json")},
        {PAKlientID::lmstudio, QStringLiteral(".lmstudio/mcp.json")},
    };
    for (const auto& [id, soubor] : soubory) {
        p.nainstaluj(id);
    }
    model->obnov(true);
    // Cursor and LM Studio, the neighbours on either side of VS Code, are connected beforehand. If
    // Space slipped to one of them, it would disconnect it and change its file, which the
    // comparison below would notice.
    model->pripoj(PAKlientID::cursor, true);
    model->pripoj(PAKlientID::lmstudio, true);
    ukaz();
    // Keyboard focus takes effect only in an active window, so the panel is made active before a
    // button is given the focus.
    QApplication::setActiveWindow(pohled.get());
    // Takes a picture of the three files, to be compared before and after a key press.
    const auto obsah = [&] {
        std::map<PAKlientID, std::optional<QString>> v;
        for (const auto& [id, soubor] : soubory) {
            v[id] = p.cti(soubor);
        }
        return v;
    };
    PARadekView* vscode = radek(PAKlientID::vscode);
    ASSERT_NE(vscode, nullptr);
    ASSERT_NE(vscode->hlavniTlacitko(), nullptr);
    EXPECT_EQ(vscode->hlavniTlacitko()->text(), PATexty::pripojit());
    vscode->hlavniTlacitko()->setFocus(Qt::TabFocusReason);

    // The labels are what the button should say after each press. It starts at Připojit, so the
    // first press connects and leaves Odpojit, the second disconnects and leaves Připojit, and the
    // third connects again.
    for (const QString& dalsi : {PATexty::odpojit(), PATexty::pripojit(), PATexty::odpojit()}) {
        auto predtim = obsah();
        const QWidget* tlacitko = vscode->hlavniTlacitko();
        const QWidget* stisknuto = mezernik();
        ASSERT_EQ(stisknuto, tlacitko);
        // Waits for the expected label, not just for any button, so that a row which has not yet
        // changed cannot pass for a finished one.
        ASSERT_TRUE(test::dockejSUdalostmi(
            [&] { return vscode->hlavniTlacitko() && vscode->hlavniTlacitko()->text() == dalsi; }));
        EXPECT_EQ(pohled->window()->focusWidget(), vscode->hlavniTlacitko());
        auto potom = obsah();
        EXPECT_NE(potom[PAKlientID::vscode], predtim[PAKlientID::vscode]);
        // VS Code's file had to change, so it is taken out of both pictures; what is left must be
        // equal to the byte.
        predtim.erase(PAKlientID::vscode);
        potom.erase(PAKlientID::vscode);
        EXPECT_EQ(potom, predtim) << "another client's file changed";
    }
    EXPECT_EQ(radek(PAKlientID::lmstudio)->textStavu(), PATexty::stavPripojeno());

    const auto tlacitko = [&](PAKlientID id) -> QWidget* {
        return radek(id) ? radek(id)->hlavniTlacitko() : nullptr;
    };
    EXPECT_EQ(poradiTabulatoru(),
              (QList<QWidget*>{tlacitko(PAKlientID::cursor), tlacitko(PAKlientID::vscode),
                               tlacitko(PAKlientID::lmstudio)}));
    // Claude arrives last but belongs at the top. Its button is created after the others, and new
    // widgets join the end of the focus chain, so this passes only if the panel puts the chain in
    // row order again.
    p.nainstaluj(PAKlientID::claudeDesktop);
    model->obnov(true);
    ASSERT_NE(tlacitko(PAKlientID::claudeDesktop), nullptr);
    EXPECT_EQ(poradiTabulatoru(),
              (QList<QWidget*>{tlacitko(PAKlientID::claudeDesktop), tlacitko(PAKlientID::cursor),
                               tlacitko(PAKlientID::vscode), tlacitko(PAKlientID::lmstudio)}));
}

// A row clicked while claude still works on another says what it waits
// for, and acts once claude is done.
TEST_F(PripojitAIViewTest, ARowQueuedBehindAHangingClaudeSaysItWaitsForIt) {
    p.napodobClaudeCLI();
    p.zapis(QStringLiteral("{}"), QStringLiteral(".claude.json"));
    p.nainstaluj(PAKlientID::cursor);
    std::atomic<bool> pustit{false};
    const auto claude = p.priSpusteni;
    p.priSpusteni = [&pustit, claude](const QString& c, const QStringList& a) {
        // Holds the started command until the test opens the gate. The flag is atomic because this
        // loop runs on another thread while the test goes on clicking; on the test's own thread it
        // would never end.
        while (!pustit) {
            QThread::msleep(5);
        }
        return claude(c, a);
    };
    model->obnov(true);
    ukaz();
    PARadekView* kod = radek(PAKlientID::claudeCode);
    PARadekView* cursor = radek(PAKlientID::cursor);
    ASSERT_NE(kod, nullptr);
    ASSERT_NE(cursor, nullptr);
    ASSERT_NE(kod->hlavniTlacitko(), nullptr);
    // Claude Code has to be clicked first so that it takes up the work and Cursor queues behind
    // it. The texts are read before the gate opens, while the order is still certain.
    kod->hlavniTlacitko()->click();
    cursor->hlavniTlacitko()->click();
    EXPECT_EQ(cursor->textStavu(), QStringLiteral("Čeká, až doběhne Claude Code…"));
    EXPECT_NE(kod->textStavu(), cursor->textStavu());

    pustit = true;
    // Both rows must have their buttons back, which shows that the queued click was carried out
    // and not lost.
    ASSERT_TRUE(
        test::dockejSUdalostmi([&] { return kod->hlavniTlacitko() && cursor->hlavniTlacitko(); }));
    EXPECT_EQ(cursor->textStavu(), PATexty::stavPripojeno());
    EXPECT_EQ(kod->textStavu(), PATexty::stavPripojeno());
}

// Every row's action ("Připojit", "Odpojit", "Připojit znovu", "Postup"),
// the read-only switch and the menu buttons are the shared controls, the
// labels clear of their buttons' edges.
TEST(PripojitAIViewVzhled, EveryControlIsTheSharedOne) {
    for (const UkazkaPripojeni ukazka : {UkazkaPripojeni::bezny, UkazkaPripojeni::postup}) {
        // The model is declared before the panel, which holds a reference to it, so it is
        // destroyed after it.
        const std::shared_ptr<PAModel> model = ukazkaPripojeni(ukazka);
        PripojitAIView pohled(*model, false);
        pohled.resize(600, 2000);
        pohled.show();
        QCoreApplication::processEvents();
        QStringList akce;
        for (PARadekView* r : pohled.radky()) {
            if (QAbstractButton* b = r->hlavniTlacitko()) {
                akce << b->text();
            }
            if (QToolButton* b = r->nabidka()) {
                EXPECT_TRUE(test::veSdilenemVzhledu(*b));
            }
        }
        // Without this, a sample that showed no row with a button would pass the loop above
        // without checking anything.
        EXPECT_FALSE(akce.isEmpty());
        test::ocekavejSdilenaTlacitka(pohled);
        ASSERT_NE(pohled.prepinacJenCist(), nullptr);
        EXPECT_TRUE(test::veSdilenemVzhledu(*pohled.prepinacJenCist()));
        EXPECT_TRUE(test::veSdilenemVzhledu(*pohled.verticalScrollBar()));
    }
}

// Beside a scroll bar as without one, every section's card ends where the
// settings' other tabs end theirs, and holds its footer, as their cards do.
TEST(PripojitAIViewVzhled, TheCardsEndOnTheOtherTabsEdgeAndHoldTheirFooters) {
    const std::shared_ptr<PAModel> model = ukazkaPripojeni(UkazkaPripojeni::bezny);
    PripojitAIView pohled(*model, false);
    for (const int vyska : {400, 3000}) {
        SCOPED_TRACE(vyska);
        pohled.resize(LiMiryNastaveni::sirka, vyska);
        pohled.show();
        QCoreApplication::processEvents();
        // Ties each height to its purpose: 400 must need scrolling and 3000 must not. If the
        // content grew or shrank past either, the two rounds would no longer cover both
        // situations.
        ASSERT_EQ(pohled.verticalScrollBar()->maximum() > 0, vyska == 400);
        int paticek = 0;
        for (const PASekce* sekce : pohled.findChildren<PASekce*>()) {
            const QWidget* karta = sekce->karta();
            // Maps the point just past the card's right side into the panel. If sirka were 600 and
            // okraj 20, it would have to be 580 in both rounds, with the scroll bar taking nothing
            // from the card.
            EXPECT_EQ(karta->mapTo(&pohled, QPoint(karta->width(), 0)).x(),
                      LiMiryNastaveni::sirka - LiMiryNastaveni::okraj);
            for (int i = 0; i < sekce->paticka()->count(); ++i) {
                // A layout item can be a spacer or a nested layout, which has no widget, and a
                // footer can be hidden; neither is counted.
                if (const QWidget* w = sekce->paticka()->itemAt(i)->widget();
                    w && w->isVisibleTo(&pohled)) {
                    ++paticek;
                    EXPECT_TRUE(karta->isAncestorOf(w)) << w->accessibleName().toStdString();
                    // Being a descendant does not keep a widget within its ancestor's bounds, so
                    // the rectangle is checked as well as the parentage.
                    EXPECT_TRUE(karta->rect().contains(QRect(w->mapTo(karta, QPoint()), w->size())));
                }
            }
        }
        EXPECT_GE(paticek, 3);
    }
}

// A copy button stands with its middle on the middle of the first line it
// ends, a question's, the server command's and a code block's alike.
TEST(PripojitAIViewVzhled, CopyButtonsStandOnTheirFirstLine) {
    for (const UkazkaPripojeni ukazka : {UkazkaPripojeni::bezny, UkazkaPripojeni::postup}) {
        const std::shared_ptr<PAModel> model = ukazkaPripojeni(ukazka);
        PripojitAIView pohled(*model, false);
        pohled.resize(LiMiryNastaveni::sirka, 3000);
        pohled.show();
        QCoreApplication::processEvents();
        int tlacitek = 0;
        for (const PAKopirovat* b : pohled.findChildren<PAKopirovat*>()) {
            if (!b->isVisibleTo(&pohled)) {
                continue;
            }
            ++tlacitek;
            const QWidget* radek = b->parentWidget();
            const LiText* prvni = nullptr;
            // Looks for the topmost text beside the button, whatever order the children were
            // created in.
            for (const LiText* t : radek->findChildren<LiText*>()) {
                if (!prvni || t->mapTo(radek, QPoint()).y() < prvni->mapTo(radek, QPoint()).y()) {
                    prvni = t;
                }
            }
            ASSERT_NE(prvni, nullptr);
            // Uses the height of one line of type, not of the label, which may wrap. With the
            // label at 4 and a line height of 18, the middle is 13; a button at 3 that is 20 high
            // has its middle at 13 too.
            const double stredRadku =
                prvni->mapTo(radek, QPoint()).y() + prvni->fontMetrics().height() / 2.0;
            const double stredTlacitka = b->mapTo(radek, QPoint()).y() + b->height() / 2.0;
            EXPECT_NEAR(stredTlacitka, stredRadku, 1.0) << b->toolTip().toStdString();
        }
        EXPECT_GE(tlacitek, 5);
    }
}

// Lower than its content, as in the settings window, the panel fades its
// bottom into the window's ground while more lies below, so the last line
// shown is never cut through at the window's edge; scrolled to its end,
// nothing covers it.
TEST(PripojitAIViewVzhled, TheBottomFadesWhileMoreLiesBelow) {
    const std::shared_ptr<PAModel> model = ukazkaPripojeni(UkazkaPripojeni::bezny);
    PripojitAIView pohled(*model, false);
    pohled.resize(600, 400);
    pohled.show();
    QCoreApplication::processEvents();
    QScrollBar* posuvnik = pohled.verticalScrollBar();
    ASSERT_GT(posuvnik->maximum(), 0);
    const QWidget* prechod = pohled.prechodDole();
    ASSERT_NE(prechod, nullptr);
    EXPECT_TRUE(prechod->isVisible());
    EXPECT_EQ(prechod->geometry().bottom(), pohled.viewport()->rect().bottom());
    EXPECT_EQ(prechod->width(), pohled.viewport()->width());
    EXPECT_GE(prechod->height(), pohled.fontMetrics().height());

    // The fade is checked straight after the scroll bar moves, without processing events, so it
    // has to react to the change of value directly.
    posuvnik->setValue(posuvnik->maximum());
    EXPECT_FALSE(prechod->isVisible());
    posuvnik->setValue(0);
    EXPECT_TRUE(prechod->isVisible());
    // Makes the panel taller than its content, leaving nothing to scroll. The value is 0 here as
    // it was just before, when the fade showed, so the fade must depend on the distance to the
    // maximum and not on the value alone.
    pohled.resize(600, pohled.widget()->sizeHint().height() + 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(posuvnik->maximum(), 0);
    EXPECT_FALSE(prechod->isVisible());
}

}  // namespace
}  // namespace kvelo
