#include "TestovaciProgram.h"
#include "app/pruvodce/PruvodceModel.h"
#include "core/KliceNastaveni.h"
#include "nahrady/PruvodceNahradniSluzby.h"
#include "platform/plocha/OmezenyPohyb.h"
#include "ui/pruvodceokno/OknoPruvodce.h"
#include "ui/pruvodceokno/PruvodceView.h"
#include "wizard/PruvodceInstalace.h"
#include "wizard/UlozistePruvodceKV.h"

#include <QApplication>
#include <QResizeEvent>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace kvelo {
namespace {

// The guide's window over substitute services; whatever a test left open is
// closed after it.
class OknoPruvodce : public ::testing::Test {
protected:
    void TearDown() override {
        if (QWidget* okno = PruvodceOkno::okno()) {
            okno->close();
        }
        QApplication::processEvents();
    }

    NahradniPruvodce n = nahradniSluzby();
};

// The first start opens the guide and takes the focus, the second opens it
// without, and from the third on it no longer opens by itself; a finished
// guide never does.
TEST_F(OknoPruvodce, OtevreSeSamNejvysDvakrat) {
    const struct {
        int pocetPred;
        bool dokonceno;
        bool otevre;
        bool aktivuje;
    } pripady[] = {
        {0, false, true, true},
        {1, false, true, false},
        {2, false, false, false},
        {0, true, false, false},
    };
    for (const auto& p : pripady) {
        n = nahradniSluzby();
        n.uloziste->nastavAutomatickychOtevreni(p.pocetPred);
        if (p.dokonceno) {
            n.uloziste->oznacDokonceno(PruvodceOkno::verze);
        }
        EXPECT_EQ(PruvodceOkno::otevriPokudJeTreba(n.sluzby, {}), p.otevre) << p.pocetPred;
        EXPECT_EQ(PruvodceOkno::okno() != nullptr, p.otevre);
        EXPECT_EQ(n.uloziste->automatickychOtevreni(), p.pocetPred + (p.otevre ? 1 : 0));
        if (QWidget* okno = PruvodceOkno::okno()) {
            EXPECT_TRUE(okno->isVisible());
            EXPECT_EQ(okno->windowTitle(), QStringLiteral("Průvodce prvním spuštěním"));
            EXPECT_EQ(okno->size(), QSize(640, 480));
            EXPECT_EQ(okno->testAttribute(Qt::WA_ShowWithoutActivating), !p.aktivuje);
            okno->close();
        }
    }
}

// Whatever is stored of a finished guide, the window opens by itself exactly
// when maSeOtevritSam says so: a guide marked finished without a version
// counts as finished in version 1, one finished in an older version is due
// again, and a version without the mark means nothing.
TEST_F(OknoPruvodce, OtevreSeSamPodleJedinehoPravidla) {
    const struct {
        const char* nazev;
        QVariant dokoncen;
        QVariant verze;
        bool otevre;
    } pripady[] = {
        {"nic", {}, {}, true},
        {"dokončen bez verze", true, {}, false},
        {"dokončen ve verzi 1", true, 1, false},
        {"dokončen ve starší verzi", true, 0, true},
        {"verze bez dokončení", false, 1, true},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        n = nahradniSluzby();
        auto ulozeno = std::make_shared<QHash<QString, QVariant>>();
        for (const auto& [klic, hodnota] :
             {std::pair{KliceNastaveni::pruvodce::dokoncen, p.dokoncen},
              std::pair{KliceNastaveni::pruvodce::verze, p.verze}}) {
            if (hodnota.isValid()) {
                ulozeno->insert(klic, hodnota);
            }
        }
        auto uloziste = std::make_shared<UlozistePruvodceKV>(
            [ulozeno](const QString& klic) { return ulozeno->value(klic); },
            [ulozeno](const QString& klic, const QVariant& hodnota) {
                ulozeno->insert(klic, hodnota);
            });
        n.uloziste = uloziste;
        n.sluzby.uloziste = uloziste;
        EXPECT_EQ(PruvodceOkno::maSeOtevritSam(*uloziste), p.otevre);
        EXPECT_FALSE(PruvodceOkno::nabidnoutDokonceni(*uloziste));
        EXPECT_EQ(PruvodceOkno::otevriPokudJeTreba(n.sluzby, {}), p.otevre);
        if (QWidget* okno = PruvodceOkno::okno()) {
            okno->close();
        }
    }
}

// Asking again while the window is open only raises it: the same window and
// the same model.
TEST_F(OknoPruvodce, DruheOtevreniJenPredaDopredu) {
    PruvodceOkno::otevri(n.sluzby, std::nullopt, {});
    QWidget* okno = PruvodceOkno::okno();
    PruvodceModel* model = PruvodceOkno::model();
    ASSERT_NE(okno, nullptr);
    PruvodceOkno::otevri(n.sluzby, PruvodceKrok::hotovo, {});
    EXPECT_EQ(PruvodceOkno::okno(), okno);
    EXPECT_EQ(PruvodceOkno::model(), model);
    EXPECT_EQ(model->krok(), PruvodceKrok::vitej);
}

// The desktop's wish for less motion reaches the window's model as it opens.
TEST_F(OknoPruvodce, OmezenyPohybPlochyPlati) {
    for (const bool omezit : {true, false}) {
        OmezenyPohyb::nahrad(omezit);
        PruvodceOkno::otevri(n.sluzby, std::nullopt, {});
        ASSERT_NE(PruvodceOkno::model(), nullptr);
        EXPECT_EQ(PruvodceOkno::model()->omezitPohyb(), omezit);
        PruvodceOkno::okno()->close();
        QApplication::processEvents();
    }
    OmezenyPohyb::nahrad(std::nullopt);
}

// Closed with its close button at the naming step, the guide stops what the
// model ran and opens again where it was; a finished one opens at the
// beginning.
TEST_F(OknoPruvodce, ZavreneSeVraciNaPosledniKrok) {
    n.opravneni->stavy[PruvodceOpravneni::mikrofon] = PruvodcePovoleni::povoleno;
    PruvodceOkno::otevri(n.sluzby, PruvodceKrok::mikrofon, {});
    ASSERT_TRUE(n.opravneni->meri);
    PruvodceOkno::model()->prejdi(PruvodceKrok::pojmenovani);
    PruvodceOkno::okno()->close();
    EXPECT_EQ(PruvodceOkno::okno(), nullptr);
    EXPECT_EQ(PruvodceOkno::model(), nullptr);
    EXPECT_FALSE(n.opravneni->meri);
    EXPECT_EQ(n.uloziste->posledniKrok(), PruvodceKrok::pojmenovani);

    PruvodceOkno::otevri(n.sluzby, std::nullopt, {});
    EXPECT_EQ(PruvodceOkno::model()->krok(), PruvodceKrok::pojmenovani);
    PruvodceOkno::okno()->close();

    n.uloziste->oznacDokonceno(PruvodceOkno::verze);
    PruvodceOkno::otevri(n.sluzby, std::nullopt, {});
    EXPECT_EQ(PruvodceOkno::model()->krok(), PruvodceKrok::vitej);
}

// At quit the open guide stops its metering; the window is left to the
// application.
TEST_F(OknoPruvodce, UkonceniAplikaceZastaviPruvodce) {
    n.opravneni->stavy[PruvodceOpravneni::mikrofon] = PruvodcePovoleni::povoleno;
    PruvodceOkno::otevri(n.sluzby, PruvodceKrok::mikrofon, {});
    ASSERT_TRUE(n.opravneni->meri);
    PruvodceOkno::ukonciSAplikaci();
    EXPECT_FALSE(n.opravneni->meri);
    EXPECT_NE(PruvodceOkno::okno(), nullptr);
}

// The narrowest width a window had while it was resized.
class NejuzsiSirka final : public QObject {
public:
    explicit NejuzsiSirka(QWidget* okno) : sirka(okno->width()) { okno->installEventFilter(this); }

    int sirka;

protected:
    bool eventFilter(QObject* objekt, QEvent* udalost) override {
        if (udalost->type() == QEvent::Resize) {
            sirka = std::min(sirka, static_cast<QResizeEvent*>(udalost)->size().width());
        }
        return QObject::eventFilter(objekt, udalost);
    }
};

// The finished guide leaves by an animation: into the tray item where it is
// known (the window shrinking towards it), else by fading; the window is
// then gone and the guide closed. How long the animation takes is the
// animation's own setting; a busy machine only draws fewer of its frames.
TEST_F(OknoPruvodce, PoDokonceniZmiziDoIkony) {
    for (const std::optional<QRect> ikona :
         {std::optional(QRect(900, 0, 24, 24)), std::optional<QRect>()}) {
        PruvodceOkno::Napojeni napojeni;
        napojeni.cilZavreni = [ikona] { return ikona; };
        PruvodceOkno::otevri(n.sluzby, PruvodceKrok::hotovo, napojeni);
        QWidget* okno = PruvodceOkno::okno();
        const QPointer<QWidget> hlidane(okno);
        const NejuzsiSirka sirka(okno);
        const int puvodni = okno->width();
        PruvodceOkno::model()->onDokonceno();
        EXPECT_TRUE(QTest::qWaitFor([&] { return hlidane.isNull(); }, 60000));
        if (ikona) {
            EXPECT_LT(sirka.sirka, puvodni);
        }
        EXPECT_EQ(PruvodceOkno::okno(), nullptr);
    }
}

}  // namespace
}  // namespace kvelo

int main(int argc, char** argv) {
    return kvelo::test::spustTestyPohledu<QApplication>(argc, argv);
}
