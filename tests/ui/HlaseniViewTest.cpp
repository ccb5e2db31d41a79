/*
 * Drives the problem-report view and its window with real clicks and keys, then checks what the
 * named child widgets show. The view tests build a `ModelHlaseni`, put it in a state, hang a
 * `HlaseniView` on it and read the labels and buttons back, mostly without showing anything on
 * screen. The `OknoHlaseni` tests go through the static `otevri()` and `okno()`, which share one
 * window across the whole process. Each of them therefore closes its window and waits for `okno()`
 * to turn null, or the next test would start with a window already open.
 */
#include "Cekani.h"
#include "SdilenyVzhled.h"
#include "app/hlaseni/ModelHlaseni.h"
#include "ui/hlaseni/HlaseniView.h"
#include "ui/hlaseni/OknoHlaseni.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <thread>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using Stav = ModelHlaseni::Stav;

// Searches the whole tree below `w` by object name and gives null when nothing matches. Most
// callers use the result unchecked, so renaming a button in the view crashes these tests instead
// of failing an expectation.
QPushButton* tlacitko(const QWidget& w, const char* nazev) {
    return w.findChild<QPushButton*>(QLatin1String(nazev));
}

QLabel* popisek(const QWidget& w, const QString& nazev) {
    return w.findChild<QLabel*>(nazev);
}

// The buttons the user can press, by name, with whether each is enabled.
QStringList tlacitka(const QWidget& w) {
    QStringList texty;
    // The result follows this list's order, not the layout's, and the expected lists are compared
    // in order. While writing, for example, it gives "Zrušit" before "Otevřít v poště".
    for (const char* nazev : {"kopirovat", "ulozit", "zavrit", "zrusit", "odeslat"}) {
        const QPushButton* b = tlacitko(w, nazev);
        // `isVisibleTo` asks whether the button would show if `w` did, so it works on a view that
        // was never shown, where `isVisible()` would be false for all of them.
        if (b->isVisibleTo(&w)) {
            texty << b->text() + (b->isEnabled() ? QString() : QStringLiteral(" (vypnuto)"));
        }
    }
    return texty;
}

// What each state shows: the outcome line, the footer's sentence, the
// buttons and whether the attachment can be shown.
TEST(HlaseniView, CoKteryStavUkaze) {
    // The two sent rows differ only in `nahled`, which is what turns the save button on. An empty
    // `vysledek` means the outcome line must be hidden, not merely blank.
    const struct {
        const char* nazev;
        Stav stav;
        bool nahled;
        QString vysledek;
        bool adresa;
        QStringList tlacitka;
        bool zobrazit;
    } pripady[] = {
        {"píše", ModelHlaseni::Pise{}, false, {}, true, {"Zrušit", "Otevřít v\u00A0poště"}, true},
        {"připravuje",
         ModelHlaseni::Pripravuje{},
         false,
         {},
         true,
         {"Zrušit", "Připravuji (vypnuto)"},
         false},
        {"odesláno",
         ModelHlaseni::Odeslano{"Hotovo."},
         false,
         "Hotovo.",
         false,
         {"Kopírovat adresu", "Uložit přílohu… (vypnuto)", "Zavřít"},
         true},
        {"odesláno v náhledu",
         ModelHlaseni::Odeslano{"Hotovo."},
         true,
         "Hotovo.",
         false,
         {"Kopírovat adresu", "Uložit přílohu…", "Zavřít"},
         true},
        {"chyba",
         ModelHlaseni::Chyba{"Nejde to."},
         false,
         "Nejde to.",
         true,
         {"Zrušit", "Otevřít v\u00A0poště"},
         true},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        ModelHlaseni model(QStringLiteral("x"), QString(), p.nahled, {});
        // The state is set before the view exists, so this covers what a new view reads from the
        // model. Following a later change is covered by the next test.
        model.nastavStav(p.stav);
        HlaseniView view(model);
        EXPECT_EQ(popisek(view, "stav")->isVisibleTo(&view), !p.vysledek.isEmpty());
        if (!p.vysledek.isEmpty()) {
            EXPECT_EQ(popisek(view, "stav")->text(), p.vysledek);
        }
        EXPECT_EQ(popisek(view, "bezPosty")->isVisibleTo(&view),
                  std::holds_alternative<ModelHlaseni::Odeslano>(p.stav));
        EXPECT_EQ(popisek(view, "adresa")->isVisibleTo(&view), p.adresa);
        EXPECT_EQ(tlacitka(view), p.tlacitka);
        EXPECT_EQ(tlacitko(view, "zobrazit")->isEnabled(), p.zobrazit);
    }
}

TEST(HlaseniView, PopisAKopirovaniAdresy) {
    // The description holds only blanks, which must count as empty: sending stays disabled until a
    // real character is typed.
    ModelHlaseni model(QStringLiteral(" \n "), QString(), true, {});
    model.nastavStav(ModelHlaseni::Odeslano{"Hotovo."});
    HlaseniView view(model);
    QTest::mouseClick(tlacitko(view, "kopirovat"), Qt::LeftButton);
    EXPECT_EQ(tlacitko(view, "kopirovat")->text(), QStringLiteral("Adresa zkopírována"));

    // Here the state changes under a live view, which has to swap its buttons and fields by
    // itself.
    model.nastavStav(ModelHlaseni::Pise{});
    EXPECT_FALSE(tlacitko(view, "odeslat")->isEnabled());
    // Disabled, it does not wear the default's frame either.
    EXPECT_FALSE(tlacitko(view, "odeslat")->isDefault());
    auto* editor = view.findChild<QPlainTextEdit*>(QStringLiteral("popis"));
    // The expected text has the letter after the blanks, so the cursor must be moved to the end
    // before typing.
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, QStringLiteral("a"));
    EXPECT_EQ(model.popis(), QStringLiteral(" \n a"));
    EXPECT_TRUE(tlacitko(view, "odeslat")->isEnabled());
    EXPECT_TRUE(tlacitko(view, "odeslat")->isDefault());
}

// While writing and once sent, every button is the shared one with its
// label clear of its edges, and the description's and the address's texts
// keep off their fields' edges.
TEST(HlaseniView, TlacitkaAPoleVeSdilenemVzhledu) {
    for (const Stav& stav : {Stav{ModelHlaseni::Pise{}}, Stav{ModelHlaseni::Odeslano{"Hotovo."}}}) {
        ModelHlaseni model(QStringLiteral("Nejde zvuk."), QStringLiteral("jana@example.org"), true,
                           {});
        model.nastavStav(stav);
        HlaseniView view(model);
        // Showing the view makes Qt settle style and layout before the helpers look at it.
        view.show();
        SCOPED_TRACE(std::holds_alternative<ModelHlaseni::Pise>(stav) ? "píše" : "odesláno");
        test::ocekavejSdilenaTlacitka(view);
        // The casts give both fields one common type, which the braced list needs. Both must exist
        // in either state, even when the view hides them.
        for (QWidget* pole : {static_cast<QWidget*>(view.findChild<QLineEdit*>("email")),
                              static_cast<QWidget*>(view.findChild<QPlainTextEdit*>("popis"))}) {
            ASSERT_NE(pole, nullptr);
            EXPECT_TRUE(test::veSdilenemVzhledu(*pole)) << pole->objectName().toStdString();
            EXPECT_GE(test::zacatekTextu(*pole), LiMiryOvladacu::okrajPole)
                << pole->objectName().toStdString();
        }
    }
}

// A size on the rows whose files the package holds; the crash-note row
// adds up every note.
TEST(HlaseniView, VelikostiRadku) {
    ModelHlaseni model(QStringLiteral("x"), QString(), true, {});
    HlaseniView view(model);
    // Without a package there is nothing to measure, so the size labels stay hidden.
    for (const char* radek : {"souhrn.txt", "kvelo.log", "nahravky.json", "pady"}) {
        EXPECT_FALSE(popisek(view, QStringLiteral("velikost-") + radek)->isVisibleTo(&view));
    }
    model.nastavBalicek({{"souhrn.txt", {}, 1240},
                         {"kvelo.log", {}, 627},
                         {"nahravky.json", {}, 3},
                         {"pady/Kvelo-a.crash", {}, 61000},
                         {"pady/Kvelo-b.crash", {}, 1200000}});
    // The units are decimal: the two notes make 61000 + 1200000 = 1261000 bytes, shown as 1,3 MB,
    // where 1024-based units would give 1,2. Below a kilobyte the count is exact and the noun
    // follows Czech plurals, "3 bajty" but "627 bajtů".
    const struct {
        const char* radek;
        QString text;
    } pripady[] = {{"souhrn.txt", QStringLiteral("1\u00A0kB")},
                   {"kvelo.log", QStringLiteral("627\u00A0bajtů")},
                   {"nahravky.json", QStringLiteral("3\u00A0bajty")},
                   {"pady", QStringLiteral("1,3\u00A0MB")}};
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.radek);
        QLabel* l = popisek(view, QStringLiteral("velikost-") + p.radek);
        EXPECT_EQ(l->isVisibleTo(&view), !p.text.isEmpty());
        EXPECT_EQ(l->text(), p.text);
    }
}

// One window: a second opening brings it forward with its own text; after
// it closes, the next one starts afresh.
TEST(OknoHlaseni, JednoOknoSvymPopisem) {
    OknoHlaseni::otevri(QStringLiteral("Přepis se nepovedl."));
    QDialog* okno = OknoHlaseni::okno();
    ASSERT_NE(okno, nullptr);
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("Nahlásit problém"));
    auto* editor = okno->findChild<QPlainTextEdit*>(QStringLiteral("popis"));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Přepis se nepovedl.\n\n"));
    // Typed without moving the cursor, so this also checks that the window leaves it after the
    // prefilled text and its blank line.
    QTest::keyClicks(editor, QStringLiteral("Znovu."));
    OknoHlaseni::otevri(QStringLiteral("Jiná chyba."));
    EXPECT_EQ(OknoHlaseni::okno(), okno);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Přepis se nepovedl.\n\nZnovu."));

    QTest::mouseClick(tlacitko(*okno, "zrusit"), Qt::LeftButton);
    // The window may go away only once events run, hence the wait. Were it still there, the next
    // opening would bring the old one forward with its old text.
    ASSERT_TRUE(test::dockejSUdalostmi([] { return OknoHlaseni::okno() == nullptr; }));
    // An empty description leaves the field empty, without the two line breaks that follow a given
    // one.
    OknoHlaseni::otevri(QString());
    ASSERT_NE(OknoHlaseni::okno(), nullptr);
    EXPECT_EQ(
        OknoHlaseni::okno()->findChild<QPlainTextEdit*>(QStringLiteral("popis"))->toPlainText(),
        QString());
    OknoHlaseni::okno()->close();
    ASSERT_TRUE(test::dockejSUdalostmi([] { return OknoHlaseni::okno() == nullptr; }));
}

// Called from another thread, the opening moves to the main thread.
TEST(OknoHlaseni, OtevreSeIZJinehoVlakna) {
    std::thread jine([] { OknoHlaseni::otevri(QStringLiteral("Z fronty.")); });
    // No events run on the main thread during the join, so `otevri()` must not wait for the
    // window, or both threads would hang.
    jine.join();
    // The opening is only queued at this point. The window appears once the wait below lets the
    // main thread handle events.
    EXPECT_EQ(OknoHlaseni::okno(), nullptr);
    ASSERT_TRUE(test::dockejSUdalostmi([] { return OknoHlaseni::okno() != nullptr; }));
    QDialog* okno = OknoHlaseni::okno();
    EXPECT_EQ(okno->thread(), QThread::currentThread());
    EXPECT_EQ(okno->findChild<QPlainTextEdit*>(QStringLiteral("popis"))->toPlainText(),
              QStringLiteral("Z fronty.\n\n"));
    okno->close();
    ASSERT_TRUE(test::dockejSUdalostmi([] { return OknoHlaseni::okno() == nullptr; }));
}

// A test build without KVELO_TEST_HLASENI builds the package but sends
// nothing, and says so.
TEST(OknoHlaseni, TestovaciSestaveniNeodesila) {
    // With the variable set, the click below would not take the path this test is about, so it
    // stops here.
    ASSERT_TRUE(qEnvironmentVariableIsEmpty("KVELO_TEST_HLASENI"));
    OknoHlaseni::otevri(QStringLiteral("Přepis se nepovedl."));
    QDialog* okno = OknoHlaseni::okno();
    ASSERT_NE(okno, nullptr);
    QTest::mouseClick(tlacitko(*okno, "odeslat"), Qt::LeftButton);
    // Read before any events run: the click itself must switch the view to preparing, while the
    // outcome arrives later.
    EXPECT_EQ(tlacitko(*okno, "odeslat")->text(), QStringLiteral("Připravuji"));
    QLabel* stav = popisek(*okno, "stav");
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return stav->isVisibleTo(okno); }));
    EXPECT_EQ(stav->text(), ModelHlaseni::textTestovaciSestaveni);
    // A visible size shows that the package was built even though nothing was sent.
    EXPECT_TRUE(popisek(*okno, "velikost-souhrn.txt")->isVisibleTo(okno));
    okno->close();
    ASSERT_TRUE(test::dockejSUdalostmi([] { return OknoHlaseni::okno() == nullptr; }));
}

}  // namespace
}  // namespace kvelo
