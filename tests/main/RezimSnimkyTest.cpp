#include "SpustKvelo.h"
#include "TestovaciDomov.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMap>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using test::Beh;
using test::spustKvelo;

QProcessEnvironment prostredi() {
    QProcessEnvironment p = test::oddeleneProstredi();
    p.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") +
                                                 test::TestovaciDomov::aktualni().koren() +
                                                 QStringLiteral("/zadny-server"));
    return p;
}

// The PNG files of the folder with the time each was written.
QMap<QString, QDateTime> soubory(const QString& slozka) {
    QMap<QString, QDateTime> vysledek;
    for (const QFileInfo& f : QDir(slozka).entryInfoList({QStringLiteral("*.png")}, QDir::Files)) {
        vysledek.insert(f.fileName(), f.lastModified());
    }
    return vysledek;
}

Beh snimky(const QString& slozka) {
    return spustKvelo({QStringLiteral("--snimky"), slozka}, prostredi());
}

// Run twice into the same folder: each run ends with where the files went,
// writes the tray sheets at twice 120 by 208 with alpha, every screen of the
// tray's windows and panels in light and dark, each file again on the second
// run, with the same pixels.
TEST(RezimSnimky, KazdaObrazovkaSvetleATmaveStejneVKazdemBehu) {
    const QString slozka =
        test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("snimky")) + "/vystup/nahledy";
    const Beh prvni = snimky(slozka);
    ASSERT_EQ(prvni.kod, 0) << prvni.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(prvni.out).endsWith(QStringLiteral("Náhledy uloženy do ") +
                                                      slozka + u'\n'))
        << prvni.out.toStdString();
    const QMap<QString, QDateTime> poPrvnim = soubory(slozka);
    QMap<QString, QImage> obrazy;
    for (const QString& nazev : poPrvnim.keys()) {
        obrazy.insert(nazev, QImage(slozka + u'/' + nazev));
    }

    for (const QString& schema : {QStringLiteral("svetla"), QStringLiteral("tmava")}) {
        const QImage arch = obrazy.value(QStringLiteral("lista-ikona-") + schema + ".png");
        EXPECT_EQ(arch.size(), QSize(240, 416)) << schema.toStdString();
        EXPECT_TRUE(arch.hasAlphaChannel());
    }
    const QStringList obrazovky = {
        "povoleni-po-aktualizaci", "povoleni-zakazano",   "povoleni-hotovo",
        "povoleni-bez-oznameni",   "hlaska-bez-oznameni", "hlaseni-prazdne",
        "hlaseni-vyplnene",        "hlaseni-odeslano",    "model-stavy",
        "spousteni-ceka"};
    for (const QString& obrazovka : obrazovky) {
        for (const QString& schema : {QStringLiteral("svetly"), QStringLiteral("tmavy")}) {
            const QString nazev = obrazovka + u'-' + schema + ".png";
            SCOPED_TRACE(nazev.toStdString());
            ASSERT_TRUE(obrazy.contains(nazev));
            EXPECT_GT(obrazy[nazev].width(), 600);
        }
    }
    // Every screen comes in both schemes and nothing else is written; the
    // library's search is painted light only.
    for (const QString& nazev : poPrvnim.keys()) {
        if (nazev == QLatin1String("knihovna-hledani-svetly.png")) {
            continue;
        }
        QString dvojce = nazev;
        for (const auto& [a, b] :
             {std::pair{"-svetly.png", "-tmavy.png"}, std::pair{"-tmavy.png", "-svetly.png"},
              std::pair{"-svetla.png", "-tmava.png"}, std::pair{"-tmava.png", "-svetla.png"}}) {
            if (nazev.endsWith(QLatin1String(a))) {
                dvojce = nazev.chopped(int(strlen(a))) + QLatin1String(b);
            }
        }
        EXPECT_NE(dvojce, nazev) << nazev.toStdString();
        EXPECT_TRUE(poPrvnim.contains(dvojce)) << nazev.toStdString();
    }

    const Beh druhy = snimky(slozka);
    ASSERT_EQ(druhy.kod, 0) << druhy.err.toStdString();
    const QMap<QString, QDateTime> poDruhem = soubory(slozka);
    EXPECT_EQ(poDruhem.keys(), poPrvnim.keys());
    for (const QString& nazev : poDruhem.keys()) {
        SCOPED_TRACE(nazev.toStdString());
        EXPECT_GT(poDruhem[nazev], poPrvnim[nazev]);
        EXPECT_EQ(QImage(slozka + u'/' + nazev), obrazy[nazev]);
    }
}

}  // namespace
}  // namespace kvelo
