#include "ui/library/KNNastrojeDetailu.h"

#include "app/ZverejnenyStav.h"
#include "naming/ZnovuRozpoznat.h"
#include "processing/Zpracovani.h"
#include "store/CistyText.h"
#include "store/Seance.h"
#include "wizard/PruvodceSouhlas.h"

#include "KnihovnaNaDisku.h"
#include "TestovaciHodiny.h"
#include "TestovaciSoubory.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// Its own nastroje(p) would hide the inherited overload that takes an open detail, so the using
// declaration below brings that one back into view.
class KNNastrojeDetailuTest : public test::KnihovnaNaDisku {
protected:
    // The commands alone over a saved transcript, with a record of what
    // they handed to the processing list.
    std::unique_ptr<KNNastrojeDetailu> nastroje(const Prepis& p,
                                                KnihovnaModel& knihovna = model()) {
        // The callback only counts, so nothing put forward for processing is run. It captures the
        // fixture, which outlives the commands because each test holds them in a local.
        KNAplikace aplikace;
        aplikace.zarazeno = [this] { ++zarazeno; };
        auto n = std::make_unique<KNNastrojeDetailu>(knihovna, &undo, aplikace);
        n->nastavPrepis(p);
        n->show();
        return n;
    }
    using KnihovnaNaDisku::nastroje;

    // Handed to the commands by pointer, so a test can see here what a command made undoable.
    QUndoStack undo;
    int zarazeno = 0;
};

// "Přepsat znovu" is listed in all three cases and merely disabled without a recording folder,
// while "Přepsat celou nahrávku" appears only for a recording processed up to a point. The menu
// thus has nine items, or ten in the last case.
TEST_F(KNNastrojeDetailuTest, TheMenuOffersRewritingOnlyWhatTheRecordingAllows) {
    const struct {
        const char* nazev;
        bool slozka;
        std::optional<double> zpracovatDo;
        bool prepsat;
        bool cele;
    } pripady[] = {
        {"no recording folder", false, {}, false, false},
        {"a whole recording", true, {}, true, false},
        {"processed up to a point", true, 900.0, true, true},
    };
    for (const auto& pripad : pripady) {
        SCOPED_TRACE(pripad.nazev);
        const Prepis p = ulozeny(novy(QStringLiteral("Porada")));
        if (pripad.slozka) {
            hotovaNahravka(p.id, {QStringLiteral("mono-1.m4a")}, pripad.zpracovatDo);
        }
        auto n = nastroje(p);
        n->obnovMenu();
        QStringList polozky;
        for (QAction* a : n->menu()->actions()) {
            // Separators are actions too and would put extra entries among the labels compared
            // below.
            if (!a->isSeparator()) {
                polozky.append(a->text());
            }
        }
        // The comparison covers order and exact characters, including the non-breaking spaces.
        QStringList cekam = {"Hledat v\u00A0přepisu", "Uložit jako text…", "Kopírovat cestu",
                             "Znovu rozpoznat projekt", "Přepsat znovu"};
        if (pripad.cele) {
            // The extra item belongs right after "Přepsat znovu", so it is appended before the
            // rest of the list.
            cekam.append(QStringLiteral("Přepsat celou nahrávku"));
        }
        cekam.append({"Verze…", "Přejmenovat…", "Přesunout do projektu", "Smazat…"});
        EXPECT_EQ(polozky, cekam);
        EXPECT_EQ(n->polozka(QStringLiteral("Přepsat znovu"))->isEnabled(), pripad.prepsat);
    }
}

TEST_F(KNNastrojeDetailuTest, RewritingARecordingWhoseAudioWasCleanedUpSaysSoInTheAlert) {
    const Prepis p = ulozeny(novy(QStringLiteral("Porada")));
    // The folder exists but holds no audio, and the 900.0 makes the menu offer both ways of
    // rewriting, so one recording serves both passes.
    hotovaNahravka(p.id, {}, 900.0);
    auto n = nastroje(p);
    for (const bool cele : {false, true}) {
        SCOPED_TRACE(cele);
        // Questions pile up and the last error persists, so both are emptied to make the checks
        // below speak of this pass alone.
        dialogy.otazky.clear();
        kn().nastavPosledniChybu(QString());
        n->obnovMenu();
        n->polozka(cele ? QStringLiteral("Přepsat celou nahrávku")
                        : QStringLiteral("Přepsat znovu"))
            ->trigger();
        ASSERT_EQ(dialogy.otazky.size(), 1);
        EXPECT_EQ(dialogy.otazky[0].titulek, QStringLiteral("Přepsat znovu z\u00A0nahrávky?"));
        // The warning that the end is rewritten as well must appear for the whole recording and
        // must be absent for the plain rewrite.
        EXPECT_EQ(dialogy.otazky[0].zprava.startsWith(QStringLiteral("Přepíše se i\u00A0konec")),
                  cele);
        EXPECT_TRUE(dialogy.otazky[0].zprava.endsWith(QStringLiteral(
            "Současná verze zůstane 30\u00A0dní v\u00A0nabídce „Další akce › Verze…“.")));
        EXPECT_EQ(dialogy.otazky[0].tlacitka,
                  QStringList(cele ? QStringLiteral("Přepsat celou nahrávku")
                                   : QStringLiteral("Přepsat znovu")));
        // After the question is confirmed, the missing audio is reported, nothing is queued and
        // the session keeps its finished state.
        EXPECT_EQ(kn().posledniChyba(), KNAkce::TextyDetailu::bezAudia);
        EXPECT_EQ(zarazeno, 0);
        EXPECT_EQ(Seance::nacti(p.id)->stav, StavSeance::hotovo);
    }
    // "Zrušit" asks nothing further.
    kn().nastavPosledniChybu(QString());
    // No value stands for a cancelled dialog. The error must then stay empty, which shows that the
    // audio is reported missing only after a confirmation.
    dialogy.odpoved = std::nullopt;
    n->prepsat(false);
    EXPECT_TRUE(kn().posledniChyba().isEmpty());
}

TEST_F(KNNastrojeDetailuTest, RecognitionWithoutCloudNamingAndNoKeyWordSaysWhyAndCannotRunTwice) {
    // With consent to the cloud the outcome would be a different one, so the test stops here if it
    // was given.
    ASSERT_FALSE(PruvodceSouhlas::smiPoslatDoCloudu());
    const Prepis p = ulozeny(novy(QStringLiteral("Porada")));
    // Recognition runs on the processing queue, as the application connects
    // the window's model to it.
    KnihovnaModel pripojeny(std::make_unique<KNStav>(), kn());
    const ZverejnenyStav stavAplikace;
    KNAplikace aplikace;
    aplikace.rozpoznejZnovu = [](const Prepis& prepis,
                                 std::function<void(std::optional<Prepis>)> hotovo) {
        znovuRozpoznat(Zpracovani::shared(), prepis, std::move(hotovo));
    };
    pripojeny.napojNaAplikaci(stavAplikace, aplikace);
    auto n = nastroje(p, pripojeny);
    n->obnovMenu();
    n->polozka(QStringLiteral("Znovu rozpoznat projekt"))->trigger();
    // Checked before any events are processed: the running state has to be set by the trigger
    // itself, not by the later completion.
    EXPECT_TRUE(n->rozpoznava());
    n->obnovMenu();
    EXPECT_FALSE(n->polozka(QStringLiteral("Znovu rozpoznat projekt"))->isEnabled());

    // The result arrives while events are processed, so the wait has to keep the event loop
    // turning.
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return !n->rozpoznava(); }));
    EXPECT_EQ(kn().posledniChyba(),
              QStringLiteral("Pojmenování v\u00A0cloudu je vypnuté, projekt se hledal jen podle "
                             "klíčových slov a\u00A0žádný nesedí. Vyber ho ručně, nebo "
                             "pojmenování zapni v\u00A0Nastavení Kvela › Přepis."));
    n->obnovMenu();
    EXPECT_TRUE(n->polozka(QStringLiteral("Znovu rozpoznat projekt"))->isEnabled());
}

TEST_F(KNNastrojeDetailuTest, DeletingAsksWithTheTitleAndCancellingKeepsTheFile) {
    // No value cancels and 0 picks the first button, the deletion. Cancelling goes first and there
    // is one deletion only, so canUndo() below cannot be left over from an earlier pass.
    for (const std::optional<int> odpoved : {std::optional<int>(), std::optional<int>(0)}) {
        SCOPED_TRACE(odpoved.has_value());
        dialogy.otazky.clear();
        dialogy.odpoved = odpoved;
        const Prepis p = ulozeny(novy(QStringLiteral("Porada")));
        auto n = nastroje(p);
        n->obnovMenu();
        n->polozka(QStringLiteral("Smazat…"))->trigger();
        ASSERT_EQ(dialogy.otazky.size(), 1);
        EXPECT_EQ(dialogy.otazky[0].titulek, QStringLiteral("Smazat přepis „Porada“?"));
        EXPECT_EQ(dialogy.otazky[0].zprava,
                  QStringLiteral("Přepis i\u00A0nahrávka se přesunou do Koše."));
        if (odpoved) {
            // Deletion finishes later than the trigger returns; the undo step appearing is the
            // sign that the file can be checked.
            ASSERT_TRUE(test::dockejSUdalostmi([&] { return undo.canUndo(); }));
            EXPECT_FALSE(QFile::exists(p.url));
            EXPECT_EQ(undo.undoText(), QStringLiteral("Smazání"));
        } else {
            // A deletion that must not happen gives no signal to wait for, so a late one gets 50
            // ms to show itself.
            QTest::qWait(50);
            EXPECT_TRUE(QFile::exists(p.url));
        }
    }
}

TEST_F(KNNastrojeDetailuTest, CopyingPutsThePlainTextOnTheClipboardAndMarksTheButtonBriefly) {
    test::TestovaciHodiny hodiny;
    const Prepis p = ulozeny(novy(QStringLiteral("Porada")));
    auto v = okno();
    v->activateWindow();
    // Qt delivers a shortcut only in the active window, so the key press below would do nothing
    // without this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(v.get()));
    KNDetailPrepisu* d = otevri(*v, p.id);
    ASSERT_TRUE(d);
    KNNastrojeDetailu* n = nastroje(d);
    EXPECT_EQ(n->tlacitkoKopirovat()->toolTip(), QStringLiteral("Kopírovat text (Ctrl+Shift+C)"));

    QTest::keyClick(v.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(plocha.schranka, CistyText::text(QList<Prepis>{d->prepis()}));
    // The asterisks are the Markdown bold marks that a transcript's body carries around its time
    // stamps and speakers.
    EXPECT_FALSE(plocha.schranka.contains(QStringLiteral("**")));
    EXPECT_TRUE(n->zkopirovano());
    EXPECT_TRUE(d->zkopirovano());
    // The mark must still stand at 1.3 s and be gone once 1.3 + 0.2 = 1.5 s have passed on the
    // test clock. The short wait in between lets events run, so a mark dropped too early would be
    // noticed.
    hodiny.posun(1.3);
    QTest::qWait(30);
    EXPECT_TRUE(n->zkopirovano());
    hodiny.posun(0.2);
    EXPECT_TRUE(test::dockejSUdalostmi([&] { return !d->zkopirovano(); }));
}

}  // namespace
}  // namespace kvelo
