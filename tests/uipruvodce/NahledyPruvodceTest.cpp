#include "core/Format.h"
#include "models/ModelWhisper.h"
#include "snimky/Snimky.h"
#include "ui/pruvodce/PruvodceKarta.h"
#include "ui/pruvodce/PruvodceKrokHotovo.h"
#include "ui/pruvodce/PruvodcePatickaView.h"
#include "ui/pruvodce/PruvodcePoznamka.h"
#include "ui/pruvodce/PruvodceSazba.h"
#include "ui/pruvodce/PruvodceTlacitkoView.h"
#include "ui/pruvodce/PruvodceZaskrtavatko.h"

#include "TestovaciSoubory.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace kvelo {
namespace {

// Whether a widget and every ancestor up to `koren` is shown.
bool viditelny(const QWidget& w, const QWidget& koren) {
    return w.isVisibleTo(&koren) && w.width() > 0;
}

// Every state of the guide's steps painted light and dark, into KVELO_NAHLEDY
// when it names a folder: no text is cut off (a wrapping text has the
// height of all its lines, a one-line text its width), no control is
// squeezed below its size, and nothing of the step runs under the footer or
// out of the window.
TEST(NahledyPruvodce, EveryStepStateFitsItsColumn) {
    QTemporaryDir docasna;
    const QString slozka = test::slozkaNahledu(docasna.path());
    const auto prohlidka = [](QWidget& koren, Schema) {
        const QRect okno = koren.rect();
        // The sheet of controls has no footer.
        const auto* paticka = koren.findChild<PruvodcePatickaView*>();
        const int hornaPaticky = paticka ? paticka->mapTo(&koren, QPoint(0, 0)).y() : okno.bottom();
        for (const PruvodceSazba* s : koren.findChildren<PruvodceSazba*>()) {
            if (!viditelny(*s, koren)) {
                continue;
            }
            SCOPED_TRACE(s->text().toStdString());
            if (s->hasHeightForWidth()) {
                EXPECT_GE(s->height(), s->heightForWidth(s->width()));
            } else {
                EXPECT_LE(QFontMetricsF(s->pismo()).horizontalAdvance(s->text()), s->width() + 0.5);
            }
            const QRect r(s->mapTo(&koren, QPoint(0, 0)), s->size());
            EXPECT_TRUE(okno.contains(r));
            EXPECT_LE(r.bottom(), hornaPaticky);
        }
        for (const QAbstractButton* b : koren.findChildren<QAbstractButton*>()) {
            if (viditelny(*b, koren)) {
                SCOPED_TRACE(b->text().toStdString());
                EXPECT_GE(b->width(), b->minimumSizeHint().width());
                EXPECT_GE(b->height(), b->minimumSizeHint().height());
                EXPECT_TRUE(okno.contains(QRect(b->mapTo(&koren, QPoint(0, 0)), b->size())));
            }
        }
    };
    for (const Nahled& n : nahledyPruvodce()) {
        SCOPED_TRACE((n.obrazovka + QLatin1Char(' ') + n.stav).toStdString());
        for (const Snimek& s : vykresli(n, slozka, prohlidka)) {
            EXPECT_TRUE(s.chyba.isEmpty()) << s.chyba.toStdString();
        }
    }
}

// Every state of the guide's window, at its one size: the step fits above
// its footer whole, without a scroll bar (which would cut its heading once
// scrolled). The layout is the same in both schemes; the light one is
// painted.
TEST(NahledyPruvodce, EveryWindowStateShowsItsStepWithoutScrolling) {
    QTemporaryDir docasna;
    const QString slozka = test::slozkaNahledu(docasna.path());
    const auto prohlidka = [](QWidget& koren, Schema) {
        for (const QScrollArea* posuv : koren.findChildren<QScrollArea*>()) {
            if (viditelny(*posuv, koren)) {
                EXPECT_EQ(posuv->verticalScrollBar()->maximum(), 0)
                    << "the step is taller than its place by this many pixels";
            }
        }
    };
    for (const Nahled& n : nahledyOknaPruvodce() + nahledyVariantPruvodce()) {
        SCOPED_TRACE(n.stav.toStdString());
        const Snimek s = vykresli(n, slozka, Schema::svetle, prohlidka);
        EXPECT_TRUE(s.chyba.isEmpty()) << s.chyba.toStdString();
    }
}

// The done step keeps its blocks apart in every state, even the fullest
// (compact mode, two warnings of two lines and the model's note): its
// missing steps' warnings stand apart, the card and the notes keep their
// spaces, and its last note ends well above the footer's button.
TEST(NahledyPruvodce, TheDoneStepKeepsItsSpacesInEveryState) {
    namespace Miry = PruvodceMiry::Hotovo;
    QTemporaryDir docasna;
    const QString slozka = test::slozkaNahledu(docasna.path());
    const auto prohlidka = [](QWidget& koren, Schema) {
        const auto* krok = koren.findChild<PruvodceKrokHotovo*>();
        ASSERT_NE(krok, nullptr);
        const auto svisle = [&koren](const QWidget& w) {
            const int y = w.mapTo(&koren, QPoint(0, 0)).y();
            return std::pair{y, y + w.height()};
        };
        QList<const PruvodcePoznamka*> varovani;
        QList<const PruvodcePoznamka*> poznamky;
        for (const PruvodcePoznamka* p : krok->findChildren<PruvodcePoznamka*>()) {
            if (viditelny(*p, koren)) {
                (p->varovani() ? varovani : poznamky).append(p);
            }
        }
        const auto poradi = [&svisle](const PruvodcePoznamka* a, const PruvodcePoznamka* b) {
            return svisle(*a).first < svisle(*b).first;
        };
        std::sort(varovani.begin(), varovani.end(), poradi);
        std::sort(poznamky.begin(), poznamky.end(), poradi);
        for (qsizetype i = 1; i < varovani.size(); ++i) {
            EXPECT_GE(svisle(*varovani[i]).first - svisle(*varovani[i - 1]).second,
                      Miry::mezeraChybejicich)
                << "between the warnings " << i - 1 << " and " << i;
        }
        for (qsizetype i = 1; i < poznamky.size(); ++i) {
            EXPECT_GE(svisle(*poznamky[i]).first - svisle(*poznamky[i - 1]).second,
                      Miry::mezeraPoznamekKompaktne)
                << "between the notes " << i - 1 << " and " << i;
        }
        const auto* karta = krok->findChild<PruvodceKarta*>();
        ASSERT_NE(karta, nullptr);
        const auto [hornaKarty, dolniKarty] = svisle(*karta);
        if (!varovani.isEmpty()) {
            int nadKartou = 0;
            for (const QWidget* w : krok->findChildren<QWidget*>()) {
                if (viditelny(*w, koren) && !karta->isAncestorOf(w) && w != karta &&
                    svisle(*w).second <= hornaKarty) {
                    nadKartou = std::max(nadKartou, svisle(*w).second);
                }
            }
            EXPECT_GE(hornaKarty - nadKartou, Miry::kolemKartyKompaktne) << "above the card";
        }
        EXPECT_GE(svisle(krok->spousteni()).first - dolniKarty, Miry::kolemKartyKompaktne)
            << "below the card";
        ASSERT_FALSE(poznamky.isEmpty());
        const auto* paticka = koren.findChild<PruvodcePatickaView*>();
        ASSERT_NE(paticka, nullptr);
        EXPECT_GE(svisle(paticka->hlavni()).first - svisle(*poznamky.last()).second,
                  Miry::nadTlacitkem)
            << "between the last note and the footer's button";
    };
    int kroku = 0;
    for (const Nahled& n : nahledyOknaPruvodce() + nahledyVariantPruvodce()) {
        if (!n.stav.startsWith(u'8')) {
            continue;
        }
        ++kroku;
        SCOPED_TRACE(n.stav.toStdString());
        const Snimek s = vykresli(n, slozka, Schema::svetle, prohlidka);
        EXPECT_TRUE(s.chyba.isEmpty()) << s.chyba.toStdString();
    }
    EXPECT_GE(kroku, 6);
}

// What a picture of the guide's window says of the model: the total is the
// size of the model this build downloads, written as the real download
// writes it, and once the test is recorded nothing offers to record.
TEST(NahledyPruvodce, TheModelsSizesAreTheRealDownloadsAndSaidOnce) {
    QTemporaryDir docasna;
    const QString slozka = test::slozkaNahledu(docasna.path());
    const QRegularExpression velikosti(QStringLiteral("model pro přepis \\((.+) z\u00A0(.+)\\)"));
    const QString celkem = Format::velikost(velikostModeluPrepisu);
    int sVelikosti = 0;
    for (const Nahled& n : nahledyOknaPruvodce() + nahledyVariantPruvodce()) {
        SCOPED_TRACE(n.stav.toStdString());
        QStringList texty;
        const auto prohlidka = [&texty](QWidget& koren, Schema) {
            for (const PruvodceSazba* s : koren.findChildren<PruvodceSazba*>()) {
                if (viditelny(*s, koren)) {
                    texty.append(s->text());
                }
            }
        };
        const Snimek s = vykresli(n, slozka, Schema::svetle, prohlidka);
        EXPECT_TRUE(s.chyba.isEmpty()) << s.chyba.toStdString();
        for (const QString& t : texty) {
            const QRegularExpressionMatch m = velikosti.match(t);
            if (m.hasMatch()) {
                ++sVelikosti;
                EXPECT_EQ(m.captured(2), celkem) << t.toStdString();
            }
            if (n.stav.startsWith(QStringLiteral("7d"))) {
                EXPECT_FALSE(t.contains(QStringLiteral("Nahrát můžeš hned"))) << t.toStdString();
            }
        }
    }
    EXPECT_GT(sVelikosti, 0) << "no picture shows a download";
}

}  // namespace
}  // namespace kvelo
