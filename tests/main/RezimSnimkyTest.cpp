#include "ProstrediAplikace.h"
#include "SpustKvelo.h"
#include "TestovaciDomov.h"
#include "TestovaciSoubory.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QSet>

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
    // The mode runs the whole application and its windows.
    test::bezHledaniUniku(p);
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

// The guide's waits alone take half a minute.
Beh snimky(const QString& slozka, const QProcessEnvironment& p = prostredi()) {
    return spustKvelo({QStringLiteral("--snimky"), slozka}, p, {}, 300'000);
}

// Every file under the folder, hidden ones too, with its contents.
QMap<QString, QByteArray> obsahSlozky(const QString& slozka) {
    QMap<QString, QByteArray> vysledek;
    QDirIterator i(slozka, QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                   QDirIterator::Subdirectories);
    while (i.hasNext()) {
        const QString cesta = i.next();
        vysledek.insert(cesta, QFileInfo(cesta).isDir() ? QByteArray() : test::prectiSoubor(cesta));
    }
    return vysledek;
}

// What the run added to the log of the support folder.
class NovyLog {
public:
    NovyLog() : od_(test::prectiSoubor(soubor()).size()) {}
    QString text() const { return QString::fromUtf8(test::prectiSoubor(soubor()).mid(od_)); }

private:
    static QString soubor() {
        return test::TestovaciDomov::aktualni().podpora() + QStringLiteral("/kvelo.log");
    }
    qsizetype od_;
};

// The tray's popover and panels in a full run over an empty library.
const QStringList stavyListy = {
    "lista-popover-prazdny",
    "lista-popover-necinny",
    "lista-popover-najeti",
    "lista-popover-nahravani",
    "lista-popover-nahravani-bez-upozorneni",
    "lista-popover-nahravani-upozorneno",
    "lista-popover-chybi-povoleni",
    "lista-popover-nepripraveno",
    "lista-popover-dotaz-schuzka",
    "lista-dotaz-schuzka-skoncila",
    "lista-dotaz-porad-nahravas",
    "lista-popover-zahodit",
    "lista-popover-zpracovani",
    "lista-popover-chyba-podrobnosti",
    "lista-popover-nahravani-nespustilo",
    "lista-popover-oznameni-vypnuta",
    "lista-popover-dokoncit-nastaveni",
    "lista-popover-model-stahuje",
    "lista-popover-model-chyba",
    "lista-nabidka",
    "lista-nabidka-bez-odpoctu",
    "lista-nabidka-upozorneno",
};

// The names of the folder's files of the tray's popover and panels.
QSet<QString> souboryListy(const QStringList& nazvy) {
    QSet<QString> vysledek;
    for (const QString& nazev : nazvy) {
        if (nazev.startsWith(QStringLiteral("lista-")) &&
            !nazev.startsWith(QStringLiteral("lista-ikona-"))) {
            vysledek.insert(nazev);
        }
    }
    return vysledek;
}

QSet<QString> ocekavaneListy(const QStringList& stavy) {
    QSet<QString> vysledek;
    for (const QString& stav : stavy) {
        vysledek.insert(stav + QStringLiteral("-svetly.png"));
        vysledek.insert(stav + QStringLiteral("-tmavy.png"));
    }
    return vysledek;
}

// What a run may change in the folders of the application, the library's,
// the support folder and the settings': nothing but the log.
QMap<QString, QByteArray> slozkyAplikace() {
    const test::TestovaciDomov& d = test::TestovaciDomov::aktualni();
    QMap<QString, QByteArray> vse;
    for (const QString& slozka :
         {d.knihovna(), d.podpora(), d.koren() + QStringLiteral("/config")}) {
        vse.insert(obsahSlozky(slozka));
    }
    vse.removeIf([](const auto& polozka) {
        return QFileInfo(polozka.key()).fileName().contains(QStringLiteral("kvelo.log"));
    });
    return vse;
}

// Run twice into the same folder over an empty library: each run ends with
// where the files went, writes the tray sheets at twice 120 by 208 with
// alpha, the popover and its panels in every state and the AI panel in its
// three situations 1200 pixels wide, every screen in light and dark, logs
// the popover's count, and leaves the library, the support folder and the
// settings as it found them, so that the second run paints the same
// pictures again (the popover's over the same empty library) and a later
// start is still a first one.
TEST(RezimSnimky, KazdaObrazovkaSvetleATmaveStejneVKazdemBehu) {
    const QString slozka =
        test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("snimky")) + "/vystup/nahledy";
    const QString knihovna = test::TestovaciDomov::aktualni().knihovna();
    QDir(knihovna).removeRecursively();
    QDir().mkpath(knihovna);
    const QMap<QString, QByteArray> pred = slozkyAplikace();
    const NovyLog logPrvniho;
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

    EXPECT_EQ(souboryListy(poPrvnim.keys()), ocekavaneListy(stavyListy));
    EXPECT_TRUE(
        logPrvniho.text().contains(QStringLiteral("NahledyLista: 44 náhledů v ") + slozka + u'\n'))
        << logPrvniho.text().toStdString();
    const QMap<QString, QByteArray> po = slozkyAplikace();
    EXPECT_EQ(QStringList(po.keys()), QStringList(pred.keys()));
    EXPECT_EQ(po, pred);
    // Six files of the AI panel, 600 wide at twice the density.
    QStringList ai;
    for (const QString& nazev : poPrvnim.keys()) {
        if (nazev.startsWith(QStringLiteral("pripojit-ai-"))) {
            ai.append(nazev);
            EXPECT_EQ(obrazy[nazev].width(), 1200) << nazev.toStdString();
        }
    }
    EXPECT_EQ(ai, QStringList({"pripojit-ai-bezny-svetly.png", "pripojit-ai-bezny-tmavy.png",
                               "pripojit-ai-postup-svetly.png", "pripojit-ai-postup-tmavy.png",
                               "pripojit-ai-prazdne-svetly.png", "pripojit-ai-prazdne-tmavy.png"}));

    for (const QString& schema : {QStringLiteral("svetla"), QStringLiteral("tmava")}) {
        const QImage arch = obrazy.value(QStringLiteral("lista-ikona-") + schema + ".png");
        EXPECT_EQ(arch.size(), QSize(240, 416)) << schema.toStdString();
        EXPECT_TRUE(arch.hasAlphaChannel());
    }
    const QStringList obrazovky = {"povoleni-po-aktualizaci",
                                   "povoleni-zakazano",
                                   "povoleni-hotovo",
                                   "povoleni-bez-oznameni",
                                   "hlaska-bez-oznameni",
                                   "hlaseni-prazdne",
                                   "hlaseni-vyplnene",
                                   "hlaseni-odeslano",
                                   "model-stavy",
                                   "spousteni-skryta",
                                   "spousteni-jiny-program",
                                   "detail-dva-mluvci",
                                   "detail-hledani",
                                   "detail-uzky",
                                   "detail-hodina"};
    for (const QString& obrazovka : obrazovky) {
        for (const QString& schema : {QStringLiteral("svetly"), QStringLiteral("tmavy")}) {
            const QString nazev = obrazovka + u'-' + schema + ".png";
            SCOPED_TRACE(nazev.toStdString());
            ASSERT_TRUE(obrazy.contains(nazev));
            EXPECT_GT(obrazy[nazev].width(), 600);
        }
    }
    // The about box, narrower.
    for (const QString& schema : {QStringLiteral("svetly"), QStringLiteral("tmavy")}) {
        EXPECT_TRUE(obrazy.contains("o-aplikaci-" + schema + ".png")) << schema.toStdString();
    }
    // The guide's window in 39 scenes, and its eight steps on a sheet: light
    // above dark, four to a row, at half size.
    const QStringList kroky{"1-vitej",       "2-mikrofon", "3-zvuk-ostatnich",   "4-pravidla",
                            "5-pojmenovani", "6-projekty", "7-zkusebni-schuzka", "8-hotovo"};
    QStringList pruvodce;
    for (const QString& nazev : poPrvnim.keys()) {
        if (nazev.startsWith(QStringLiteral("pruvodce-")) && nazev.endsWith("-svetly.png")) {
            pruvodce.append(nazev);
        }
    }
    EXPECT_EQ(pruvodce.size(), 39);
    for (const QString& krok : kroky) {
        EXPECT_TRUE(pruvodce.contains("pruvodce-" + krok + "-svetly.png")) << krok.toStdString();
    }
    const QSize okno = obrazy.value("pruvodce-1-vitej-svetly.png").size() / 2;
    EXPECT_EQ(obrazy.value(QStringLiteral("pruvodce-prehled.png")).size(),
              QSize((okno.width() + 24) * 4 + 24, (okno.height() + 24) * 4 + 24));

    // Every screen comes in both schemes, the library's search in the light
    // one only, and nothing else is written.
    EXPECT_TRUE(poPrvnim.contains(QStringLiteral("knihovna-hledani-svetly.png")));
    EXPECT_FALSE(poPrvnim.contains(QStringLiteral("knihovna-hledani-tmavy.png")));
    for (const QString& nazev : poPrvnim.keys()) {
        if (nazev == QStringLiteral("pruvodce-prehled.png") ||
            nazev == QStringLiteral("knihovna-hledani-svetly.png")) {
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

    const NovyLog logDruheho;
    const Beh druhy = snimky(slozka);
    ASSERT_EQ(druhy.kod, 0) << druhy.err.toStdString();
    // The library is empty again, so the popover is painted empty again;
    // everything is painted again alike.
    EXPECT_TRUE(logDruheho.text().contains(QStringLiteral("NahledyLista: 44 náhledů v ")))
        << logDruheho.text().toStdString();
    EXPECT_EQ(slozkyAplikace(), pred);
    const QMap<QString, QDateTime> poDruhem = soubory(slozka);
    EXPECT_EQ(poDruhem.keys(), poPrvnim.keys());
    for (const QString& nazev : poDruhem.keys()) {
        SCOPED_TRACE(nazev.toStdString());
        EXPECT_GT(poDruhem[nazev], poPrvnim[nazev]);
        if (!nazev.startsWith(QStringLiteral("lista-popover-"))) {
            EXPECT_EQ(QImage(slozka + u'/' + nazev), obrazy[nazev]);
        }
    }
}

// A library that is the default transcripts folder gets no sample: the run
// says why, leaves the library's own transcript alone, draws no hovered row
// for a library of one, and paints the rest.
TEST(RezimSnimky, DoSkutecneKnihovnyUkazkyNezaklada) {
    const QString knihovna = test::TestovaciDomov::aktualni().domov() + "/Documents/Kvelo";
    test::zapisSoubor(knihovna + "/Vlastní/Porada.md",
                      "---\nid: 20251220-090000\nnazev: Porada\ndatum: 2025-12-20T09:00:00\n"
                      "zdroj: mac\n---\n\n**[00:00:01] Já:** Dobrý den.\n");
    const auto pred = obsahSlozky(knihovna);
    QProcessEnvironment p = prostredi();
    p.insert(QStringLiteral("KVELO_KNIHOVNA"), knihovna);
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("skutecna"));
    const NovyLog log;
    const Beh beh = snimky(slozka, p);
    ASSERT_EQ(beh.kod, 0) << beh.err.toStdString();
    EXPECT_TRUE(log.text().contains(QStringLiteral(
        "NahledyLista: KVELO_KNIHOVNA ukazuje na skutečnou knihovnu — ukázková data nezakládám")))
        << log.text().toStdString();
    EXPECT_TRUE(log.text().contains(QStringLiteral("NahledyLista: 40 náhledů v ") + slozka))
        << log.text().toStdString();
    QStringList stavy = stavyListy;
    stavy.removeAll(QStringLiteral("lista-popover-prazdny"));
    stavy.removeAll(QStringLiteral("lista-popover-najeti"));
    EXPECT_EQ(souboryListy(QDir(slozka).entryList({QStringLiteral("*.png")})),
              ocekavaneListy(stavy));
    EXPECT_EQ(obsahSlozky(knihovna), pred);
}

}  // namespace
}  // namespace kvelo
