#include "snimky/Snimky.h"
#include "snimky/nahledy/Snimky.h"
#include "snimky/ukazky/UkazkovaKnihovna.h"
#include "ui/spolecne/SymbolyTabulka.h"

#include "core/Cesty.h"
#include "koren/AppStav.h"
#include "koren/ZapojOvladac.h"
#include "store/Knihovna.h"
#include "store/Sklad.h"

#include "TestovaciHodiny.h"
#include "TestovaciLog.h"
#include "TestovaciSoubory.h"
#include "TextyLinuxu.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// The files under a folder with their contents, to tell that it was left
// as it was.
QMap<QString, QByteArray> obsahSlozky(const QString& slozka) {
    QMap<QString, QByteArray> vysledek;
    QDirIterator i(slozka, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (i.hasNext()) {
        const QString soubor = i.next();
        vysledek.insert(soubor, test::prectiSoubor(soubor));
    }
    return vysledek;
}

// The mean lightness of a picture, 0 to 255, from every third pixel.
double svetlost(const QImage& obraz) {
    double soucet = 0;
    qint64 pocet = 0;
    for (int y = 0; y < obraz.height(); y += 3) {
        for (int x = 0; x < obraz.width(); x += 3) {
            soucet += obraz.pixelColor(x, y).lightness();
            ++pocet;
        }
    }
    return pocet == 0 ? 0 : soucet / static_cast<double>(pocet);
}

// Every screen of the registry in every state, light and dark, as PNG
// files: into KVELO_NAHLEDY when it names a folder, else into a temporary
// one. Each file is the widget's size at twice the density, shows more than
// one colour and is darker in the dark scheme; what it shows is what a Linux
// user reads; and the user's library and projects are as they were.
TEST(Nahledy, EveryScreenRendersInLightAndDarkAndLeavesTheLibraryAsItWas) {
    zapojOvladac();
    test::TestovaciHodiny hodiny(QDateTime(QDate(2026, 1, 5), QTime(15, 20)));
    QTemporaryDir docasna;
    const QString slozka = test::slozkaNahledu(docasna.path());
    const QString knihovna = Cesty::prepisy();
    // The user's own transcript, alone in the library.
    QDir(knihovna).removeRecursively();
    Prepis vlastni;
    vlastni.id = QStringLiteral("20251220-090000");
    vlastni.nazev = QStringLiteral("Vlastní přepis");
    vlastni.projekt = QStringLiteral("Vlastní");
    vlastni.datum = QDateTime(QDate(2025, 12, 20), QTime(9, 0));
    vlastni.zdroj = QStringLiteral("mac");
    vlastni.telo = QStringLiteral("**[00:00:01] Já:** Dobrý den.");
    Sklad::uloz(vlastni);
    Knihovna::shared().obnov();
    const auto knihovnaPred = obsahSlozky(knihovna);
    const auto projektyPred = test::prectiSoubor(Cesty::projektyJSON());
    const QStringList neznamePredtim = neznameSymboly();

    const auto prohlidka = [](QWidget& w, Schema) {
        for (const QLabel* l : w.findChildren<QLabel*>()) {
            if (l->isVisibleTo(&w)) {
                const std::optional<QString> spatne = test::nelinuxove(l->text());
                EXPECT_FALSE(spatne) << spatne.value_or(QString()).toStdString();
            }
        }
    };
    QSet<QString> soubory;
    for (const Nahled& n : nahledy(AppStav::shared())) {
        SCOPED_TRACE((n.obrazovka + QLatin1Char(' ') + n.stav).toStdString());
        const QList<Snimek> snimky = vykresli(n, slozka, prohlidka);
        ASSERT_EQ(snimky.size(), 2);
        for (const Snimek& s : snimky) {
            SCOPED_TRACE(s.soubor.toStdString());
            EXPECT_TRUE(s.chyba.isEmpty()) << s.chyba.toStdString();
            EXPECT_FALSE(soubory.contains(s.soubor)) << "two entries write the same file";
            soubory.insert(s.soubor);
            const QImage png(s.soubor);
            ASSERT_FALSE(png.isNull());
            EXPECT_GT(s.velikost.width(), 100);
            EXPECT_GT(s.velikost.height(), 50);
            EXPECT_EQ(png.size(), s.velikost * meritkoNahledu);
            const QRgb prvni = png.pixel(0, 0);
            bool vicBarev = false;
            for (int y = 0; y < png.height() && !vicBarev; y += 3) {
                for (int x = 0; x < png.width() && !vicBarev; x += 3) {
                    vicBarev = png.pixel(x, y) != prvni;
                }
            }
            EXPECT_TRUE(vicBarev) << "a single flat colour";
        }
        EXPECT_EQ(snimky[0].velikost, snimky[1].velikost);
        // A view that kept light colours in the dark scheme.
        EXPECT_GT(svetlost(snimky[0].obraz), svetlost(snimky[1].obraz) + 60);
    }
    // Every symbol a screen named is one the table draws: an unknown name
    // shows an empty box. (Other tests of the program may have asked for
    // unknown names on purpose before.)
    QStringList nezname = neznameSymboly();
    for (const QString& nazev : neznamePredtim) {
        nezname.removeAll(nazev);
    }
    EXPECT_EQ(nezname, QStringList{});
    EXPECT_EQ(Cesty::prepisy(), knihovna);
    EXPECT_EQ(obsahSlozky(knihovna), knihovnaPred);
    EXPECT_EQ(test::prectiSoubor(Cesty::projektyJSON()), projektyPred);
    ASSERT_EQ(Knihovna::shared().prepisy().size(), 1);
    EXPECT_EQ(Knihovna::shared().prepisy()[0].id, vlastni.id);
}

// The tray sheets: one 52-pixel row per state at twice the size, the glyph
// in the scheme's text colour (dark on the light sheet, light on the dark
// one), the recording's red dot and the not-ready triangle in red on both,
// and the titles beside the pictures.
TEST(Nahledy, TraySheetsShowEveryStateInTheSchemesTextColour) {
    QTemporaryDir docasna;
    const QList<Snimek> archy = vyrobNahledyIkony(docasna.path());
    ASSERT_EQ(archy.size(), 2);
    EXPECT_TRUE(archy[0].soubor.endsWith(QStringLiteral("/lista-ikona-svetla.png")));
    EXPECT_TRUE(archy[1].soubor.endsWith(QStringLiteral("/lista-ikona-tmava.png")));
    const auto radek = [](const QImage& arch, int i) { return arch.copy(0, 52 * i, 240, 52); };
    const auto ma = [](const QImage& obraz, const std::function<bool(const QColor&)>& podminka) {
        for (int y = 0; y < obraz.height(); ++y) {
            for (int x = 0; x < obraz.width(); ++x) {
                if (podminka(obraz.pixelColor(x, y))) {
                    return true;
                }
            }
        }
        return false;
    };
    const auto cervena = [](const QColor& c) {
        return c.red() > 200 && c.green() < 110 && c.blue() < 110;
    };
    for (const Snimek& s : archy) {
        SCOPED_TRACE(s.soubor.toStdString());
        EXPECT_TRUE(s.chyba.isEmpty());
        const QImage png(s.soubor);
        ASSERT_EQ(png.size(), QSize(240, 416));
        const bool tmavy = &s == &archy[1];
        const QColor pozadi = png.pixelColor(1, 1);
        EXPECT_EQ(pozadi.lightness() < 128, tmavy);
        // The idle glyph in the text colour.
        EXPECT_TRUE(ma(radek(png, 0), [tmavy](const QColor& c) {
            return tmavy ? c.lightness() > 200 : c.lightness() < 60;
        }));
        EXPECT_TRUE(ma(radek(png, 2), cervena)) << "recording";
        EXPECT_TRUE(ma(radek(png, 7), cervena)) << "not ready";
        EXPECT_FALSE(ma(radek(png, 0), cervena)) << "idle";
        // A title right of the glyph in the recording row, none when idle.
        const auto vpravo = [&](int i) { return radek(png, i).copy(80, 0, 160, 52); };
        EXPECT_TRUE(ma(vpravo(2), [&](const QColor& c) { return c != pozadi; }));
        EXPECT_FALSE(ma(vpravo(0), [&](const QColor& c) { return c != pozadi; }));
    }
}

// A window is painted under a drawn title bar, with rounded corners that
// stay transparent; the content keeps its own size below the bar.
TEST(Nahledy, AWindowGetsATitleBarAndRoundCorners) {
    QTemporaryDir docasna;
    const Nahled okno{QStringLiteral("okno"), QString(), [] {
                          auto scena = std::make_unique<Scena>();
                          auto obsah = std::make_unique<QLabel>(QStringLiteral("Obsah okna"));
                          obsah->setAutoFillBackground(true);
                          scena->pohled = std::move(obsah);
                          scena->velikost = QSize(400, 300);
                          scena->titulekOkna = [] { return QStringLiteral("Okno – Kvelo"); };
                          return scena;
                      }};
    for (const Snimek& s : vykresli(okno, docasna.path())) {
        SCOPED_TRACE(s.soubor.toStdString());
        const QImage png(s.soubor);
        ASSERT_EQ(png.width(), 800);
        const int lista = png.height() / 2 - 300;
        EXPECT_GT(lista, 20);
        EXPECT_LT(lista, 60);
        const auto alfa = [&png](int x, int y) { return png.pixelColor(x, y).alpha(); };
        for (const QPoint roh :
             {QPoint(0, 0), QPoint(png.width() - 1, 0), QPoint(0, png.height() - 1),
              QPoint(png.width() - 1, png.height() - 1)}) {
            EXPECT_EQ(alfa(roh.x(), roh.y()), 0) << roh.x() << "," << roh.y();
        }
        EXPECT_EQ(alfa(png.width() / 2, 2), 255);
        EXPECT_EQ(alfa(png.width() / 2, png.height() - 2), 255);
        // The title bar stands apart from the content's background.
        EXPECT_NE(png.pixelColor(40, lista), png.pixelColor(40, lista * 2 + 40));
    }
}

// A card sits 28 pixels inside a backdrop of the scheme's colour, its
// corners rounded off into the backdrop and its content clipped to it.
TEST(Nahledy, ACardLiesOnABackdropWithItsContentClipped) {
    QTemporaryDir docasna;
    const Nahled karta{QStringLiteral("karta"), QString(), [] {
                           auto scena = std::make_unique<Scena>();
                           auto obsah = std::make_unique<QLabel>(QStringLiteral("Obsah"));
                           obsah->setStyleSheet(QStringLiteral("background: red"));
                           scena->pohled = std::move(obsah);
                           scena->velikost = QSize(200, 100);
                           scena->karta = 12;
                           return scena;
                       }};
    const std::pair<Schema, QColor> podklady[] = {
        {Schema::svetle, QColor::fromRgbF(0.84f, 0.86f, 0.89f)},
        {Schema::tmave, QColor::fromRgbF(0.07f, 0.075f, 0.09f)}};
    const QList<Snimek> snimky = vykresli(karta, docasna.path());
    ASSERT_EQ(snimky.size(), 2);
    for (const auto& [schema, podklad] : podklady) {
        const QImage png(snimky[schema == Schema::tmave ? 1 : 0].soubor);
        SCOPED_TRACE(nazevSchematu(schema).toStdString());
        ASSERT_EQ(png.size(), QSize(256, 156) * 2);
        EXPECT_EQ(png.pixelColor(2, 2).rgb(), podklad.rgb());
        // The card's corner is the backdrop's, its middle the content's.
        EXPECT_NE(png.pixelColor(57, 57), QColor(Qt::red));
        EXPECT_EQ(png.pixelColor(256, 90), QColor(Qt::red));
    }
}

// A contact sheet's size follows from the first picture and the columns,
// a long row wraps, a short one keeps the full width; no picture, no sheet.
TEST(Nahledy, AContactSheetHasCellsOfTheFirstPicturesSize) {
    QImage obraz(200, 100, QImage::Format_ARGB32_Premultiplied);
    obraz.fill(Qt::red);
    const auto n = [&obraz](int pocet) { return QList<QImage>(pocet, obraz); };
    struct Pripad {
        QList<QList<QImage>> radky;
        int sloupcu;
        std::optional<QSize> velikost;
    };
    const Pripad pripady[] = {
        {{n(4), n(4)}, 4, QSize((100 + 24) * 4 + 24, (50 + 24) * 2 + 24)},
        {{n(8), n(8)}, 4, QSize((100 + 24) * 4 + 24, (50 + 24) * 4 + 24)},
        {{n(1)}, 4, QSize((100 + 24) * 4 + 24, 50 + 48)},
        {{{}, n(2)}, 2, QSize((100 + 24) * 2 + 24, 50 + 48)},
        {{{}, {}}, 4, std::nullopt},
    };
    for (const Pripad& p : pripady) {
        const std::optional<QImage> arch = sestavArch(p.radky, p.sloupcu, 0.5);
        ASSERT_EQ(arch.has_value(), p.velikost.has_value());
        if (arch) {
            EXPECT_EQ(arch->size(), *p.velikost);
            EXPECT_EQ(arch->pixelColor(24 + 50, 24 + 25), QColor(Qt::red));
            EXPECT_NE(arch->pixelColor(12, 12), QColor(Qt::red));
        }
    }
}

// The sample library takes back only what it made: a version that a
// transcript of the same id already had stays, the sample's own goes, and
// the transcripts folder and the project list are as before.
TEST(UkazkovaKnihovna, TakesBackOnlyWhatItMade) {
    // Transcripts other tests left would name projects that a read of the
    // library adds to the list.
    QDir(Cesty::prepisy()).removeRecursively();
    const QString id = QStringLiteral("20260105-091200");
    const QString starsi = VerzePrepisu::slozka(id) + QStringLiteral("/starsi.md");
    test::zapisSoubor(starsi, "# Starší verze\n");
    test::zapisSoubor(Cesty::projektyJSON(), "[]\n");
    const QString knihovna = Cesty::prepisy();
    {
        UkazkovaKnihovna k;
        EXPECT_NE(Cesty::prepisy(), knihovna);
        Prepis p = UkazkovaKnihovna::novy(QStringLiteral("Porada"), QStringLiteral("Web"), 0, 60);
        p.id = id;
        p = k.uloz(p);
        p.telo += QStringLiteral("\n\n**[00:00:40] Já:** Nový text.");
        k.uloz(p, VerzePrepisu::Duvod::text);
        EXPECT_EQ(VerzePrepisu::seznam(id).size(), 1);
        k.nastavProjekty({});
        EXPECT_EQ(Knihovna::shared().prepisy().size(), 1);
    }
    EXPECT_EQ(Cesty::prepisy(), knihovna);
    EXPECT_TRUE(QFile::exists(starsi));
    EXPECT_EQ(QDir(VerzePrepisu::slozka(id)).entryList(QDir::Files),
              QStringList{QStringLiteral("starsi.md")});
    EXPECT_EQ(test::prectiSoubor(Cesty::projektyJSON()), QByteArray("[]\n"));
    QDir(VerzePrepisu::slozka(id)).removeRecursively();
}

// A folder that cannot be written: each file's failure is logged and named,
// and the other scheme is still painted.
TEST(Nahledy, AFileThatCannotBeWrittenIsLoggedAndNamed) {
    zapojOvladac();
    QTemporaryDir docasna;
    const QString soubor = docasna.filePath(QStringLiteral("soubor"));
    test::zapisSoubor(soubor, "x");
    test::TestovaciLog log;
    const QList<Nahled> vse = nahledy(AppStav::shared());
    const auto hlaska = std::find_if(vse.begin(), vse.end(), [](const Nahled& n) {
        return n.obrazovka == QStringLiteral("hlasity-panel");
    });
    ASSERT_NE(hlaska, vse.end());
    const QList<Snimek> snimky = vykresli(*hlaska, soubor + QStringLiteral("/nahledy"));
    ASSERT_EQ(snimky.size(), 2);
    for (const Snimek& s : snimky) {
        EXPECT_TRUE(s.chyba.startsWith(QStringLiteral("Náhledy: zápis ") + s.soubor +
                                       QStringLiteral(" selhal: ")))
            << s.chyba.toStdString();
        EXPECT_TRUE(log.nove().contains(s.chyba));
        EXPECT_FALSE(s.obraz.isNull());
    }
    EXPECT_TRUE(snimky[1].soubor.endsWith(QStringLiteral("hlasity-panel-tmavy.png")));
}

}  // namespace
}  // namespace kvelo
