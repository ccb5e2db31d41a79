#include "ui/pruvodce/PruvodceNadpis.h"
#include "ui/pruvodce/PruvodcePoznamka.h"
#include "ui/pruvodce/PruvodceStopaUkazatel.h"
#include "ui/pruvodce/PruvodceUkazatel.h"

#include "app/pruvodce/PruvodceModel.h"

#include "Cekani.h"

#include <QAccessible>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using Sloupce = std::vector<PruvodceUkazatel::Sloupec>;

// A meter 100 wide holds 22 bars; with the full history the newest value
// stands at the right and the older ones run leftwards, centred on the
// meter's middle line.
TEST(PruvodceUkazatel, ShowsTheNewestValuesFromTheRight) {
    QList<double> hodnoty;
    for (int i = 0; i < PruvodceUrovne::delkaHistorie; ++i) {
        hodnoty.append(i / 100.0);
    }
    const Sloupce s = PruvodceUkazatel::sloupce(hodnoty, QSizeF(100, 24), true);
    ASSERT_EQ(s.size(), 22U);
    EXPECT_DOUBLE_EQ(s.back().obdelnik.height(), 24 * 0.95);
    EXPECT_DOUBLE_EQ(s[20].obdelnik.height(), 24 * 0.94);
    EXPECT_DOUBLE_EQ(s[21].obdelnik.left(), 4.4 * 21);
    for (const auto& sloupec : s) {
        EXPECT_DOUBLE_EQ(sloupec.obdelnik.center().y(), 12);
        EXPECT_DOUBLE_EQ(sloupec.obdelnik.width(), 2.4);
    }
    // Two values fill the last two bars; the rest have none.
    const Sloupce kratka = PruvodceUkazatel::sloupce({0, 1}, QSizeF(100, 24), true);
    EXPECT_FALSE(kratka[19].maHodnotu);
    EXPECT_TRUE(kratka[20].maHodnotu);
    EXPECT_DOUBLE_EQ(kratka[20].obdelnik.height(), 2.4);
    EXPECT_DOUBLE_EQ(kratka[21].obdelnik.height(), 24);
}

// Active bars fade in from 0.3 at the left to full opacity, with or without
// values; an inactive meter is flat and opaque whatever the levels.
TEST(PruvodceUkazatel, FadesInWhenActiveAndIsFlatWhenNot) {
    const Sloupce prazdny = PruvodceUkazatel::sloupce({}, QSizeF(100, 24), true);
    EXPECT_DOUBLE_EQ(prazdny.front().pruhlednost, 0.3);
    EXPECT_DOUBLE_EQ(prazdny.back().pruhlednost, 1);
    EXPECT_LT(prazdny[10].pruhlednost, 1);
    EXPECT_DOUBLE_EQ(prazdny[16].pruhlednost, 1);
    for (const auto& s : PruvodceUkazatel::sloupce({1, 1, 1}, QSizeF(100, 24), false)) {
        EXPECT_DOUBLE_EQ(s.obdelnik.height(), 2.4);
        EXPECT_DOUBLE_EQ(s.pruhlednost, 1);
    }
    // Narrower than one pitch: still one bar, and no division by zero.
    const Sloupce uzky = PruvodceUkazatel::sloupce({0.5}, QSizeF(3, 24), true);
    ASSERT_EQ(uzky.size(), 1U);
    EXPECT_DOUBLE_EQ(uzky[0].pruhlednost, 0.3);
    EXPECT_EQ(PruvodceUkazatel::sloupce({}, QSizeF(8, 24), true).size(), 1U);
}

// The track meter reads whether sound comes: only the last eight levels
// count, 0.08 is still silence, and an inactive track has no permission
// whatever its levels. The value follows the live history.
TEST(PruvodceStopaUkazatel, ReadsSoundSilenceOrNoPermission) {
    struct Pripad {
        QList<double> hodnoty;
        bool aktivni;
        QString cte;
    };
    const QList<double> stare{0.9, 0, 0, 0, 0, 0, 0, 0, 0};
    const Pripad pripady[] = {
        {{0.08}, true, "Ticho"},
        {{0.081}, true, "Zvuk přichází"},
        {{0.5, 0.9}, false, "Bez povolení"},
        {{}, true, "Ticho"},
        {stare, true, "Ticho"},
        {stare.mid(1) + QList<double>{0.2}, true, "Zvuk přichází"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.cte.toStdString());
        EXPECT_EQ(PruvodceStopaUkazatel::hodnota(p.hodnoty, p.aktivni), p.cte);
    }

    PruvodceUrovne urovne;
    PruvodceStopaUkazatel meridlo(urovne, PruvodceMluvci::ostatni, true);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&meridlo);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Úroveň stopy Ostatní"));
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("Ticho"));
    EXPECT_EQ(a->childCount(), 0);
    urovne.pridejOstatni(0.4);
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("Zvuk přichází"));
    // Levels of the other track leave this one alone.
    urovne.pridejJa(0.9);
    EXPECT_EQ(meridlo.hodnoty().last(), 0.4);
    meridlo.nastavAktivniStopu(false);
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("Bez povolení"));
}

// A quiet track's levels that all draw the shortest bar leave the picture
// as it was: the meter is not painted again until a level draws a taller
// bar. A widget beside it, painted on demand, shows when the window has
// painted everything that was due.
TEST(PruvodceUkazatel, PaintsOnlyWhenTheBarsChange) {
    struct Malovani : QObject {
        int pocet = 0;
        bool eventFilter(QObject*, QEvent* udalost) override {
            pocet += udalost->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    };
    PruvodceUrovne urovne;
    QWidget okno;
    auto* sloupec = new QVBoxLayout(&okno);
    auto* meridlo = new PruvodceStopaUkazatel(urovne, PruvodceMluvci::ja, true, 24);
    auto* svedek = new QWidget;
    svedek->setFixedHeight(4);
    sloupec->addWidget(meridlo);
    sloupec->addWidget(svedek);
    okno.resize(120, 60);
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    Malovani meridla;
    Malovani svedka;
    meridlo->installEventFilter(&meridla);
    svedek->installEventFilter(&svedka);
    const auto namalovano = [&] {
        const int pred = svedka.pocet;
        svedek->update();
        return test::dockejSUdalostmi([&] { return svedka.pocet > pred; });
    };
    ASSERT_TRUE(namalovano());
    meridla.pocet = 0;
    // Below a tenth of the height every level draws the 2.4 px bar.
    for (const double uroven : {0.0, 0.02, 0.05, 0.09, 0.01}) {
        urovne.pridejJa(uroven);
    }
    ASSERT_TRUE(namalovano());
    EXPECT_EQ(meridla.pocet, 0);
    urovne.pridejJa(0.5);
    ASSERT_TRUE(namalovano());
    EXPECT_EQ(meridla.pocet, 1);
}

// A long description wraps and takes the height of all its lines, so the
// rows under it move down instead of cutting it off.
TEST(PruvodceNadpis, TheDescriptionWrapsToItsFullHeight) {
    const QString dlouhy = QStringLiteral("Slovo ").repeated(60).trimmed();
    QWidget okno;
    auto* sloupec = new QVBoxLayout(&okno);
    sloupec->setContentsMargins(0, 0, 0, 0);
    auto* nadpis = new PruvodceNadpis(QStringLiteral("Nadpis"), dlouhy);
    auto* pod = new QWidget;
    pod->setFixedHeight(10);
    sloupec->addWidget(nadpis);
    sloupec->addWidget(pod);
    sloupec->addStretch(1);
    okno.resize(PruvodceMiry::sirkaKroku, 600);
    okno.show();
    QCoreApplication::processEvents();
    PruvodceSazba& popis = nadpis->popis();
    EXPECT_GT(popis.pocetRadku(popis.width()), 3);
    EXPECT_GE(popis.height(), popis.heightForWidth(popis.width()));
    EXPECT_GE(pod->y(), nadpis->mapTo(&okno, popis.geometry().bottomLeft()).y());
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&nadpis->titulek());
    EXPECT_EQ(a->role(), QAccessible::Heading);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Nadpis"));
}

// A note's warning variant is the only one in t1; both wrap, and a screen
// reader reads the note's text as one element.
TEST(PruvodcePoznamka, TheWarningIsReadInTheFirstTextColour) {
    PruvodcePoznamka obycejna(QStringLiteral("info.circle"), QStringLiteral("Text"));
    PruvodcePoznamka varovani(QStringLiteral("exclamationmark.triangle"), QStringLiteral("Pozor"),
                              true);
    EXPECT_EQ(obycejna.text().barva(), &PruvodceBarvy::t2);
    EXPECT_EQ(varovani.text().barva(), &PruvodceBarvy::t1);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&varovani);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Pozor"));
    EXPECT_EQ(a->childCount(), 0);
}

}  // namespace
}  // namespace kvelo
