#include "core/Cesty.h"
#include "koren/AppStav.h"
#include "koren/ZapojOvladac.h"
#include "snimky/nahledy/Snimky.h"
#include "snimky/ukazky/KNUkazka.h"
#include "store/Knihovna.h"
#include "store/Projekty.h"
#include "store/Sklad.h"
#include "store/VerzePrepisu.h"

#include "TestovaciHodiny.h"
#include "TestovaciSoubory.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMainWindow>
#include <QMap>
#include <QMenuBar>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

const QString hlavni = QString::fromLatin1(KNUkazka::hlavniId);

std::optional<Projekt> projekt(const QString& nazev) {
    for (const Projekt& p : Projekty::nacti()) {
        if (p.nazev == nazev) {
            return p;
        }
    }
    return std::nullopt;
}

// Everything in the folder, hidden entries included.
QSet<QString> obsah(const QString& slozka) {
    const QStringList vse =
        QDir(slozka).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    return {vse.cbegin(), vse.cend()};
}

// The test library without transcripts, the first sample's versions or
// projects before and after each test: the samples stay where they are
// written, and the other tests of the program read the same library.
class UkazkovaData : public ::testing::Test {
protected:
    void SetUp() override { vyprazdni(); }
    void TearDown() override { vyprazdni(); }

    static void vyprazdni() {
        QDir(Cesty::prepisy()).removeRecursively();
        QDir(VerzePrepisu::slozka(hlavni)).removeRecursively();
        Projekty::uloz({});
        Knihovna::shared().obnov();
    }
};

// The dates of the first two samples follow the hour: earlier today while
// their time of day is still ahead, else at it; a user's project of a
// sample's name keeps what the user gave it but the studio's is always
// confidential; a second run leaves one copy of each.
TEST_F(UkazkovaData, DatesFollowTheHourAndARunAgainReplacesWhatItWrote) {
    Projekt vlastni;
    vlastni.nazev = QStringLiteral("AUTOKLUB");
    vlastni.barva = QStringLiteral("#112233");
    vlastni.popis = QStringLiteral("Můj vlastní popis.");
    Projekt studio = vlastni;
    studio.nazev = QStringLiteral("STUDIO CVIČENÍ");
    Projekty::uloz({vlastni, studio});
    test::TestovaciHodiny hodiny;
    const struct {
        QTime ted;
        QTime prvni;
        QTime druhy;
    } pripady[] = {
        {QTime(9, 0), QTime(8, 10), QTime(6, 0)},
        {QTime(16, 0), QTime(14, 30), QTime(10, 5)},
        {QTime(11, 0), QTime(10, 10), QTime(10, 5)},
    };
    const QDate den(2026, 11, 18);
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.ted.toString().toStdString());
        hodiny.nastavTed(QDateTime(den, p.ted));
        KNUkazka::zaloz();
        EXPECT_EQ(Sklad::najdi(hlavni)->datum, QDateTime(den, p.prvni));
        EXPECT_EQ(Sklad::najdi(QStringLiteral("20261118-100500"))->datum, QDateTime(den, p.druhy));
        EXPECT_EQ(Sklad::najdi(QStringLiteral("20261024-170000"))->datum,
                  QDateTime(den.addDays(-25), QTime(17, 0)));
    }
    EXPECT_EQ(Sklad::nactiVse().size(), 8);
    EXPECT_TRUE(VerzePrepisu::seznam(hlavni).isEmpty());
    const QList<Projekt> projekty = Projekty::nacti();
    EXPECT_EQ(projekty.size(), 6);
    EXPECT_EQ(projekt(QStringLiteral("AUTOKLUB"))->barva, QStringLiteral("#112233"));
    EXPECT_EQ(projekt(QStringLiteral("AUTOKLUB"))->popis, QStringLiteral("Můj vlastní popis."));
    EXPECT_TRUE(projekt(QStringLiteral("STUDIO CVIČENÍ"))->duverny);
    EXPECT_EQ(projekt(QStringLiteral("PROJEKT46"))->barva, QStringLiteral("#3BC4C4"));
    const Prepis p = *Sklad::najdi(hlavni);
    ASSERT_EQ(p.odstavce().size(), 11);
    EXPECT_TRUE(p.odstavce()[3].text.contains(QStringLiteral("Kauce je třicet tisíc")));
    EXPECT_EQ(p.projekt, QStringLiteral("AUTOKLUB"));
}

// The library and settings renders over the sample library, run twice into
// one folder: the files of every state in both schemes (the search in the
// light one only), each window under its menu bar, the window 2480 pixels
// wide; afterwards no empty transcript, no empty-library folder, the same
// transcripts folder and recordings in processing, the samples' projects
// with the confidential one marked, and a second run adds no copies and no
// versions.
TEST_F(UkazkovaData, LibraryAndSettingsRenderEveryStateAndLeaveNoTrace) {
    zapojOvladac();
    test::TestovaciHodiny hodiny(QDateTime(QDate(2026, 11, 18), QTime(16, 0)));
    QTemporaryDir docasna;
    const QString slozka = test::slozkaNahledu(docasna.path());
    const QString knihovna = Cesty::prepisy();
    Seance vlastni;
    vlastni.id = QStringLiteral("20261118-155000");
    vlastni.zacatek = QDateTime(QDate(2026, 11, 18), QTime(15, 50));
    vlastni.stav = StavSeance::ceka;
    AppStav::shared().stav().setZpracovavane({vlastni});

    QSet<QString> ocekavane{QStringLiteral("knihovna-hledani-svetly.png")};
    for (const char* nazev :
         {"knihovna", "knihovna-zpracovani", "knihovna-prazdny-prepis", "knihovna-odlozeny",
          "knihovna-zpracovani-podrobnosti", "knihovna-verze", "prazdna",
          "nastaveni-projekty-prazdne", "nastaveni-obecne", "nastaveni-projekty",
          "nastaveni-prepis", "nastaveni-claude", "nastaveni-uloziste",
          "nastaveni-prepis-claude"}) {
        for (const char* schema : {"-svetly.png", "-tmavy.png"}) {
            ocekavane.insert(QLatin1String(nazev) + QLatin1String(schema));
        }
    }
    // Each window as a user sees it: under its menu bar, the menus in the
    // application's order; only the versions sheet has none.
    const QStringList hlavniNabidka{"Kvelo", "Soubor", "Úpravy", "Zobrazení", "Okno", "Nápověda"};
    int sNabidkou = 0;
    int bezNabidky = 0;
    using Prohlidka = std::function<void(QWidget&, Schema)>;
    const Prohlidka prohlidka = [&](QWidget& w, Schema) {
        const auto* okno = qobject_cast<QMainWindow*>(&w);
        if (okno == nullptr) {
            ++bezNabidky;
            return;
        }
        ++sNabidkou;
        const QMenuBar* lista = okno->menuBar();
        QStringList nabidky;
        for (const QAction* a : lista->actions()) {
            nabidky << a->text();
        }
        EXPECT_EQ(nabidky, hlavniNabidka) << okno->windowTitle().toStdString();
        EXPECT_TRUE(lista->isVisibleTo(okno));
        EXPECT_GT(lista->height(), 0);
        EXPECT_EQ(lista->y(), 0);
        EXPECT_GE(okno->centralWidget()->y(), lista->height());
    };
    QMap<QString, QImage> prvni;
    for (int beh = 0; beh < 2; ++beh) {
        SCOPED_TRACE(beh);
        const QList<Snimek> snimky = vyrobNahledyKnihovny(slozka, AppStav::shared().stav(),
                                                          beh == 0 ? prohlidka : Prohlidka());
        QSet<QString> zapsane;
        for (const Snimek& s : snimky) {
            EXPECT_TRUE(s.chyba.isEmpty()) << s.chyba.toStdString();
            const QString nazev = QFileInfo(s.soubor).fileName();
            zapsane.insert(nazev);
            // A second run paints the same pixels: the samples replace
            // themselves and the versions are not made again.
            if (beh == 0) {
                prvni.insert(nazev, s.obraz);
            } else {
                EXPECT_EQ(s.obraz, prvni.value(nazev)) << nazev.toStdString();
            }
        }
        EXPECT_EQ(zapsane, ocekavane);
        EXPECT_EQ(obsah(slozka), ocekavane);
        EXPECT_EQ(QImage(slozka + QStringLiteral("/knihovna-svetly.png")).width(), 2480);

        EXPECT_EQ(Cesty::prepisy(), knihovna);
        EXPECT_FALSE(Sklad::najdi(QStringLiteral("20261114-120000")));
        EXPECT_EQ(Sklad::nactiVse().size(), 8);
        EXPECT_EQ(VerzePrepisu::seznam(hlavni).size(), 2);
        EXPECT_EQ(Projekty::nacti().size(), 6);
        EXPECT_TRUE(projekt(QStringLiteral("STUDIO CVIČENÍ"))->duverny);
        EXPECT_EQ(AppStav::shared().stav().zpracovavane(), QList<Seance>{vlastni});
    }
    EXPECT_EQ(sNabidkou, 2 * (ocekavane.size() / 2 - 1));
    EXPECT_EQ(bezNabidky, 2) << "the versions sheet, light and dark";
    // The details opened by the preview switch show what the closed list
    // does not.
    EXPECT_NE(QImage(slozka + QStringLiteral("/knihovna-zpracovani-podrobnosti-svetly.png")),
              QImage(slozka + QStringLiteral("/knihovna-zpracovani-svetly.png")));
    AppStav::shared().stav().setZpracovavane({});
}

}  // namespace
}  // namespace kvelo
