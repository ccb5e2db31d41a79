#include "ui/library/KNDetailPrepisu.h"

#include "app/knihovna/KNStav.h"
#include "core/Cesty.h"
#include "library/KNPrehravac.h"
#include "snimky/nahledy/Vykresleni.h"
#include "store/Knihovna.h"
#include "store/Sklad.h"
#include "ui/library/KNCteni.h"
#include "ui/library/KNDetailSloupec.h"
#include "ui/library/KNHlavicka.h"
#include "ui/library/KNHledaniBar.h"
#include "ui/library/KNMeta.h"
#include "ui/library/KNPrehravacBar.h"
#include "ui/library/KNPrejmenovatMluvciho.h"
#include "ui/library/KNTok.h"
#include "ui/spolecne/LiVzhled.h"

#include "Cekani.h"
#include "PrehravacNaHodinach.h"
#include "PrepisHodiny.h"
#include "SkladNaDisku.h"
#include "TestovaciHodiny.h"
#include "TestovaciSoubory.h"
#include "VzhledOvladacu.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using test::u;

// The length in the header is joined with these, so an expected text typed with plain spaces would
// not match.
const QChar nbsp(0x00A0);

// The detail over a window state of its own whose player plays on the test
// clock, on transcripts saved to a temporary library.
class KNDetailPrepisuTest : public test::SkladNaDisku {
protected:
    // The raw pointer has to be taken before the player is moved into the window state, which owns
    // it from then on. The model is built last because it refers to that state.
    KNDetailPrepisuTest() {
        auto z = std::make_unique<test::PrehravacNaHodinach>();
        zvuk_ = z.get();
        stav_ = std::make_unique<KNStav>(std::move(z));
        model_ = std::make_unique<KnihovnaModel>(*stav_, kn());
    }

    // The library is one object for the whole process, so it is refreshed once the base class has
    // set up this test's storage; otherwise it could still list an earlier test's transcripts.
    void SetUp() override {
        SkladNaDisku::SetUp();
        kn().obnov();
    }

    static Knihovna& kn() { return Knihovna::shared(); }

    // Ids apart from those of the window's tests in the same program: the
    // recordings folder is shared.
    static QString noveId() {
        // The counter lives as long as the process, so ids do not repeat between tests either. The
        // first one is 20250601-070001, one second past the base time.
        static int n = 0;
        return QDateTime(QDate(2025, 6, 1), QTime(7, 0))
            .addSecs(++n)
            .toString(QStringLiteral("yyyyMMdd-HHmmss"));
    }

    // Returns the transcript as saved, with the path that `soubor` reads. The shared library is
    // not refreshed here. The default length of 100 s is the 1:40 seen in the player's texts.
    static Prepis uloz(const QList<Odstavec>& odstavce, const QStringList& mluvci = {},
                       double delka = 100) {
        Prepis p = novy(u("Porada o rozpočtu"), QString(), noveId());
        p.delka = delka;
        p.mluvci = mluvci;
        p.telo = telo(odstavce);
        return Sklad::uloz(p);
    }

    // Three bytes of text are enough, since the test's player does not decode the file; what
    // counts is that it exists at the transcript's audio path.
    static void pridejZvuk(const Prepis& p) {
        QDir().mkpath(QFileInfo(p.audioURL()).absolutePath());
        test::zapisSoubor(p.audioURL(), "m4a");
    }

    // Focus and shortcuts work only in an active window, hence the wait before the reading view
    // takes the focus. The wait is checked with EXPECT because an ASSERT cannot be used in a
    // function that returns a value.
    std::unique_ptr<KNDetailPrepisu> detail(const Prepis& p, QSize velikost = {900, 700}) {
        auto d = std::make_unique<KNDetailPrepisu>(p, *model_, nullptr);
        d->resize(velikost);
        d->show();
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        d->cteni()->setFocus();
        QApplication::processEvents();
        return d;
    }

    // The raw file, so a test can tell that nothing at all was written, not just that the title
    // looks the same.
    static QString soubor(const Prepis& p) {
        QFile f(p.url);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll());
    }

    // Members are destroyed in reverse order, so the clock outlives the player that reads it, and
    // the window state outlives the model that refers to it.
    test::TestovaciHodiny hodiny_;
    // Not owned: the player belongs to `stav_`, and this pointer is good only as long as that
    // lives.
    test::PrehravacNaHodinach* zvuk_ = nullptr;
    std::unique_ptr<KNStav> stav_;
    std::unique_ptr<KnihovnaModel> model_;
};

// The index serves as the id and paragraphs start 25 s apart, so four of them start at 0, 25, 50
// and 75 s. An empty first text makes a paragraph without a speaker.
QList<Odstavec> odstavce(std::initializer_list<std::pair<const char*, const char*>> radky) {
    QList<Odstavec> vysledek;
    for (const auto& [kdo, text] : radky) {
        const int id = static_cast<int>(vysledek.size());
        vysledek.append({id, id * 25.0, u(kdo), u(text)});
    }
    return vysledek;
}

TEST_F(KNDetailPrepisuTest, FindCountsStepsWithTheKeysAndWraps) {
    // The two words differ in case and the typed one has no diacritics, so both count only if the
    // search folds both. The second starts at 9, after the six letters of the first and " a ".
    const Prepis p = uloz(odstavce({{"Já", "Přepis a PŘEPIS"}, {"Host", "aaaa"}}));
    auto d = detail(p);
    KNHledaniBar& bar = *d->hledaniBar();
    EXPECT_FALSE(bar.isVisible());
    QTest::keyClick(d->cteni(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar.isVisible());
    EXPECT_TRUE(bar.pole()->hasFocus());
    EXPECT_EQ(bar.pocitadlo()->text(), QString());
    EXPECT_FALSE(bar.dalsi()->isEnabled());

    QTest::keyClicks(bar.pole(), QStringLiteral("prepis"));
    EXPECT_EQ(bar.pocitadlo()->text(), u("1 z\u00A02"));
    EXPECT_EQ(d->soucasnaShoda(), (KNShoda{0, 0}));
    QTest::keyClick(bar.pole(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(bar.pocitadlo()->text(), u("2 z\u00A02"));
    // The reading view marks the same occurrence as current.
    const QList<KNCteni::Zvyrazneni> z = d->cteni()->zvyrazneni();
    ASSERT_EQ(z.size(), 2);
    EXPECT_FALSE(z[0].aktualni);
    EXPECT_TRUE(z[1].aktualni);
    EXPECT_EQ(z[1].od, 9);
    // From the last match the step goes round to the first, and with Shift from the first back to
    // the last; Return then steps forward like Ctrl+G.
    QTest::keyClick(bar.pole(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(bar.pocitadlo()->text(), u("1 z\u00A02"));
    QTest::keyClick(bar.pole(), Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(bar.pocitadlo()->text(), u("2 z\u00A02"));
    QTest::keyClick(bar.pole(), Qt::Key_Return);
    EXPECT_EQ(bar.pocitadlo()->text(), u("1 z\u00A02"));

    bar.pole()->clear();
    // Matches do not overlap: "aaaa" holds "aa" at 0 and 2, which makes two, not three.
    QTest::keyClicks(bar.pole(), QStringLiteral("aa"));
    EXPECT_EQ(bar.pocitadlo()->text(), u("1 z\u00A02"));

    bar.pole()->clear();
    QTest::keyClicks(bar.pole(), QStringLiteral("xyz"));
    EXPECT_EQ(bar.pocitadlo()->text(), u("Nic nenalezeno"));
    EXPECT_FALSE(bar.predchozi()->isEnabled());
    EXPECT_FALSE(bar.dalsi()->isEnabled());
    // With no match, stepping has nothing to count round and must leave the index at 0.
    QTest::keyClick(bar.pole(), Qt::Key_G, Qt::ControlModifier);
    QTest::keyClick(bar.pole(), Qt::Key_Return);
    EXPECT_EQ(d->aktualniShoda(), 0);

    // Escape closes the bar; the text waits for the next opening.
    QTest::keyClick(bar.pole(), Qt::Key_Escape);
    EXPECT_FALSE(bar.isVisible());
    EXPECT_FALSE(d->hledaniOtevreno());
    EXPECT_TRUE(d->cteni()->zvyrazneni().isEmpty());
    // The bar's own text wins over the list's search, which fills the field only when no find text
    // is left from before.
    stav_->nastavHledani(u("rozpočet"));
    d->otevriHledani();
    EXPECT_EQ(bar.pole()->text(), u("xyz"));
}

TEST_F(KNDetailPrepisuTest, FindStartsFromTheListsSearchAndTheClosedBarHighlightsItsWords) {
    const Prepis p = uloz(odstavce(
        {{"Já", "Rozpočet 2025 je hotový."}, {"Host", "A rozpočet 2025 pro sklad taky."}}));
    // Each highlight is the paragraph, the start, the length and whether it is current. "rozpočet"
    // has 8 letters and starts at 0 in the first paragraph and at 2, after "A ", in the second.
    // None is current while the bar is closed.
    stav_->nastavHledani(u("a rozpočet"));
    auto d = detail(p);
    // One-letter words of the list's search are not highlighted.
    QList<KNCteni::Zvyrazneni> z = d->cteni()->zvyrazneni();
    ASSERT_EQ(z.size(), 2);
    EXPECT_EQ(z[0], (KNCteni::Zvyrazneni{0, 0, 8, false}));
    EXPECT_EQ(z[1], (KNCteni::Zvyrazneni{1, 2, 8, false}));

    // The open bar looks for the whole phrase. Taken word by word it would give four highlights,
    // two in each paragraph, instead of two.
    stav_->nastavHledani(u("rozpočet 2025"));
    d->otevriHledani();
    EXPECT_EQ(d->hledaniBar()->pole()->text(), u("rozpočet 2025"));
    EXPECT_EQ(d->hledaniBar()->pocitadlo()->text(), u("1 z\u00A02"));
    z = d->cteni()->zvyrazneni();
    ASSERT_EQ(z.size(), 2);
    EXPECT_TRUE(z[0].aktualni);

    // While editing there is no find bar and the keys do nothing.
    d->nastavHledaniOtevreno(false);
    // The bar is closed first, so finding it closed after Ctrl+F shows that the key was ignored.
    d->nastavUpravuje(true);
    QTest::keyClick(d.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(d->hledaniOtevreno());
    EXPECT_FALSE(d->hledaniBar()->isVisible());
}

TEST_F(KNDetailPrepisuTest, TheHeaderRenamesInPlaceAndKeepsTheFileOnEscape) {
    const Prepis p = uloz(odstavce({{"Já", "Dobrý den."}}));
    auto d = detail(p);
    KNHlavicka& h = *d->cteni()->hlavicka();
    // Taken before any edit; each edit that should save nothing is compared with this text.
    const QString pred = soubor(p);

    h.upravNazev();
    h.poleNazvu()->setText(u("Jiný název"));
    QTest::keyClick(h.poleNazvu(), Qt::Key_Escape);
    EXPECT_FALSE(h.upravujeNazev());
    EXPECT_EQ(h.titulek()->text(), p.nazev);
    kn().obnov();
    EXPECT_EQ(soubor(p), pred);

    // Blank or unchanged titles save nothing either.
    for (const QString& nazev : {u("  \n "), u(" Porada o rozpočtu ")}) {
        // The second text differs from the title only by the spaces around it, so it equals the
        // title once trimmed and must not count as a change.
        h.upravNazev();
        h.poleNazvu()->setText(nazev);
        QTest::keyClick(h.poleNazvu(), Qt::Key_Return);
        kn().obnov();
        EXPECT_EQ(soubor(p), pred);
    }

    h.upravNazev();
    // The spaces and the line break are cut off before saving. The title sits on a line of its own
    // in the file's head, so a break inside it would split that entry.
    h.poleNazvu()->setText(u("  Nový název \n"));
    QTest::keyClick(h.poleNazvu(), Qt::Key_Return);
    EXPECT_FALSE(h.upravujeNazev());
    ASSERT_TRUE(test::dockejSUdalostmi(
        [&] { return kn().prepis(p.id) && kn().prepis(p.id)->nazev == u("Nový název"); }));
    // The path comes from the library's current record, so the check does not depend on the file
    // having kept its old name.
    EXPECT_TRUE(soubor(*kn().prepis(p.id)).contains(u("\nnazev: Nový název\n")));

    // Clicking elsewhere saves too.
    d->nastavPrepis(*kn().prepis(p.id));
    // Saving here is set off by the field losing the focus, so it must really have it first; the
    // events in between let it arrive.
    h.upravNazev();
    QApplication::processEvents();
    ASSERT_TRUE(h.poleNazvu()->hasFocus());
    h.poleNazvu()->setText(u("Třetí název"));
    d->cteni()->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(h.upravujeNazev());
    ASSERT_TRUE(test::dockejSUdalostmi(
        [&] { return kn().prepis(p.id) && kn().prepis(p.id)->nazev == u("Třetí název"); }));
}

TEST_F(KNDetailPrepisuTest, TheHeaderShowsLengthSourceAndEachSpeakerOnce) {
    // The speakers listed in the transcript come first, then those found only in its paragraphs.
    // "B" is in both and shows once, and the paragraph without a speaker adds no chip. 3725 s is 1
    // h 2 min 5 s, and the seconds are dropped.
    Prepis p = uloz(odstavce({{"B", "jedna"}, {"", "dvě"}, {"C", "tři"}, {"B", "čtyři"}}),
                    {u("A"), u("B")}, 3725);
    auto d = detail(p);
    KNHlavicka& h = *d->cteni()->hlavicka();
    EXPECT_EQ(h.cipy(), QStringList({u("A"), u("B"), u("C")}));
    EXPECT_EQ(h.meta()[1]->text(),
              QStringLiteral("1") + nbsp + u("h") + nbsp + u("2") + nbsp + u("min"));

    struct Pripad {
        const char* zdroj;
        std::optional<QString> aplikace;
        QString text;
        QString ikona;
    };
    // For a dictaphone the source wins over the application's name. An import takes the
    // application's name but keeps its own icon. The last case has an application that is present
    // but empty: it counts as given, so the text stays empty and does not fall back to the
    // computer's.
    const Pripad pripady[] = {
        {"iphone", std::nullopt, u("iPhone"), u("iphone")},
        {"diktafon", u("Zoom"), u("Diktafon"), u("mic")},
        {"import", std::nullopt, u("Import"), u("square.and.arrow.down")},
        {"import", u("Zoom"), u("Zoom"), u("square.and.arrow.down")},
        {"mac", std::nullopt, u("Počítač"), u("laptopcomputer")},
        {"mac", u("Google Meet"), u("Google Meet"), u("video")},
        {"mac", u(""), u(""), u("video")},
    };
    for (const Pripad& c : pripady) {
        SCOPED_TRACE(c.zdroj);
        p.zdroj = u(c.zdroj);
        p.aplikace = c.aplikace;
        EXPECT_EQ(KNHlavicka::zdroj(p), std::make_pair(c.text, c.ikona));
    }

    // No speakers at all: no speakers' row.
    const Prepis bez = uloz(odstavce({{"", "jen text"}}));
    auto d2 = detail(bez);
    EXPECT_TRUE(d2->cteni()->hlavicka()->cipy().isEmpty());
}

TEST_F(KNDetailPrepisuTest, ASpeakersChipRenamesThemInEveryParagraph) {
    const Prepis p = uloz(odstavce({{"Host", "Ahoj."}, {"Já", "Dobrý den."}, {"Host", "Jo."}}),
                          {u("Já"), u("Host")});
    auto d = detail(p);
    KNHlavicka& h = *d->cteni()->hlavicka();
    // The chip opens a small window with a field. A name of spaces alone cannot be confirmed, so a
    // speaker cannot lose their name by accident.
    QTest::mouseClick(h.cip(u("Host")), Qt::LeftButton);
    KNPrejmenovatMluvciho* okno = h.okenkoMluvciho();
    ASSERT_NE(okno, nullptr);
    okno->pole()->setText(u("   "));
    EXPECT_FALSE(okno->prejmenovat()->isEnabled());
    okno->pole()->setText(u("Jana"));
    EXPECT_TRUE(okno->prejmenovat()->isEnabled());
    QTest::mouseClick(okno->prejmenovat(), Qt::LeftButton);
    ASSERT_TRUE(test::dockejSUdalostmi(
        [&] { return kn().prepis(p.id) && kn().prepis(p.id)->mluvci.contains(u("Jana")); }));
    // "Host" speaks in the first and third paragraphs, so the new name must head exactly two of
    // them in the body, besides replacing the entry in the speakers' list.
    EXPECT_EQ(kn().prepis(p.id)->telo.count(u("Jana:**")), 2);
}

TEST_F(KNDetailPrepisuTest, ThePlayerBarPlaysFromAClickedTimeStampAndFollowsThePlayback) {
    const Prepis p = uloz(
        odstavce({{"Já", "První."}, {"Host", "Druhý."}, {"Já", "Třetí."}, {"Host", "Čtvrtý."}}));
    pridejZvuk(p);
    auto d = detail(p);
    KNPrehravacBar* bar = d->prehravacBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->cas()->text(), u("0:00 / 1:40"));
    EXPECT_EQ(d->cteni()->napovedaZnacky(), u("Přehrát odtud"));

    KNPrehravac& prehravac = stav_->prehravac();
    // Set before playback on purpose: the speed also decides how far the recording gets when the
    // clock moves below.
    prehravac.nastavRychlost(1.5F);
    EXPECT_EQ(bar->rychlost()->text(), u("1,5×"));
    EXPECT_EQ(bar->rychlost()->accessibleName(), u("Rychlost přehrávání 1,5×"));

    // The third paragraph starts at 50 s.
    const QRect znacka = d->cteni()->obdelnikZnacky(2);
    ASSERT_FALSE(znacka.isEmpty());
    QTest::mouseClick(d->cteni()->viewport(), Qt::LeftButton, {}, znacka.center());
    EXPECT_TRUE(zvuk_->volani.contains(u("skoc 50")));
    EXPECT_TRUE(prehravac.hraje());
    EXPECT_EQ(stav_->prehravac().sledovani().aktivni(), 2);
    EXPECT_EQ(bar->cas()->text(), u("0:50 / 1:40"));

    // Playing on moves the mark to the next paragraph.
    hodiny_.posun(20);
    prehravac.obnovCas();
    EXPECT_EQ(stav_->prehravac().sledovani().aktivni(), 3);

    QTest::mouseClick(bar->prepinac(), Qt::LeftButton);
    EXPECT_FALSE(prehravac.hraje());
    // The button is named after what it does next, so once paused it offers to play.
    EXPECT_EQ(bar->prepinac()->accessibleName(), u("Přehrát"));
}

TEST_F(KNDetailPrepisuTest, WithoutAudioThereIsNoBarAndTheTimeStampsSaySo) {
    const Prepis p = uloz(odstavce({{"Já", "První."}, {"Host", "Druhý."}}));
    auto d = detail(p);
    EXPECT_FALSE(d->prehravacBar()->isVisible());
    EXPECT_FALSE(d->cteni()->lzePrehrat());
    EXPECT_EQ(d->cteni()->napovedaZnacky(), u("Audio k\u00A0tomuhle přepisu už není"));
    // A click on a stamp without audio must not reach the player: no seek is noted.
    QTest::mouseClick(d->cteni()->viewport(), Qt::LeftButton, {},
                      d->cteni()->obdelnikZnacky(1).center());
    EXPECT_FALSE(zvuk_->volani.filter(u("skoc")).size() > 0);

    // The mix appears for the same transcript: the reload brings the bar.
    pridejZvuk(p);
    // Same id but another description, so the view gets a changed record of the transcript it
    // already shows.
    Prepis znovu = p;
    znovu.popis = u("Znovu načteno.");
    d->nastavPrepis(znovu);
    EXPECT_TRUE(d->prehravacBar()->isVisible());
    EXPECT_TRUE(d->cteni()->lzePrehrat());
    EXPECT_TRUE(stav_->prehravac().maHrac());
}

// Without the player the reading reaches the window's rounded bottom
// corner: its scroll bar ends above it, so the corner cuts no arrow; over
// the player it runs down to the bar.
TEST_F(KNDetailPrepisuTest, TheScrollBarEndsAboveTheWindowsCornerOnlyWithoutThePlayer) {
    QList<Odstavec> mnoho;
    for (int i = 0; i < 40; ++i) {
        mnoho.append(
            {i, i * 25.0, u(i % 2 == 0 ? "Já" : "Host"), u("Odstavec, který se opakuje.")});
    }
    const Prepis p = uloz(mnoho);
    auto d = detail(p, {700, 400});
    const QScrollBar* lista = d->cteni()->verticalScrollBar();
    ASSERT_TRUE(lista->isVisible());
    // The distance from the scroll bar's lower end to the reading view's lower edge. Both are
    // taken in the view's coordinates, as the bar is a nested widget with a position of its own.
    const auto dolniOkraj = [&] {
        return d->cteni()->height() - lista->mapTo(d->cteni(), QPoint(0, lista->height())).y();
    };
    EXPECT_GE(dolniOkraj(), LiMiry::rohOkna);

    pridejZvuk(p);
    Prepis znovu = p;
    znovu.popis = u("Znovu načteno.");
    d->nastavPrepis(znovu);
    ASSERT_TRUE(d->prehravacBar()->isVisible());
    // Showing the player changes the layout, which has to settle before the distance is measured
    // again.
    QApplication::processEvents();
    EXPECT_EQ(dolniOkraj(), 0);
}

TEST_F(KNDetailPrepisuTest, TheSlidersDragMovesOnlyTheShownTimeUntilLetGo) {
    KNPrehravac& prehravac = stav_->prehravac();
    // A bar on its own, without a detail, so the test itself has to load the transcript into the
    // player below.
    KNPrehravacBar bar(prehravac);
    // The slider counts in milliseconds. An unknown length of 0 still gets a range of one second,
    // so the slider does not end up without one.
    EXPECT_EQ(KNPrehravacBar::rozsahMs(0), 1000);
    EXPECT_EQ(KNPrehravacBar::rozsahMs(100), 100000);
    EXPECT_EQ(KNPrehravacBar::textRychlosti(1.0F), u("1×"));
    EXPECT_EQ(KNPrehravacBar::textRychlosti(2.0F), u("2×"));
    EXPECT_EQ(KNPrehravacBar::textRychlosti(1.25F), u("1,5×"));
    const Prepis p = uloz(odstavce({{"Já", "První."}}));
    pridejZvuk(p);
    prehravac.nacti(p);
    // While the slider is held, 30000 ms shows as 0:30 and the player stays at 0. Letting go makes
    // the one seek to 30 s and ends the drag.
    bar.posuvnik()->setSliderDown(true);
    bar.posuvnik()->setSliderPosition(30000);
    EXPECT_EQ(bar.textCasu(), u("0:30 / 1:40"));
    EXPECT_EQ(prehravac.cas(), 0);
    bar.posuvnik()->setSliderDown(false);
    EXPECT_EQ(prehravac.cas(), 30);
    EXPECT_FALSE(bar.tazeno().has_value());
}

// The player's slider in both schemes: its track stands out of the bar it
// lies on, and its knob is a light round one, the bar's ground at the
// corners of its square.
TEST_F(KNDetailPrepisuTest, ThePlayersSliderShowsItsTrackAndARoundKnobInBothSchemes) {
    const Prepis p = uloz(odstavce({{"Já", "První."}}));
    pridejZvuk(p);
    auto d = detail(p);
    KNPrehravacBar* bar = d->prehravacBar();
    const QSlider* posuvnik = bar->posuvnik();
    ASSERT_TRUE(posuvnik->isVisible());
    // At 0 the knob stands at the left end, which leaves the track free at the three-quarter point
    // measured below.
    ASSERT_EQ(posuvnik->value(), 0);
    EXPECT_TRUE(test::veSdilenemVzhledu(*posuvnik));
    for (const Schema schema : {Schema::svetle, Schema::tmave}) {
        SCOPED_TRACE(schema == Schema::tmave ? "dark" : "light");
        d->setPalette(paletaNahledu(schema));
        QApplication::processEvents();
        const QImage obraz = bar->grab().toImage();
        const QRect r(posuvnik->mapTo(bar, QPoint()), posuvnik->size());
        // The slider's top right corner lies off both the track and the knob, so its colour serves
        // as the bar's ground for the comparisons.
        const QColor zaklad = obraz.pixelColor(r.right(), r.top());
        const auto odZakladu = [&](int x, int y) {
            return std::abs(obraz.pixelColor(x, y).lightness() - zaklad.lightness());
        };
        // The track, somewhere across its height, three quarters along.
        int draha = 0;
        // The track is thin, so the whole column is searched for the pixel furthest from the
        // ground, without assuming its height.
        for (int y = r.top(); y <= r.bottom(); ++y) {
            draha = std::max(draha, odZakladu(r.left() + r.width() * 3 / 4, y));
        }
        EXPECT_GE(draha, 30);
        // The knob stands at the start.
        const int k = LiMiryOvladacu::knofl;
        // The knob's square touches the left edge and is centred in height. A pixel just inside
        // its corner must look like the ground, which a square knob would fail, while its middle
        // must be light.
        const QPoint roh(r.left(), r.top() + (r.height() - k) / 2);
        EXPECT_LT(odZakladu(roh.x() + 1, roh.y() + 1), 10);
        EXPECT_GT(obraz.pixelColor(roh + QPoint(k / 2, k / 2)).lightness(), 200);
    }
}

TEST_F(KNDetailPrepisuTest, TheLayoutTurnsNarrowBelow640AndMovesTheTimeStampBesideTheName) {
    const Prepis p = uloz(odstavce({{"Já", "První."}, {"Host", "Druhý."}, {"Host", "Třetí."}}));
    auto d = detail(p, {900, 600});
    KNCteni& c = *d->cteni();
    EXPECT_FALSE(c.uzky());
    // In the wide layout a paragraph's text is the time stamp, a tab, the name and a line
    // separator, then the words.
    EXPECT_EQ(c.textOdstavce(0), u("00:00:00\tJá\u2028První."));
    // The same speaker again: no name.
    EXPECT_EQ(c.textOdstavce(2), u("00:00:50\tTřetí."));
    // The stamp hangs in the margin left of the text.
    EXPECT_LT(c.obdelnikZnacky(0).right(), c.obdelnikOdstavce(0).left() + 12 + 70);
    d->resize(600, 600);
    QApplication::processEvents();
    EXPECT_TRUE(c.uzky());
    EXPECT_TRUE(d->uzky());
    // In the narrow layout the name leads and the stamp follows after two no-break spaces, on the
    // same line above the words.
    EXPECT_EQ(c.textOdstavce(1), u("Host\u00A0\u00A000:00:25\u2028Druhý."));
}

TEST_F(KNDetailPrepisuTest, AnEmptyTranscriptShowsTheNoticeAndOffersToRewriteOnlyWithItsFolder) {
    Prepis p = novy(u("Ticho"), QString(), noveId());
    p.telo = QString();
    p = Sklad::uloz(p);
    // The case without the folder has to run first, because the folder made for the second one
    // stays.
    for (const bool slozka : {false, true}) {
        SCOPED_TRACE(slozka);
        if (slozka) {
            QDir().mkpath(Cesty::nahravky() + QLatin1Char('/') + p.id);
        }
        auto d = detail(p);
        ASSERT_NE(d->cteni()->prazdny(), nullptr);
        EXPECT_EQ(d->cteni()->pocetOdstavcu(), 0);
        QStringList tlacitka;
        for (const QPushButton* b : d->cteni()->prazdny()->findChildren<QPushButton*>()) {
            tlacitka.append(b->text());
        }
        EXPECT_EQ(tlacitka.contains(u("Zkusit znovu")), slozka);
        EXPECT_TRUE(tlacitka.contains(u("Nahlásit problém…")));
        // The actions stand under the sentence, from where it starts.
        const QWidget* karta = d->cteni()->prazdny();
        // The card's sentence is told from its other labels by wrapping its words.
        const QLabel* veta = nullptr;
        for (const QLabel* l : karta->findChildren<QLabel*>()) {
            if (l->wordWrap()) {
                veta = l;
            }
        }
        ASSERT_NE(veta, nullptr);
        const QRect vetaR(veta->mapTo(karta, QPoint()), veta->size());
        // Starts at the card's full width and shrinks to the leftmost button's edge, which has to
        // line up with the sentence.
        int vlevo = karta->width();
        for (const QPushButton* b : karta->findChildren<QPushButton*>()) {
            const QRect r(b->mapTo(karta, QPoint()), b->size());
            EXPECT_GE(r.top(), vetaR.bottom()) << b->text().toStdString();
            vlevo = std::min(vlevo, r.left());
        }
        EXPECT_EQ(vlevo, vetaR.left());
        // The button is there only with the folder. Clicking it raises the request to rewrite but
        // not the one for the whole rewrite.
        if (slozka) {
            for (QPushButton* b : d->cteni()->prazdny()->findChildren<QPushButton*>()) {
                if (b->text() == u("Zkusit znovu")) {
                    b->click();
                }
            }
            EXPECT_TRUE(d->prepsat());
            EXPECT_FALSE(d->prepsatCele());
        }
    }
}

TEST_F(KNDetailPrepisuTest, TheColumnKeepsOneDetailPerTranscriptId) {
    const Prepis a = uloz(odstavce({{"Já", "A."}}));
    const Prepis b = uloz(odstavce({{"Já", "B."}}));
    kn().obnov();
    KNDetailSloupec sloupec(*model_, nullptr, {});
    stav_->nastavVyber({a.id});
    // The guarded pointer turns null when the detail is destroyed, which is how the test sees that
    // the old one is really gone after the selection changes.
    QPointer<KNDetailPrepisu> prvni = sloupec.detail();
    ASSERT_NE(prvni, nullptr);
    // A find text of its own marks this detail: it should vanish with the transcript and not carry
    // over to the next one.
    prvni->nastavHledanyText(u("něco"));
    // A reload of the same transcript keeps the detail and its state.
    kn().obnov();
    EXPECT_EQ(sloupec.detail(), prvni);
    stav_->nastavVyber({b.id});
    ASSERT_NE(sloupec.detail(), nullptr);
    EXPECT_EQ(sloupec.detail()->prepis().id, b.id);
    EXPECT_TRUE(prvni.isNull());
    EXPECT_TRUE(sloupec.detail()->hledanyText().isEmpty());

    // An edit that may not be left keeps the selection where it was.
    sloupec.detail()->predOdchodem = [](const auto&) { return false; };
    stav_->nastavVyber({a.id});
    EXPECT_EQ(stav_->vyber(), QSet<QString>{b.id});
    EXPECT_EQ(sloupec.detail()->prepis().id, b.id);
    sloupec.detail()->predOdchodem = {};
    stav_->nastavVyber({});
    EXPECT_EQ(sloupec.detail(), nullptr);
}

// Where on the viewport the point at `kotva` of the paragraph's height sits,
// as a share of the viewport's height.
double poloha(KNCteni& c, int odstavec, double kotva) {
    // The rectangle is in the page's coordinates, so the scroll value is taken off. A paragraph at
    // 1000, 100 high, with the page scrolled by 750 in a view 600 high, has its middle at (1000 +
    // 50 - 750) / 600 = 0.5.
    const QRectF r = c.obdelnikOdstavce(odstavec);
    return (r.top() + kotva * r.height() - c.verticalScrollBar()->value()) / c.viewport()->height();
}

TEST_F(KNDetailPrepisuTest, ThePageScrollsToMatchesAndFollowsOnlyPlayback) {
    Prepis hodina = test::prepisHodiny(noveId());
    hodina = Sklad::uloz(hodina);
    pridejZvuk(hodina);
    zvuk_->delkaSouboru = hodina.delka;
    auto d = detail(hodina);
    KNCteni& c = *d->cteni();
    const QList<Odstavec>& odstavce = d->odstavce();
    // The test goes up to paragraph 140, twenty past the 120 it starts from.
    ASSERT_GT(odstavce.size(), 150);

    // A new find text brings its first match to the middle at once; the page
    // stops short by up to a speaker's label rather than cut one in half.
    d->otevriHledani();
    const int daleko = odstavce.at(120).id;
    d->nastavHledanyText(odstavce.at(120).text.left(60));
    ASSERT_FALSE(d->seznamShod().isEmpty());
    // Taken from the current match and not assumed to be 120, since the same words may occur
    // earlier.
    const int prvni = d->soucasnaShoda()->odstavec;
    EXPECT_GE(prvni, 0);
    EXPECT_FALSE(c.animuje());
    EXPECT_NEAR(poloha(c, prvni, 0.5), 0.5, 0.06);
    // Stepping scrolls with an animation, or jumps with reduced motion.
    d->nastavHledanyText(u("ještě"));
    ASSERT_GT(d->seznamShod().size(), 20);
    // Ten steps with more than twenty matches do not wrap, and no events run in between, so the
    // animation is still under way when it is checked.
    for (int i = 0; i < 10; ++i) {
        d->dalsiShoda(1);
    }
    EXPECT_TRUE(c.animuje());
    d->nastavOmezitPohyb(true);
    d->dalsiShoda(1);
    EXPECT_FALSE(c.animuje());
    EXPECT_NEAR(poloha(c, d->soucasnaShoda()->odstavec, 0.5), 0.5, 0.06);
    // With the find bar closed, only playback is left to move the page.
    d->nastavHledaniOtevreno(false);

    // Playing on brings the next paragraph heard to a third of the height.
    KNPrehravac& p = stav_->prehravac();
    p.prehrajOd(odstavce.at(daleko).cas);
    ASSERT_EQ(p.sledovani().aktivni(), daleko);
    // The clock moves by exactly the gap between the two starts, which at normal speed puts
    // playback at the next paragraph's beginning.
    hodiny_.posun(odstavce.at(daleko + 1).cas - odstavce.at(daleko).cas);
    zvuk_->kontrolujKonec();
    p.obnovCas();
    ASSERT_EQ(p.sledovani().aktivni(), daleko + 1);
    EXPECT_NEAR(poloha(c, daleko + 1, 0.32), 0.32, 0.06);
    // Paused, a new paragraph does not move the page.
    p.pozastav();
    const int pred = c.verticalScrollBar()->value();
    // The jump changes the active paragraph by twenty, far enough that following it would have
    // moved the page.
    p.skoc(odstavce.at(daleko + 20).cas);
    EXPECT_EQ(p.sledovani().aktivni(), daleko + 20);
    EXPECT_EQ(c.verticalScrollBar()->value(), pred);
}

// A page scrolled past its first paragraphs, with the list's search
// highlighted: every rebuild of the page (the reload after a save, a width
// that turns the layout narrow, another palette) keeps the highlights true,
// where it used to read the emptied paragraphs and abort the process.
TEST_F(KNDetailPrepisuTest, RebuildingAScrolledPageWithHighlightsKeepsThemTrue) {
    const Prepis hodina = Sklad::uloz(test::prepisHodiny(noveId()));
    stav_->nastavHledani(u("ještě"));
    struct Pripad {
        const char* nazev;
        std::function<void(KNDetailPrepisu&)> postavZnovu;
    };
    // The added paragraph contains the searched word as well, so the reload may give more
    // highlights than before; hence the comparison with at least the old count.
    const QList<Pripad> pripady = {
        {"a reload with another body",
         [](KNDetailPrepisu& d) {
             Prepis p = d.prepis();
             p.telo += u("\n\n**[01:00:00] Host:** A ještě jedna věc.");
             d.nastavPrepis(p);
         }},
        {"a narrow width", [](KNDetailPrepisu& d) { d.resize(520, 700); }},
        {"another palette", [](KNDetailPrepisu& d) { d.setPalette(paletaNahledu(Schema::tmave)); }},
    };
    for (const Pripad& pripad : pripady) {
        SCOPED_TRACE(pripad.nazev);
        // A fresh detail for each case, so that one rebuild does not start from the state another
        // left.
        auto d = detail(hodina);
        KNCteni& c = *d->cteni();
        const qsizetype pred = c.zvyrazneni().size();
        ASSERT_GT(pred, 20);
        // Two thirds down, the first paragraphs lie well above the view when the page is rebuilt.
        c.verticalScrollBar()->setValue(c.verticalScrollBar()->maximum() * 2 / 3);
        QApplication::processEvents();
        pripad.postavZnovu(*d);
        QApplication::processEvents();
        EXPECT_GE(c.zvyrazneni().size(), pred);
        // A highlight stores only a paragraph's index and a range, so after a rebuild each index
        // must still lead to a paragraph holding the word.
        for (const KNCteni::Zvyrazneni& z : c.zvyrazneni()) {
            ASSERT_TRUE(c.textOdstavce(z.odstavec).contains(u("ještě"), Qt::CaseInsensitive));
        }
    }
}

// Paragraphs of filler with the word "Zanzibar" in paragraph `kde` only.
Prepis sDalekymSlovem(const Prepis& zaklad, int kde) {
    QList<Odstavec> o;
    for (int i = 0; i < 80; ++i) {
        o.append({i, i * 20.0, i % 2 == 0 ? u("Já") : u("Host"),
                  i == kde ? u("Pojedeme na Zanzibar, ne do Ostravy.")
                           : u("Podle posledního přehledu jsme na osmdesáti procentech plánu, "
                               "doprava je zhruba o desetinu dražší.")});
    }
    // Only the body is replaced; title and id come from `zaklad`, and saving is left to the
    // caller.
    Prepis p = zaklad;
    p.telo = telo(o);
    return p;
}

TEST_F(KNDetailPrepisuTest, ATranscriptOpensAtItsTitleOrAtTheListSearchsFirstHit) {
    const Prepis p = Sklad::uloz(sDalekymSlovem(novy(u("Dlouhá porada"), QString(), noveId()), 70));
    {
        auto d = detail(p);
        KNCteni& c = *d->cteni();
        // Without room to scroll, a position of 0 would prove nothing.
        ASSERT_GT(c.verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(c.verticalScrollBar()->value(), 0);
        EXPECT_GE(c.hlavicka()->mapTo(&c, QPoint(0, 0)).y(), 0);
    }
    // A title longer than the view is high opens at its beginning, too.
    Prepis dlouhy = sDalekymSlovem(
        novy(QString(u("Porada o rozpočtu ")).repeated(556).trimmed(), QString(), noveId()), 70);
    // The title is 556 repeats of 18 characters less the last space, 10007 in all, far more than a
    // view 500 px high can show.
    dlouhy = Sklad::uloz(dlouhy);
    {
        auto d = detail(dlouhy, {700, 500});
        KNCteni& c = *d->cteni();
        EXPECT_EQ(c.verticalScrollBar()->value(), 0);
        EXPECT_GE(c.hlavicka()->mapTo(&c, QPoint(0, 0)).y(), 0);
    }
    // Set before the detail is made, because the opening position depends on the search.
    stav_->nastavHledani(u("zanzibar"));
    auto d = detail(p);
    KNCteni& c = *d->cteni();
    ASSERT_EQ(c.zvyrazneni().size(), 1);
    // Shifted by the scroll value into the view's coordinates, where the whole paragraph has to
    // fit, not just its first line.
    const QRectF r = c.obdelnikOdstavce(70).translated(0, -c.verticalScrollBar()->value());
    EXPECT_GE(r.top(), 0);
    EXPECT_LE(r.bottom(), c.viewport()->height());
}

TEST(KNTokTest, ItemsWrapWhenTheyNoLongerFit) {
    // 50 + 10 + 60 = 120 fits into 130, and another gap with the 70 would make 200, so the third
    // item starts a new row.
    const QList<KNTok::Radek> radky =
        KNTok::radky({QSize(50, 10), QSize(60, 14), QSize(70, 12)}, 130, 10);
    ASSERT_EQ(radky.size(), 2);
    EXPECT_EQ(radky[0].size(), 2);
    EXPECT_EQ(radky[1].size(), 1);
    // As wide as the widest row, 120 against 70, and as high as the tallest item of each row, 14
    // and 12, with the gap of 8 between them.
    EXPECT_EQ(KNTok::velikost(radky, 10, 8), QSize(120, 14 + 8 + 12));
    // Wider than the row: alone and whole.
    const QList<KNTok::Radek> siroka = KNTok::radky({QSize(200, 10), QSize(20, 10)}, 100, 10);
    ASSERT_EQ(siroka.size(), 2);
    EXPECT_EQ(siroka[0].first().second.width(), 200);
    // No items give no rows, and the size must come out as zero with no gap counted.
    EXPECT_EQ(KNTok::velikost(KNTok::radky({}, 100, 10), 10, 8), QSize(0, 0));
}

}  // namespace
}  // namespace kvelo
