
#include "app/SeznamZpracovani.h"
#include "app/ZverejnenyStav.h"
#include "app/knihovna/KNAkce.h"
#include "app/popover/LiTextyZpracovani.h"
#include "core/Cesty.h"
#include "core/ChyboveHlasky.h"
#include "core/DomenaNastaveni.h"
#include "core/KliceNastaveni.h"
#include "koren/AppStav.h"
#include "koren/Ovladace.h"
#include "koren/ZapojOvladac.h"
#include "library/KNPrehravac.h"
#include "processing/Zpracovani.h"
#include "store/Knihovna.h"
#include "store/Projekty.h"
#include "store/Sklad.h"
#include "store/SkladChyba.h"
#include "ui/PodrobnostiChyby.h"
#include "ui/library/KNCteni.h"
#include "ui/library/KNDetailSloupec.h"
#include "ui/library/KNDvaHlasy.h"
#include "ui/library/KNHlavicka.h"
#include "ui/library/KNKnihovnaView.h"
#include "ui/library/KNListaSmazani.h"
#include "ui/library/KNMeta.h"
#include "ui/library/KNMezernik.h"
#include "ui/library/KNNastrojeDetailu.h"
#include "ui/library/KNPaleta.h"
#include "ui/library/KNPostranniPanel.h"
#include "ui/library/KNPrazdnaKnihovna.h"
#include "ui/library/KNProjektFormular.h"
#include "ui/library/KNRozlozeni.h"
#include "ui/library/KNSeznam.h"
#include "ui/library/KNSeznamZpracovani.h"
#include "ui/library/KNTexty.h"
#include "ui/library/KNVzhled.h"
#include "ui/library/KnihovnaOkno.h"
#include "ui/spolecne/LiTlacitko.h"
#include "ui/spolecne/Symboly.h"
#include "ui/spolecne/UmisteniOkna.h"

#include "../ZacatekKresby.h"
#include "Cekani.h"
#include "KnihovnaNaDisku.h"
#include "SkladNaDisku.h"
#include "SoukromyZvukovyServer.h"
#include "TestovaciHodiny.h"
#include "TestovaciLog.h"
#include "TestovaciProgram.h"
#include "TestovaciSoubory.h"
#include "VzhledOvladacu.h"
#include "ZaznamOken.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QUuid>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace kvelo {
namespace {

using test::u;

QString nbsp(const char* text) {
    return u(text).replace(QChar(0x00B7), QChar(0x00A0));
}

class KnihovnaOknoTest : public test::KnihovnaNaDisku {
protected:
    static QList<Prepis> ulozene(const QStringList& nazvy, const QString& projekt = QString(),
                                 double delka = 1800) {
        QList<Prepis> vysledek;
        for (const QString& n : nazvy) {
            Prepis p = novy(n, projekt);
            p.delka = delka;
            vysledek.append(Sklad::uloz(p));
        }
        kn().obnov();
        return vysledek;
    }

    static void pridejProjekt(const QString& nazev) {
        Projekt p;
        p.nazev = nazev;
        p.barva = Projekty::paleta().first();
        bool hotovo = false;
        kn().pridejProjekt(p, [&hotovo] { hotovo = true; });
        ASSERT_TRUE(test::dockejSUdalostmi([&hotovo] { return hotovo; }));
    }

    // A view of the shared state and library, shown, with nothing failed.
    std::unique_ptr<KNKnihovnaView> view(KNNepovedene::Nacteni nepovedene = [] {
        return QList<Seance>();
    }) {
        auto v = std::make_unique<KNKnihovnaView>(model(), KNAplikace{}, std::move(nepovedene));
        v->resize(1100, 700);
        v->show();
        return v;
    }

    static Seance seance(const QString& id, StavSeance stav) {
        Seance s;
        s.id = id;
        s.zacatek = QDateTime(QDate(2026, 1, 5), QTime(8, 0)).toUTC();
        s.konec = s.zacatek.addSecs(600);
        s.zdroj = QStringLiteral("mac");
        s.stav = stav;
        if (stav == StavSeance::chyba) {
            s.chyba = QStringLiteral("whisper-cli skončil s\u00A0chybou");
        }
        return s;
    }

    // 20 s of a tone as the transcript's recording.
    static void pridejZvuk(const Prepis& p) {
        QDir().mkpath(QFileInfo(p.audioURL()).absolutePath());
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                      QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("sine=frequency=440:duration=20"), QStringLiteral("-c:a"),
                      QStringLiteral("aac"), QStringLiteral("-y"), p.audioURL()});
        ASSERT_TRUE(ffmpeg.waitForFinished(60000));
        ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
        kn().obnov();
    }

    static QSet<QString> ids(const QList<Prepis>& prepisy) {
        QSet<QString> vysledek;
        for (const Prepis& p : prepisy) {
            vysledek.insert(p.id);
        }
        return vysledek;
    }
};

TEST_F(KnihovnaOknoTest, TheTitleFollowsTheSectionAndTheSubtitleCounts) {
    ulozene({u("Porada"), u("Schůzka"), u("Hovor")});
    auto v = view();
    KnihovnaOkno okno(v.release());
    okno.show();
    KNKnihovnaView* obsah = okno.obsah();
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return obsah->hledani().viditelne().size() == 3; }));
    EXPECT_EQ(okno.windowTitle(), u("Všechny přepisy – ") + nbsp("3·přepisy") + u(" – Kvelo"));
    EXPECT_EQ(obsah->seznam()->hlavicka()->text(), nbsp("3·přepisy"));

    const QList<Seance> tri = {seance(QStringLiteral("20260105-080000"), StavSeance::ceka),
                               seance(QStringLiteral("20260105-080001"), StavSeance::ceka),
                               seance(QStringLiteral("20260105-080002"), StavSeance::zpracovava)};
    obsah->nastavAktivni(tri);
    test::stavOkna().nastavSekci(KNSekce::zpracovava());
    EXPECT_EQ(okno.windowTitle(), u("Zpracování – ") + nbsp("3·nahrávky") + u(" – Kvelo"));
    EXPECT_EQ(obsah->seznam()->obsah(), obsah->seznam()->zpracovani());

    // A transcript saved meanwhile shows once the emptied list reloads the
    // library.
    Sklad::uloz(novy(u("Nový přepis")));
    obsah->nastavAktivni({});
    EXPECT_EQ(test::stavOkna().sekce(), KNSekce::vsechny());
    ASSERT_TRUE(test::dockejSUdalostmi([] { return kn().prepisy().size() == 4; }));
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return obsah->hledani().viditelne().size() == 4; }));
    EXPECT_EQ(okno.windowTitle(), u("Všechny přepisy – ") + nbsp("4·přepisy") + u(" – Kvelo"));

    // Nothing chosen, and a project.
    test::stavOkna().nastavSekci(std::nullopt);
    EXPECT_TRUE(okno.windowTitle().startsWith(u("Přepisy – ")));
    EXPECT_EQ(knTitulek(KNSekce::proProjekt(u("Web"))), u("Web"));
    EXPECT_EQ(knTitulek(KNSekce::nezarazene()), u("Nezařazeno"));
    EXPECT_EQ(knPodtitulek(KNSekce::zpracovava(), 5, 0), nbsp("5·nahrávek"));
    EXPECT_EQ(knPodtitulek(KNSekce::tyden(), 0, 1), nbsp("1·přepis"));
}

// The guide's test recording has one name in the popover and in the
// library's processing list.
TEST_F(KnihovnaOknoTest, TheTestRecordingIsNamedAsInThePopover) {
    auto v = view();
    Seance zkusebni = seance(QStringLiteral("20260105-080000"), StavSeance::ceka);
    zkusebni.zkusebni = true;
    v->nastavAktivni({zkusebni});
    test::stavOkna().nastavSekci(KNSekce::zpracovava());
    QStringList texty;
    for (const QLabel* l : v->seznam()->zpracovani()->findChildren<QLabel*>()) {
        texty << l->text();
    }
    EXPECT_TRUE(texty.contains(LiTextyZpracovani::titulek(zkusebni)))
        << texty.join('|').toStdString();
    EXPECT_FALSE(texty.contains(u("Nahrávka")));
}

// A waiting recording says in the processing list what it says in the
// popover: what it waits for, the model or its turn.
TEST_F(KnihovnaOknoTest, AWaitingRecordingSaysWhatItWaitsForAsInThePopover) {
    auto v = view();
    Seance naModel = seance(QStringLiteral("20260105-080000"), StavSeance::ceka);
    naModel.krok = Zpracovani::krokCekaNaModel;
    const Seance naRadu = seance(QStringLiteral("20260105-080001"), StavSeance::ceka);
    v->nastavAktivni({naModel, naRadu});
    test::stavOkna().nastavSekci(KNSekce::zpracovava());
    QStringList texty;
    for (const QLabel* l : v->seznam()->zpracovani()->findChildren<QLabel*>()) {
        texty << l->text();
    }
    for (const Seance& s : {naModel, naRadu}) {
        const QString vPopoveru = LiTextyZpracovani::krok(s, false);
        SCOPED_TRACE(vPopoveru.toStdString());
        EXPECT_EQ(texty.count(vPopoveru), 1) << texty.join('|').toStdString();
    }
}

TEST_F(KnihovnaOknoTest, SwitchingSectionsKeepsOnlyTheSelectionStillListed) {
    const QList<Prepis> web = ulozene({u("Web 1")}, u("Web"));
    const QList<Prepis> ostatni = ulozene({u("Jiný")});
    auto v = view();
    test::stavOkna().nastavVyber(ids(web + ostatni));
    test::stavOkna().nastavSekci(KNSekce::proProjekt(u("Web")));
    EXPECT_EQ(test::stavOkna().vyber(), ids(web));
    test::stavOkna().nastavSekci(KNSekce::zpracovava());
    EXPECT_TRUE(test::stavOkna().vyber().isEmpty());
}

TEST_F(KnihovnaOknoTest, TheSidebarExplainsProjectsAndShowsPinnedOnes) {
    auto v = view();
    KNPostranniPanel* panel = v->panel();
    EXPECT_TRUE(panel->texty().contains(KNTexty::projektyPrazdne));
    EXPECT_FALSE(panel->texty().contains(u("Připnuté")));

    pridejProjekt(u("Porada"));
    EXPECT_FALSE(panel->texty().contains(KNTexty::projektyPrazdne));
    EXPECT_FALSE(panel->texty().contains(u("Připnuté")));
    const auto projekt = kn().projekt(u("Porada"));
    ASSERT_TRUE(projekt);
    std::unique_ptr<QMenu> menu(panel->menuProjektu(*projekt));
    QAction* pripnout = nullptr;
    for (QAction* a : menu->actions()) {
        if (a->text() == u("Připnout nahoru")) {
            pripnout = a;
        }
    }
    ASSERT_NE(pripnout, nullptr);
    pripnout->trigger();
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return panel->texty().contains(u("Připnuté")); }));
    const QStringList texty = panel->texty();
    EXPECT_EQ(texty.indexOf(u("Porada")), texty.indexOf(u("Připnuté")) + 1)
        << texty.join('|').toStdString();

    // Choosing a row chooses the section; the processing row comes with
    // the first recording.
    panel->setCurrentIndex(panel->radek(KNSekce::proProjekt(u("Porada"))));
    EXPECT_EQ(test::stavOkna().sekce(), KNSekce::proProjekt(u("Porada")));
    EXPECT_FALSE(panel->radek(KNSekce::zpracovava()).isValid());
    v->nastavAktivni({seance(QStringLiteral("20260105-090000"), StavSeance::ceka)});
    EXPECT_TRUE(panel->radek(KNSekce::zpracovava()).isValid());
}

// The sidebar is as wide as its longest project name, up to its limit; a
// name cut at the limit shows whole in its tooltip.
TEST_F(KnihovnaOknoTest, TheSidebarFitsProjectNamesAndShowsACutOneInItsTooltip) {
    const QString stredni = u("Rekonstrukce kuchyně a\u00A0koupelny");
    const QString dlouhy = u("Rekonstrukce kuchyně, koupelny a\u00A0dvou pokojů v\u00A0podkroví");
    auto v = view();
    KNPostranniPanel* panel = v->panel();
    const auto sirkaTextu = [&](const QString& text) {
        return QFontMetrics(LiPismo::na(panel->font(), KNPismo::text)).horizontalAdvance(text);
    };
    pridejProjekt(stredni);
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return panel->texty().contains(stredni); }));
    QApplication::processEvents();
    EXPECT_GT(panel->sirkaNazvu(), sirkaTextu(stredni));
    EXPECT_LE(panel->sirkaNazvu(), KNMiry::panelNejvice);
    EXPECT_GE(panel->width(), panel->sirkaNazvu());

    pridejProjekt(dlouhy);
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return panel->texty().contains(dlouhy); }));
    QApplication::processEvents();
    EXPECT_EQ(panel->width(), KNMiry::panelNejvice);
    const QModelIndex radek = panel->radek(KNSekce::proProjekt(dlouhy));
    ASSERT_TRUE(radek.isValid());
    const QPoint bod = panel->visualRect(radek).center();
    QHelpEvent napoveda(QEvent::ToolTip, bod, panel->viewport()->mapToGlobal(bod));
    QApplication::sendEvent(panel->viewport(), &napoveda);
    EXPECT_EQ(QToolTip::text(), dlouhy);
    QToolTip::hideText();
}

TEST_F(KnihovnaOknoTest, TheSidebarBadgesCountTheSectionsAndProjects) {
    const test::TestovaciHodiny hodiny(QDateTime(QDate(2026, 11, 18), QTime(0, 30)));
    pridejProjekt(u("Porada"));
    pridejProjekt(u("Web"));
    // Days back from today; the week's section takes today and the six
    // days before it, and a date in the future.
    const struct {
        const char* projekt;
        int dnyZpet;
    } prepisy[] = {{"Porada", 0}, {"Porada", 6}, {"Porada", 7}, {"", 1}, {"Web", -2}};
    for (const auto& z : prepisy) {
        Prepis p = novy(u("Hovor"), u(z.projekt));
        p.datum = QDateTime(QDate(2026, 11, 18).addDays(-z.dnyZpet), QTime(23, 45));
        Sklad::uloz(p);
    }
    kn().obnov();
    auto v = view();
    const auto odznak = [&v](const KNSekce& sekce) {
        return v->panel()->radek(sekce).data(KNPostranniPanel::RolePocet).toInt();
    };
    EXPECT_EQ(odznak(KNSekce::vsechny()), 5);
    EXPECT_EQ(odznak(KNSekce::nezarazene()), 1);
    EXPECT_EQ(odznak(KNSekce::tyden()), 4);
    EXPECT_EQ(odznak(KNSekce::proProjekt(u("Porada"))), 3);
    EXPECT_EQ(odznak(KNSekce::proProjekt(u("Web"))), 1);
}

// "Všechny" and "Nezařazeno" are told apart by their symbols too: each
// row's symbol draws a picture of its own.
TEST_F(KnihovnaOknoTest, AllAndUnassignedHaveSymbolsOfTheirOwn) {
    auto v = view();
    const auto obraz = [&v](const KNSekce& sekce) {
        return symbol(v->panel()->radek(sekce).data(KNPostranniPanel::RoleIkona).toString())
            .pixmap(QSize(16, 16), 2)
            .toImage();
    };
    const QImage vsechny = obraz(KNSekce::vsechny());
    ASSERT_FALSE(vsechny.isNull());
    EXPECT_NE(vsechny, obraz(KNSekce::nezarazene()));
}

// The rows keep their shaped texts between frames: after a narrower column,
// a rename, or a day that passes, the list shows what a new list shows.
TEST_F(KnihovnaOknoTest, TheListPaintsWhatItListsAfterChanges) {
    test::TestovaciHodiny hodiny(QDateTime(QDate(2026, 11, 18), QTime(16, 0)));
    Prepis p =
        novy(u("Porada o rozpočtu na příští čtvrtletí s dodavatelem a celým týmem"), u("Web"));
    p.popis = u("Rozpočet na příští čtvrtletí a plán vydání, který se probere s celým týmem.");
    p.datum = QDateTime(QDate(2026, 11, 18), QTime(9, 5));
    const Prepis ulozeny = Sklad::uloz(p);
    ulozene({u("Hovor")});
    auto v = view();
    const auto obraz = [](KNKnihovnaView& view) {
        QListView* seznam = view.seznam()->seznam();
        seznam->doItemsLayout();
        return seznam->viewport()->grab().toImage();
    };
    const auto jakoNovy = [&] {
        auto novy = view();
        novy->seznam()->setFixedWidth(v->seznam()->width());
        QApplication::processEvents();
        return obraz(*novy);
    };
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return v->hledani().viditelne().size() == 2; }));
    const QImage pred = obraz(*v);
    EXPECT_EQ(pred, jakoNovy());

    v->seznam()->setFixedWidth(260);
    QApplication::processEvents();
    const QImage uzsi = obraz(*v);
    EXPECT_NE(uzsi.copy(0, 0, 260, 200), pred.copy(0, 0, 260, 200));
    EXPECT_EQ(uzsi, jakoNovy());

    bool hotovo = false;
    kn().prejmenuj(ulozeny, u("Krátká porada"), [&hotovo](const auto&) { hotovo = true; });
    ASSERT_TRUE(test::dockejSUdalostmi([&] {
        const auto& viditelne = v->hledani().viditelne();
        return hotovo && std::any_of(viditelne.cbegin(), viditelne.cend(), [](const Prepis& radek) {
                   return radek.nazev == u("Krátká porada");
               });
    }));
    EXPECT_EQ(obraz(*v), jakoNovy());

    // The day groups follow the search the window's reload asks for once the
    // day changed, though the library itself stays as it was; the rows'
    // dates follow the next frame.
    bool prehledano = false;
    QObject::connect(&v->hledani(), &KNHledani::viditelneChanged,
                     [&prehledano] { prehledano = true; });
    v->hledani().hledejPoZmeneDne();
    QApplication::processEvents();
    EXPECT_FALSE(prehledano) << "the same day searches nothing again";
    hodiny.posun(24 * 3600);
    v->hledani().hledejPoZmeneDne();
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return prehledano; }));
    EXPECT_EQ(obraz(*v), jakoNovy());
}

TEST_F(KnihovnaOknoTest, FilesDroppedOnAProjectAreImportedIntoIt) {
    pridejProjekt(u("Porada"));
    // Imports reach the processing queue through its owner, as the
    // application connects the library.
    // A model of its own: the shared one outlives the test, and would keep
    // pointing at this test's state.
    ZverejnenyStav stavAplikace;
    KNAplikace aplikace;
    zapojOvladac();
    SeznamZpracovani& zpracovani = AppStav::shared().ovladace().zpracovani;
    aplikace.importuj = [&zpracovani](const QString& soubor, const std::optional<QString>& projekt,
                                      QString& chyba) {
        return zpracovani.importuj(soubor, projekt, chyba);
    };
    KnihovnaModel modelAplikace(test::stavOkna(), kn());
    modelAplikace.napojNaAplikaci(stavAplikace, aplikace);
    auto v = std::make_unique<KNKnihovnaView>(modelAplikace, KNAplikace{},
                                              [] { return QList<Seance>(); });
    v->resize(1100, 700);
    v->show();
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("pretazene"));
    const QString mp3 = slozka + QStringLiteral("/hovor.mp3");
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("sine=frequency=440:duration=2"), QStringLiteral("-y"), mp3});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
    const QString pdf = slozka + QStringLiteral("/navod.pdf");
    test::zapisSoubor(pdf, "%PDF-1.4\n");

    KNPostranniPanel* panel = v->panel();
    const QModelIndex porada = panel->radek(KNSekce::proProjekt(u("Porada")));
    ASSERT_TRUE(porada.isValid());
    QMimeData jenPdf;
    jenPdf.setUrls({QUrl::fromLocalFile(pdf)});
    {
        const test::TestovaciLog log;
        EXPECT_FALSE(panel->prijmi(porada, &jenPdf));
        EXPECT_FALSE(panel->prijmi(panel->radek(KNSekce::vsechny()), &jenPdf));
        EXPECT_FALSE(log.nove().contains(QStringLiteral("Import z UI")));
    }
    QMimeData oba;
    oba.setUrls({QUrl::fromLocalFile(mp3), QUrl::fromLocalFile(pdf)});
    const test::TestovaciLog log;
    EXPECT_TRUE(panel->prijmi(porada, &oba));
    auto doPorady = [] {
        int n = 0;
        for (const Seance& s : Seance::vsechny()) {
            n += s.vynutitProjekt == u("Porada") ? 1 : 0;
        }
        return n;
    };
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return doPorady() == 1; }));
    EXPECT_TRUE(log.nove().contains(u("Import z UI: [1 souborů do zvoleného projektu]")))
        << log.nove().toStdString();
    EXPECT_EQ(doPorady(), 1);
    // The list column takes recordings only, and refuses the rest.
    EXPECT_FALSE(v->seznam()->prijmi(&jenPdf));
}

TEST_F(KnihovnaOknoTest, DeletingAsksThenOffersUndoForEightSeconds) {
    test::TestovaciHodiny hodiny;
    const QList<Prepis> tri = ulozene({u("A"), u("B"), u("C")});
    auto v = view();
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return v->hledani().viditelne().size() == 3; }));
    test::stavOkna().nastavVyber(ids(tri));
    EXPECT_EQ(v->seznam()->seznam()->selectionModel()->selectedIndexes().size(), 3);

    dialogy.odpoved = std::nullopt;
    v->seznam()->smazVybrane(false);
    ASSERT_EQ(dialogy.otazky.size(), 1);
    EXPECT_EQ(dialogy.otazky[0].titulek, u("Smazat ") + nbsp("3·přepisy?"));
    EXPECT_EQ(dialogy.otazky[0].zprava, u("Přepisy i\u00A0nahrávky se přesunou do Koše."));
    EXPECT_FALSE(test::stavOkna().posledniSmazani());

    dialogy.odpoved = 0;
    v->seznam()->smazVybrane(false);
    KNListaSmazani* lista = v->seznam()->listaSmazani();
    ASSERT_TRUE(
        test::dockejSUdalostmi([&] { return test::stavOkna().posledniSmazani().has_value(); }));
    EXPECT_TRUE(lista->isVisible());
    EXPECT_EQ(lista->popis(), nbsp("3·přepisy v·Koši"));
    for (const Prepis& p : tri) {
        EXPECT_FALSE(QFile::exists(p.url));
    }
    lista->vratit()->click();
    ASSERT_TRUE(test::dockejSUdalostmi([&] {
        return std::all_of(tri.cbegin(), tri.cend(),
                           [](const Prepis& p) { return QFile::exists(p.url); });
    }));
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return !test::stavOkna().posledniSmazani(); }));
    EXPECT_FALSE(lista->isVisible());

    // Shift+Delete deletes without asking; the bar leaves after 8 s.
    kn().obnov();
    test::stavOkna().nastavVyber(ids(tri));
    v->seznam()->smazVybrane(true);
    EXPECT_EQ(dialogy.otazky.size(), 2);
    ASSERT_TRUE(
        test::dockejSUdalostmi([&] { return test::stavOkna().posledniSmazani().has_value(); }));
    hodiny.posun(7.5);
    QTest::qWait(100);
    EXPECT_TRUE(test::stavOkna().posledniSmazani());
    hodiny.posun(0.6);
    EXPECT_TRUE(test::dockejSUdalostmi([&] { return !test::stavOkna().posledniSmazani(); }));
    EXPECT_FALSE(lista->isVisible());
}

// The bar shows a short title whole in a list column of its usual width,
// and a description that does not fit shortened in the middle, on one line:
// in an open window, and in a window opened while the last deletion can
// still be undone.
TEST_F(KnihovnaOknoTest, TheUndoBarShortensOnlyADescriptionThatDoesNotFit) {
    const struct {
        const char* nazev;
        QString popis;
        bool cely;
    } pripady[] = {
        {"one word", u("„Porada“ je v Koši"), true},
        {"two words", u("„Porada týmu“ je v Koši"), true},
        {"several", nbsp("3·přepisy v Koši"), true},
        {"long title",
         u("„") + QString(u("Velmi dlouhá porada o rozpočtu ")).repeated(12) +
             u("“ je v\u00A0Koši"),
         false},
    };
    for (const bool oknoOtevrene : {true, false}) {
        for (const auto& pripad : pripady) {
            SCOPED_TRACE(std::string(pripad.nazev) + (oknoOtevrene ? ", open" : ", opening"));
            std::unique_ptr<KNKnihovnaView> v = oknoOtevrene ? view() : nullptr;
            test::stavOkna().nastavPosledniSmazani(
                KNSmazani{QUuid::createUuid(), pripad.popis, {}});
            if (!v) {
                v = view();
            }
            KNListaSmazani* lista = v->seznam()->listaSmazani();
            ASSERT_TRUE(test::dockejSUdalostmi([&] { return lista->isVisible(); }));
            QApplication::processEvents();
            QString ukazany;
            for (const QLabel* popisek : lista->findChildren<QLabel*>()) {
                ukazany += popisek->text();
            }
            if (pripad.cely) {
                EXPECT_EQ(ukazany, pripad.popis);
            } else {
                EXPECT_TRUE(ukazany.startsWith(u("„Velmi"))) << ukazany.toStdString();
                EXPECT_TRUE(ukazany.endsWith(u("je v\u00A0Koši"))) << ukazany.toStdString();
                EXPECT_TRUE(ukazany.contains(QChar(0x2026)));
                EXPECT_LE(lista->fontMetrics().horizontalAdvance(ukazany), lista->width());
            }
            test::stavOkna().nastavPosledniSmazani(std::nullopt);
        }
    }
}

// A window opened on a transcript (from the popover, or again after it was
// closed) shows its row selected with its first list.
TEST_F(KnihovnaOknoTest, AWindowOpenedOnATranscriptShowsItsRowSelected) {
    const QList<Prepis> dva = ulozene({u("A"), u("B")});
    test::stavOkna().vyber(dva[1].id, kn());
    auto v = std::make_unique<KNKnihovnaView>(model());
    const QModelIndexList vybrane = v->seznam()->seznam()->selectionModel()->selectedIndexes();
    ASSERT_EQ(vybrane.size(), 1);
    EXPECT_EQ(vybrane[0].data().toString(), u("B"));
}

// A window opened on the newest transcript shows the list from its top:
// the first day's heading above the selected row, nothing scrolled away.
TEST_F(KnihovnaOknoTest, AWindowOpenedOnTheFirstRowShowsTheListFromItsTop) {
    QString nejnovejsi;
    for (int i = 0; i < 14; ++i) {
        Prepis p = novy(u("Porada ") + QString::number(i));
        p.datum = p.datum.addDays(i);
        p.popis = u("Co se probralo a co zbývá udělat.");
        nejnovejsi = Sklad::uloz(p).id;
    }
    kn().obnov();
    test::stavOkna().vyber(nejnovejsi, kn());
    KnihovnaOkno okno(new KNKnihovnaView(model()));
    okno.show();
    QListView* seznam = okno.obsah()->seznam()->seznam();
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return seznam->verticalScrollBar()->maximum() > 0; }));
    EXPECT_EQ(seznam->verticalScrollBar()->value(), 0);
}

// Every control the window shows draws in the shared look: the scroll
// bars thin and without arrows, and the search field's text as far from
// its edge as in any field.
TEST_F(KnihovnaOknoTest, TheWindowsControlsDrawInTheSharedLook) {
    QStringList odstavce;
    for (int i = 0; i < 40; ++i) {
        odstavce << u("**[00:00:%1] Já:** Odstavec, který se opakuje.").arg(i, 2, 10, QChar('0'));
    }
    QString posledni;
    for (int i = 0; i < 14; ++i) {
        Prepis p = novy(u("Porada ") + QString::number(i));
        p.telo = odstavce.join(u("\n\n"));
        posledni = Sklad::uloz(p).id;
    }
    kn().obnov();
    KnihovnaOkno okno(new KNKnihovnaView(model()));
    // At its least size the list and the reading both scroll.
    okno.resize(KNMiry::nejmensiOkno);
    okno.show();
    ASSERT_NE(otevri(*okno.obsah(), posledni), nullptr);
    QApplication::processEvents();

    int posuvniku = 0;
    for (const QWidget* w : okno.obsah()->findChildren<QWidget*>()) {
        if (!w->isVisible()) {
            continue;
        }
        const std::string jmeno =
            std::string(w->metaObject()->className()) + " " + w->accessibleName().toStdString();
        if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
            qobject_cast<const QAbstractSlider*>(w) ||
            qobject_cast<const QAbstractScrollArea*>(w)) {
            EXPECT_TRUE(test::veSdilenemVzhledu(*w)) << jmeno;
        }
        if (const auto* lista = qobject_cast<const QScrollBar*>(w)) {
            ++posuvniku;
            const std::optional<QString> vada = test::vadaPosuvniku(*lista);
            EXPECT_FALSE(vada) << jmeno << ": " << vada.value_or(QString()).toStdString();
        }
    }
    // The list's and the reading's.
    EXPECT_GE(posuvniku, 2);

    QLineEdit* hledani = okno.obsah()->seznam()->hledaciPole();
    hledani->setText(u("W"));
    hledani->setCursorPosition(0);
    // The text cursor stands where the text starts.
    const QRect kurzor = hledani->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_GE(kurzor.center().x(), LiMiryOvladacu::okrajPole);
}

TEST_F(KnihovnaOknoTest, TheProcessingListDiscardsOnlyAFailedRecordingNotRecordedNow) {
    KNSeznamZpracovani seznam{model(), KNAplikace{}};
    seznam.nastav({}, std::nullopt);
    EXPECT_TRUE(seznam.texty().contains(u("Nic se nezpracovává")));
    EXPECT_TRUE(seznam.texty().contains(u("Všechny nahrávky jsou přepsané.")));

    Seance selhana = seance(QStringLiteral("20260105-100000"), StavSeance::chyba);
    selhana.uloz();
    ASSERT_TRUE(QFileInfo::exists(selhana.metaURL()));
    seznam.nastav({selhana}, std::nullopt);
    EXPECT_TRUE(seznam.texty().contains(u("Zahodit…")));

    // The recording that runs now stays, even confirmed.
    seznam.nastav({selhana}, selhana.id);
    seznam.zahoditSPotvrzenim(selhana);
    EXPECT_TRUE(QFileInfo::exists(selhana.slozka()));

    seznam.nastav({selhana}, std::nullopt);
    const test::TestovaciLog log;
    dialogy.odpoved = std::nullopt;
    seznam.zahoditSPotvrzenim(selhana);
    EXPECT_TRUE(QFileInfo::exists(selhana.slozka()));
    dialogy.odpoved = 0;
    seznam.zahoditSPotvrzenim(selhana);
    EXPECT_EQ(dialogy.otazky.last().titulek, u("Zahodit nepovedenou nahrávku?"));
    EXPECT_EQ(dialogy.otazky.last().zprava,
              u("Nahrávka se přesune do Koše a\u00A0přepis z\u00A0ní nevznikne."));
    EXPECT_FALSE(QFileInfo::exists(selhana.slozka()));
    EXPECT_TRUE(
        log.nove().contains(u("Nepovedená nahrávka 20260105-100000 zahozena uživatelem (Koš)")))
        << log.nove().toStdString();
    EXPECT_TRUE(kn().posledniChyba().isEmpty());
}

// A failed recording's row, its details and its four buttons fit the list
// column at its default and at its smallest width: nothing is cut off at
// the right edge and the list never scrolls sideways.
TEST_F(KnihovnaOknoTest, AFailedRecordingsRowFitsTheListColumn) {
    Seance selhana = seance(QStringLiteral("20260105-100000"), StavSeance::chyba);
    selhana.aplikace = QStringLiteral("Google Chrome");
    for (const int sirka : {300, 220}) {
        SCOPED_TRACE(sirka);
        KNSeznamZpracovani seznam{model(), KNAplikace{}};
        seznam.resize(sirka, 600);
        seznam.show();
        seznam.nastav({selhana}, std::nullopt);
        QApplication::processEvents();
        const auto* posuv = seznam.findChild<QScrollArea*>();
        ASSERT_NE(posuv, nullptr);
        EXPECT_EQ(posuv->horizontalScrollBar()->maximum(), 0)
            << posuv->widget()->minimumSizeHint().width();
        for (const QAbstractButton* b : posuv->widget()->findChildren<QAbstractButton*>()) {
            EXPECT_LE(b->mapTo(posuv->viewport(), QPoint(b->width(), 0)).x(),
                      posuv->viewport()->width())
                << b->text().toStdString();
        }
    }
}

// A failed recording's buttons are one row of one kind: the discard button
// as high as its siblings, its label in their size.
TEST_F(KnihovnaOknoTest, AFailedRecordingsButtonsShareOneHeightAndLabelSize) {
    Seance selhana = seance(QStringLiteral("20260105-100000"), StavSeance::chyba);
    KNSeznamZpracovani seznam{model(), KNAplikace{}};
    seznam.resize(600, 600);
    seznam.show();
    seznam.nastav({selhana}, std::nullopt);
    QApplication::processEvents();
    QList<const LiTlacitko*> tlacitka;
    for (const LiTlacitko* b : seznam.findChildren<LiTlacitko*>()) {
        if (b->isVisible() && !qobject_cast<const PodrobnostiChyby*>(b->parentWidget())) {
            tlacitka.append(b);
        }
    }
    ASSERT_EQ(tlacitka.size(), 4);
    for (const LiTlacitko* b : tlacitka) {
        EXPECT_EQ(b->height(), tlacitka.front()->height()) << b->text().toStdString();
        EXPECT_EQ(b->styl().pismo, tlacitka.front()->styl().pismo) << b->text().toStdString();
    }
}

// A failed recording's "Podrobnosti" switch lines up with its message, the
// buttons and, open, its details text: its chevron's square starts at their
// left edge (its stroke up to 3 pixels inside).
TEST_F(KnihovnaOknoTest, AFailedRecordingsDetailsSwitchLinesUpWithItsMessage) {
    Seance selhana = seance(QStringLiteral("20260105-100000"), StavSeance::chyba);
    const LidskaChyba chyba = ChyboveHlasky::prepis(selhana);
    ASSERT_TRUE(chyba.podrobnosti.has_value());
    KNSeznamZpracovani seznam{model(), KNAplikace{}};
    seznam.resize(400, 600);
    seznam.show();
    seznam.nastav({selhana}, std::nullopt);
    QApplication::processEvents();
    auto* podrobnosti = seznam.findChild<PodrobnostiChyby*>();
    ASSERT_NE(podrobnosti, nullptr);
    QLabel* veta = nullptr;
    for (QLabel* l : seznam.findChildren<QLabel*>()) {
        if (l->text() == chyba.veta) {
            veta = l;
        }
    }
    ASSERT_NE(veta, nullptr);
    const LiTlacitko* prvni = nullptr;
    for (const LiTlacitko* b : seznam.findChildren<LiTlacitko*>()) {
        if (!prvni && !qobject_cast<const PodrobnostiChyby*>(b->parentWidget())) {
            prvni = b;
        }
    }
    ASSERT_NE(prvni, nullptr);
    const int sloupec = veta->mapTo(&seznam, QPoint()).x();
    EXPECT_EQ(prvni->mapTo(&seznam, QPoint()).x(), sloupec);
    for (const bool rozbaleno : {false, true}) {
        SCOPED_TRACE(rozbaleno ? "open" : "closed");
        podrobnosti->nastavRozbaleno(rozbaleno);
        QApplication::processEvents();
        EXPECT_NEAR(test::zacatekKresby(*veta, seznam), sloupec, 1);
        EXPECT_NEAR(test::zacatekKresby(podrobnosti->prepinac(), seznam), sloupec + 1.5, 1.5);
        if (rozbaleno) {
            EXPECT_NEAR(test::zacatekKresby(podrobnosti->text(), seznam), sloupec, 1);
        }
    }
}

// The colour picker wraps where its column is narrower than its one row:
// every colour stays inside it and a click on it picks it.
TEST_F(KnihovnaOknoTest, EveryColourOfThePaletteCanBePickedInANarrowColumn) {
    const QStringList& barvy = KnihovnaModel::paletaProjektu();
    for (const int sirka : {1000, 240, 100}) {
        SCOPED_TRACE(sirka);
        KNPaleta paleta;
        paleta.resize(std::max(sirka, paleta.minimumSizeHint().width()),
                      paleta.heightForWidth(sirka));
        EXPECT_EQ(paleta.heightForWidth(sirka) > paleta.sizeHint().height(),
                  sirka < paleta.sizeHint().width());
        for (int i = 0; i < barvy.size(); ++i) {
            ASSERT_TRUE(paleta.rect().contains(paleta.vzorek(i))) << i;
            QTest::mouseClick(&paleta, Qt::LeftButton, {}, paleta.vzorek(i).center());
            EXPECT_EQ(paleta.vybrana(), barvy[i]);
        }
    }
}

// A record whose id does not name a recording folder of its own (a damaged
// or copied meta.json) must not send anything else to the Trash.
TEST_F(KnihovnaOknoTest, DiscardingRefusesAnIdThatIsNotItsOwnFolder) {
    const QString venku = QDir::cleanPath(Cesty::nahravky() + QStringLiteral("/../venku"));
    QDir().mkpath(venku);
    test::zapisSoubor(venku + QStringLiteral("/dulezite.txt"), "data");
    const QString odkaz = Cesty::nahravky() + QStringLiteral("/20260105-110000");
    ASSERT_TRUE(QFile::link(venku, odkaz));
    // A copy of another recording's record in a folder of a different name.
    Seance jina = seance(QStringLiteral("20260105-120000"), StavSeance::chyba);
    jina.uloz();

    for (const QString& id : {QStringLiteral("../venku"), QString(), QStringLiteral("."),
                              QStringLiteral("20260105-110000")}) {
        SCOPED_TRACE(id.toStdString());
        kn().nastavPosledniChybu(QString());
        const auto chyba = knZahoditNepovedenou(seance(id, StavSeance::chyba), std::nullopt);
        ASSERT_TRUE(chyba);
        EXPECT_TRUE(chyba->startsWith(u("Nahrávku se nepodařilo přesunout do Koše: ")));
        EXPECT_TRUE(QFileInfo::exists(venku + QStringLiteral("/dulezite.txt")));
        EXPECT_TRUE(QFileInfo::exists(jina.metaURL()));
        EXPECT_TRUE(QFileInfo(Cesty::nahravky()).isDir());
    }
    // Through the list the refusal reaches the library's alert.
    KNSeznamZpracovani seznam{model(), KNAplikace{}};
    seznam.zahodit(seance(QStringLiteral("../venku"), StavSeance::chyba));
    EXPECT_TRUE(kn().posledniChyba().startsWith(u("Nahrávku se nepodařilo přesunout do Koše: ")));
    QFile::remove(odkaz);
}

// A retry asks for a new load while an older one still reads the folders:
// the older answer, which still lists the retried recording as failed, must
// not replace the newer one.
TEST_F(KnihovnaOknoTest, AnOlderLoadOfFailedRecordingsNeverReplacesANewerOne) {
    std::mutex zamek;
    std::condition_variable podminka;
    bool pustit = false;
    std::atomic<int> volani{0};
    const Seance selhana = seance(QStringLiteral("20260105-130000"), StavSeance::chyba);
    const auto pust = [&] {
        {
            const std::lock_guard z(zamek);
            pustit = true;
        }
        podminka.notify_all();
    };
    // The held load must never outlive the test, and the second needs a
    // thread of its own beside it, as on a machine of two cores or more.
    const auto uklid = qScopeGuard(pust);
    QThreadPool* const pool = QThreadPool::globalInstance();
    const int vlaken = pool->maxThreadCount();
    pool->setMaxThreadCount(std::max(vlaken, 2));
    const auto vratVlakna = qScopeGuard([&] { pool->setMaxThreadCount(vlaken); });
    KNNepovedene nepovedene([&]() -> QList<Seance> {
        if (volani.fetch_add(1) == 0) {
            std::unique_lock z(zamek);
            podminka.wait(z, [&] { return pustit; });
            return {selhana};
        }
        return {};
    });
    nepovedene.nacti();
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return volani.load() == 1; }));
    nepovedene.nacti();
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return volani.load() == 2; }));
    QTest::qWait(50);
    pust();
    bool zmeneno = false;
    QObject::connect(&nepovedene, &KNNepovedene::seanceChanged, [&] { zmeneno = true; });
    QTest::qWait(200);
    EXPECT_TRUE(nepovedene.seance().isEmpty());
    EXPECT_FALSE(zmeneno);
}

TEST_F(KnihovnaOknoTest, TheNewProjectFormRefusesTheReservedNameAndPicksTheNextColour) {
    {
        KNProjektFormular formular(model(), std::nullopt, {});
        EXPECT_EQ(formular.paleta()->vybrana(), Projekty::paleta().first());
        EXPECT_FALSE(formular.tlacitkoUlozit()->isEnabled());
        formular.poleNazvu()->setText(u(" \t"));
        EXPECT_FALSE(formular.tlacitkoUlozit()->isEnabled());
        formular.poleNazvu()->setText(u("Nezařazeno"));
        EXPECT_TRUE(formular.tlacitkoUlozit()->isEnabled());
        formular.uloz();
        EXPECT_EQ(formular.paticka()->text(),
                  u("Název „Nezařazeno“ patří přepisům bez projektu. Vyber jiný."));
        EXPECT_EQ(formular.paticka()->palette().color(QPalette::WindowText),
                  QColor(0xD7, 0x26, 0x26));
        EXPECT_TRUE(kn().projekty().isEmpty());
    }
    for (int i = 1; i <= 13; ++i) {
        pridejProjekt(QStringLiteral("P%1").arg(i));
    }
    KNProjektFormular formular(model(), std::nullopt, {});
    EXPECT_EQ(formular.paleta()->vybrana(), QStringLiteral("#FFA23A"));
    formular.poleNazvu()->setText(u("P1"));
    formular.uloz();
    EXPECT_EQ(formular.paticka()->text(), u("Projekt „P1“ už existuje."));

    QString vytvoren;
    KNProjektFormular novy(model(), std::nullopt, [&vytvoren](const QString& n) { vytvoren = n; });
    novy.poleNazvu()->setText(u("  Web  "));
    novy.poleSlov()->setPlainText(u(" Acme ,, Jana,  "));
    novy.uloz();
    EXPECT_EQ(vytvoren, u("Web"));
    ASSERT_TRUE(test::dockejSUdalostmi([] { return kn().projekt(u("Web")).has_value(); }));
    EXPECT_EQ(kn().projekt(u("Web"))->klicovaSlova, QStringList({u("Acme"), u("Jana")}));

    EXPECT_EQ(KNPaleta::nazev(QStringLiteral("#ffa23a")), u("Oranžová"));
    EXPECT_EQ(KNPaleta::nazev(QStringLiteral("#808080")), u("Šedá"));
    EXPECT_EQ(KNPaleta::nazev(QStringLiteral("#0000FF")), u("Modrá"));
    EXPECT_EQ(KNPaleta::nazev(QStringLiteral("nic")), u("Barva"));
}

TEST_F(KnihovnaOknoTest, TheDetailColumnSumsSeveralSelectedTranscripts) {
    auto v = view();
    EXPECT_TRUE(v->detail()->texty().contains(u("Zatím tu nejsou žádné přepisy")));
    const QList<Prepis> a = ulozene({u("Půlhodinová")}, QString(), 30 * 60);
    const QList<Prepis> b = ulozene({u("Delší")}, QString(), 45 * 60);
    EXPECT_TRUE(v->detail()->texty().contains(u("Vyber přepis")));
    test::stavOkna().nastavVyber(ids(a + b));
    EXPECT_TRUE(v->detail()->texty().contains(nbsp("2·přepisy vybrány")));
    const KNMeta* delka = v->detail()->currentWidget()->findChild<KNMeta*>();
    ASSERT_TRUE(delka);
    EXPECT_EQ(delka->text(), nbsp("1·h·15·min"));
    EXPECT_EQ(delka->ikona(), u("clock"));
    QStringList tlacitka;
    LiTlacitko* sdilet = nullptr;
    for (LiTlacitko* t : v->detail()->currentWidget()->findChildren<LiTlacitko*>()) {
        tlacitka.append(t->text());
        if (t->text() == u("Sdílet…")) {
            sdilet = t;
        }
    }
    EXPECT_EQ(tlacitka, (QStringList{u("Přesunout do projektu"), u("Kopírovat text"), u("Sdílet…"),
                                     u("Smazat…")}));
    ASSERT_TRUE(sdilet);
    sdilet->click();
    EXPECT_EQ(dialogy.nabidky,
              (QList<QStringList>{{u("E-mail"), u("Kopírovat"), u("Uložit jako text…")}}));
    test::stavOkna().nastavVyber({a[0].id});
    EXPECT_TRUE(v->detail()->texty().contains(u("Půlhodinová")));
}

// Several selected transcripts move through the menu a single one has: the
// projects with their colour dots, a divider, then "Nezařazeno".
TEST_F(KnihovnaOknoTest, SeveralSelectedTranscriptsMoveThroughTheProjectMenu) {
    pridejProjekt(u("Web"));
    auto v = view();
    const QList<Prepis> vybrane = ulozene({u("První"), u("Druhá")});
    test::stavOkna().nastavVyber(ids(vybrane));
    LiTlacitko* presunout = nullptr;
    for (LiTlacitko* t : v->detail()->currentWidget()->findChildren<LiTlacitko*>()) {
        if (t->text() == u("Přesunout do projektu")) {
            presunout = t;
        }
    }
    ASSERT_TRUE(presunout);
    presunout->click();
    EXPECT_TRUE(dialogy.nabidky.isEmpty()) << "no plain list of names";
    QMenu* menu = presunout->findChild<QMenu*>();
    ASSERT_TRUE(menu);
    QMenu jednoho;
    knMenuProjektu(&jednoho, model(), [](const QString&) {});
    const auto podoba = [](const QMenu& m) {
        QStringList polozky;
        for (const QAction* a : m.actions()) {
            polozky << (a->isSeparator() ? u("—")
                                         : a->text() + (a->icon().isNull() ? u("") : u(" •")));
        }
        return polozky;
    };
    EXPECT_EQ(podoba(*menu), (QStringList{u("Web •"), u("—"), u("Nezařazeno")}));
    EXPECT_EQ(podoba(*menu), podoba(jednoho));
    menu->actions().first()->trigger();
    menu->close();
    for (const Prepis& p : vybrane) {
        ASSERT_TRUE(test::dockejSUdalostmi([&] {
            const auto ted = kn().prepis(p.id);
            return ted && ted->projekt == u("Web");
        })) << p.nazev.toStdString();
    }
}

// The welcome of an empty library draws the two voices and two large
// buttons of the shared look: recording in the filled accent style,
// importing beside it; recording goes through the window's port.
TEST_F(KnihovnaOknoTest, TheEmptyLibraryOffersTwoLargeButtonsUnderTheTwoVoices) {
    int nahravani = 0;
    KNAplikace akce;
    akce.prepniNahravani = [&nahravani] { ++nahravani; };
    KNKnihovnaView v(model(), akce, [] { return QList<Seance>(); });
    v.resize(1100, 700);
    v.show();
    auto* prazdna = qobject_cast<KNPrazdnaKnihovna*>(v.detail()->currentWidget());
    ASSERT_TRUE(prazdna);
    const KNDvaHlasy* hlasy = prazdna->findChild<KNDvaHlasy*>();
    ASSERT_TRUE(hlasy);
    EXPECT_TRUE(hlasy->isVisible());
    const QList<LiTlacitko*> tlacitka = prazdna->findChildren<LiTlacitko*>();
    ASSERT_EQ(tlacitka.size(), 2);
    EXPECT_EQ(tlacitka[0]->text(), u("Nahrát"));
    EXPECT_EQ(tlacitka[0]->styl().druh, LiStyl::Druh::plny);
    EXPECT_EQ(tlacitka[1]->text(), u("Importovat audio…"));
    EXPECT_EQ(tlacitka[1]->styl().druh, LiStyl::Druh::vedlejsi);
    for (const LiTlacitko* t : tlacitka) {
        EXPECT_GE(t->height(), 32) << t->text().toStdString();
        EXPECT_TRUE(t->isVisible());
    }
    tlacitka[0]->click();
    EXPECT_EQ(nahravani, 1);
}

// The alert is a warning, and offers the settings only where one of them
// can mend the failure.
TEST_F(KnihovnaOknoTest, AFailedActionShowsOneAlertAndClearsTheError) {
    auto v = view();
    dialogy.odpoved = 0;
    const struct {
        QString chyba;
        QStringList tlacitka;
        QString titulek = u("Akce se nepovedla");
    } pripady[] = {
        {u("Soubor nejde zapsat."), {u("OK")}},
        {SkladChyba(SkladChyba::Druh::pristup, u("Kvelo")).popis(),
         {u("OK"), u("Nastavení Kvela…")}},
        // Copies found in the library are no action of the user's.
        {Knihovna::zacatekDuplicit() + u("„a.md“, „b.md“. Nadbytečnou kopii smaž."),
         {u("OK")},
         u("V\u00A0knihovně je kopie přepisu")},
    };
    for (const auto& pripad : pripady) {
        SCOPED_TRACE(pripad.chyba.toStdString());
        dialogy.otazky.clear();
        kn().nastavPosledniChybu(pripad.chyba);
        ASSERT_TRUE(test::dockejSUdalostmi([] { return kn().posledniChyba().isEmpty(); }));
        ASSERT_EQ(dialogy.otazky.size(), 1);
        EXPECT_EQ(dialogy.otazky[0].titulek, pripad.titulek);
        EXPECT_EQ(dialogy.otazky[0].zprava, pripad.chyba);
        EXPECT_EQ(dialogy.otazky[0].tlacitka, pripad.tlacitka);
        EXPECT_TRUE(dialogy.otazky[0].varovani);
    }
}

// The button of type T in the window that reads `text`, or none.
template <class T>
T* tlacitko(const QWidget& okno, const QString& text) {
    for (T* b : okno.findChildren<T*>()) {
        if (b->text() == text) {
            return b;
        }
    }
    return nullptr;
}

// The window's own record button starts a recording by hand through the
// controller, on a private sound server, and stops it again.
TEST_F(KnihovnaOknoTest, TheRecordButtonStartsAndStopsARecordingThroughTheController) {
    test::SoukromyZvukovyServer server(test::SoukromyZvukovyServer::Druh::pulseaudio);
    KVELO_VYZADUJ_SERVER(server);
    ASSERT_TRUE(server.nastavMikrofonAVystup());
    qputenv("KVELO_TEST_POVOLENI", "mikrofon=povoleno,zvuk=povoleno,oznameni=povoleno");
    qputenv("KVELO_TEST_VOLNO_MB", "100000");
    zapojOvladac();
    AppStav& app = AppStav::shared();
    ZverejnenyStav& stav = app.stav();
    test::ZaznamOken okna;
    app.napojKnihovnu(model());
    KnihovnaOkno::otevri(model(), okna);
    const std::unique_ptr<KnihovnaOkno> okno(KnihovnaOkno::existujici());

    QToolButton* nahrat = tlacitko<QToolButton>(*okno, u("Nahrát"));
    ASSERT_NE(nahrat, nullptr);
    nahrat->click();
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return stav.nahrava(); }))
        << stav.upozorneni().value_or(QString()).toStdString();
    EXPECT_FALSE(stav.seance()->bundleID);
    EXPECT_FALSE(stav.seance()->vynutitProjekt);
    EXPECT_EQ(nahrat->text(), u("Zastavit a\u00A0přepsat"));
    nahrat->click();
    EXPECT_FALSE(stav.nahrava());
    EXPECT_EQ(nahrat->text(), u("Nahrát"));
    qunsetenv("KVELO_TEST_POVOLENI");
    qunsetenv("KVELO_TEST_VOLNO_MB");
}

// Without a sound server, as the application publishes it, the window offers
// no recording: both record buttons are off, and the empty library names the
// stopped server and still takes audio; all of it comes back once a server
// runs.
TEST_F(KnihovnaOknoTest, WithoutASoundServerNothingOffersToRecord) {
    zapojOvladac();
    AppStav& app = AppStav::shared();
    ZverejnenyStav& stav = app.stav();
    test::ZaznamOken okna;
    app.napojKnihovnu(model());
    stav.setServerZvukuNebezi(true);
    KnihovnaOkno::otevri(model(), okna);
    const std::unique_ptr<KnihovnaOkno> okno(KnihovnaOkno::existujici());
    auto* v = okno->findChild<KNKnihovnaView*>();
    ASSERT_NE(v, nullptr);
    KNPrazdnaKnihovna* prazdna = v->detail()->prazdna();
    ASSERT_EQ(v->detail()->currentWidget(), prazdna);
    QAbstractButton* velke = prazdna->tlacitkoNahrat();
    QToolButton* vSeznamu = v->seznam()->tlacitkoNahrat();
    const auto popis = [&] { return prazdna->texty().value(1); };

    EXPECT_FALSE(velke->isEnabled());
    EXPECT_FALSE(vSeznamu->isEnabled());
    EXPECT_TRUE(popis().startsWith(u("Zvukový server neběží"))) << popis().toStdString();
    EXPECT_FALSE(popis().contains(u("nabídne nahrávání"))) << popis().toStdString();
    EXPECT_FALSE(popis().contains(u("tlačítkem"))) << popis().toStdString();

    stav.setServerZvukuNebezi(false);
    EXPECT_TRUE(velke->isEnabled());
    EXPECT_TRUE(vSeznamu->isEnabled());
    EXPECT_EQ(popis(), KNTexty::prazdnaPopis);
}

// A failed recording's problem report and the failed action's way to the
// settings open those windows through the window port.
TEST_F(KnihovnaOknoTest, AProblemReportAndTheSettingsOpenThroughTheWindowPort) {
    zapojOvladac();
    seance(QStringLiteral("20260105-100000"), StavSeance::chyba).uloz();
    test::ZaznamOken okna;
    AppStav::shared().napojKnihovnu(model());
    KnihovnaOkno::otevri(model(), okna);
    const std::unique_ptr<KnihovnaOkno> okno(KnihovnaOkno::existujici());

    QAbstractButton* nahlasit = nullptr;
    ASSERT_TRUE(test::dockejSUdalostmi([&] {
        return (nahlasit = tlacitko<QAbstractButton>(*okno, ChyboveHlasky::nahlasit)) != nullptr;
    }));
    nahlasit->click();
    ASSERT_EQ(okna.zaznam.size(), 1);
    EXPECT_TRUE(okna.zaznam[0].startsWith(u("hlaseni:")) && okna.zaznam[0].size() > 8)
        << okna.zaznam[0].toStdString();

    dialogy.odpoved = 1;
    kn().nastavPosledniChybu(SkladChyba(SkladChyba::Druh::pristup, u("Kvelo")).popis());
    ASSERT_TRUE(test::dockejSUdalostmi([] { return kn().posledniChyba().isEmpty(); }));
    EXPECT_EQ(okna.zaznam.mid(1), QStringList{u("nastaveni")});
}

// The view shown and active, so that its keys reach their shortcuts.
void aktivuj(QWidget& okno) {
    okno.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&okno));
}

QSet<QString> vybrane() {
    return test::stavOkna().vyber();
}

TEST_F(KnihovnaOknoTest, CtrlFFindsInTheDetailWhereItHasFocusElseInTheList) {
    const QList<Prepis> dva = ulozene({u("Porada"), u("Hovor")});
    auto v = view();
    aktivuj(*v);
    KNDetailPrepisu* d = otevri(*v, dva[0].id);
    ASSERT_TRUE(d);
    d->cteni()->setFocus();
    QTest::keyClick(d->cteni(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(d->hledaniOtevreno());
    EXPECT_FALSE(v->seznam()->hledaciPole()->hasFocus());

    for (QWidget* w :
         {static_cast<QWidget*>(v->seznam()->seznam()), static_cast<QWidget*>(v->panel())}) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(v->seznam()->hledaciPole()->hasFocus());
    }
}

// Every stop of the Tab key round the window shows that the keyboard is
// there: each stop looks different with the focus than without it.
TEST_F(KnihovnaOknoTest, EveryTabStopShowsWhereTheKeyboardIs) {
    pridejProjekt(u("Web"));
    const QList<Prepis> dva = ulozene({u("Porada"), u("Hovor")}, u("Web"));
    auto v = view();
    aktivuj(*v);
    ASSERT_TRUE(otevri(*v, dva[0].id));
    const auto popis = [](const QWidget* w) {
        const auto* tlacitko = qobject_cast<const QAbstractButton*>(w);
        return QString::fromLatin1(w->metaObject()->className()) + u' ' + w->accessibleName() +
               u' ' + (tlacitko ? tlacitko->text() : QString());
    };
    // The stops, as Tab goes round from the search field.
    QWidget* prvni = v->seznam()->hledaciPole();
    prvni->setFocus(Qt::TabFocusReason);
    QList<QWidget*> zastavky;
    for (int i = 0; i < 80; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* w = QApplication::focusWidget();
        if (w == nullptr || w == prvni) {
            break;
        }
        zastavky.append(w);
    }
    ASSERT_EQ(QApplication::focusWidget(), prvni);
    // Each alone, with the keyboard on it and elsewhere: a stop whose child
    // shows the focus would hide its own missing mark.
    QStringList bezZnacky;
    for (QWidget* w : zastavky) {
        prvni->setFocus(Qt::TabFocusReason);
        const QImage bez = w->grab().toImage();
        w->setFocus(Qt::TabFocusReason);
        if (w->grab().toImage() == bez) {
            bezZnacky.append(popis(w));
        }
    }
    EXPECT_TRUE(bezZnacky.isEmpty()) << bezZnacky.join(u'|').toStdString();
}

// A transcript is renamed without a mouse: F2 wherever the keyboard is in
// the window, as in the file managers, or "Další akce › Přejmenovat…" opens
// its title for editing, and Return saves the new one.
TEST_F(KnihovnaOknoTest, F2OrTheMenuRenamesTheOpenTranscript) {
    const QList<Prepis> dva = ulozene({u("Porada"), u("Hovor")});
    auto v = view();
    aktivuj(*v);
    struct Pripad {
        const char* popis;
        std::function<void(KNDetailPrepisu&)> zacni;
    };
    const Pripad pripady[] = {
        {"F2 in the list",
         [&](KNDetailPrepisu&) {
             v->seznam()->seznam()->setFocus();
             QTest::keyClick(v->seznam()->seznam(), Qt::Key_F2);
         }},
        {"F2 in the detail",
         [](KNDetailPrepisu& d) {
             d.cteni()->setFocus();
             QTest::keyClick(d.cteni(), Qt::Key_F2);
         }},
        {"the menu item",
         [](KNDetailPrepisu& d) {
             nastroje(&d)->obnovMenu();
             QAction* polozka = nastroje(&d)->polozka(u("Přejmenovat…"));
             ASSERT_NE(polozka, nullptr);
             polozka->trigger();
         }},
    };
    int cislo = 0;
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.popis);
        KNDetailPrepisu* d = otevri(*v, dva[0].id);
        ASSERT_TRUE(d);
        KNHlavicka* h = d->cteni()->hlavicka();
        p.zacni(*d);
        ASSERT_TRUE(test::dockejSUdalostmi([&] { return h->poleNazvu()->hasFocus(); }));
        const QString nazev = u("Porada ") + QString::number(++cislo);
        h->poleNazvu()->setText(nazev);
        QTest::keyClick(h->poleNazvu(), Qt::Key_Return);
        EXPECT_TRUE(test::dockejSUdalostmi(
            [&] { return kn().prepis(dva[0].id) && kn().prepis(dva[0].id)->nazev == nazev; }));
    }
}

TEST_F(KnihovnaOknoTest, TheListsKeysSkipDayHeadersAndTheSearchFieldLeadsIntoTheList) {
    test::TestovaciHodiny hodiny(QDateTime(QDate(2026, 11, 18), QTime(16, 0)));
    const auto ulozDne = [](const QString& nazev, QDate den) {
        Prepis p = novy(nazev);
        p.datum = QDateTime(den, QTime(9, 0));
        return Sklad::uloz(p);
    };
    const Prepis dnes = ulozDne(u("Porada dnes"), QDate(2026, 11, 18));
    const Prepis vcera = ulozDne(u("Porada včera"), QDate(2026, 11, 17));
    const Prepis starsi = ulozDne(u("Hovor v říjnu"), QDate(2026, 10, 1));
    kn().obnov();
    auto v = view();
    aktivuj(*v);
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return v->hledani().viditelne().size() == 3; }));
    QListView* s = v->seznam()->seznam();

    // Down from the last row of a day goes to the next day's first; up
    // comes back; Home goes to the first transcript, not its header.
    test::stavOkna().nastavVyber({dnes.id});
    s->setFocus();
    s->setCurrentIndex(s->selectionModel()->selectedIndexes().value(0));
    QTest::keyClick(s, Qt::Key_Down);
    EXPECT_EQ(vybrane(), QSet<QString>{vcera.id});
    QTest::keyClick(s, Qt::Key_Down);
    EXPECT_EQ(vybrane(), QSet<QString>{starsi.id});
    QTest::keyClick(s, Qt::Key_Up);
    EXPECT_EQ(vybrane(), QSet<QString>{vcera.id});
    QTest::keyClick(s, Qt::Key_Home);
    EXPECT_EQ(vybrane(), QSet<QString>{dnes.id});
    QTest::keyClick(s, Qt::Key_Up);
    EXPECT_EQ(vybrane(), QSet<QString>{dnes.id});

    // Enter in the search field opens its first result; Down goes into the
    // list; Escape clears the search.
    test::stavOkna().nastavVyber({});
    QLineEdit* pole = v->seznam()->hledaciPole();
    pole->setFocus();
    QTest::keyClicks(pole, u("porada"));
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return v->hledani().viditelne().size() == 2; }));
    const QString prvni = v->hledani().viditelne().first().id;
    QTest::keyClick(pole, Qt::Key_Return);
    EXPECT_EQ(vybrane(), QSet<QString>{prvni});
    test::stavOkna().nastavVyber({});
    QTest::keyClick(pole, Qt::Key_Down);
    EXPECT_TRUE(s->hasFocus());
    EXPECT_EQ(vybrane(), QSet<QString>{prvni});
    pole->setFocus();
    QTest::keyClick(pole, Qt::Key_Escape);
    EXPECT_TRUE(pole->text().isEmpty());
    EXPECT_TRUE(test::stavOkna().hledani().isEmpty());
}

TEST_F(KnihovnaOknoTest, AfterDeletingTheNextRowIsSelected) {
    struct Pripad {
        const char* projekt;
        qsizetype smazany;
        qsizetype dalsi;
    };
    // Positions in the list as it was before the deletion.
    const QList<Pripad> pripady = {{"Prostřední", 1, 2}, {"Poslední", 2, 1}};
    auto v = view();
    aktivuj(*v);
    for (const Pripad& pripad : pripady) {
        SCOPED_TRACE(pripad.projekt);
        ulozene({u("A"), u("B"), u("C")}, u(pripad.projekt));
        test::stavOkna().nastavSekci(KNSekce::proProjekt(u(pripad.projekt)));
        ASSERT_TRUE(test::dockejSUdalostmi([&] { return v->hledani().viditelne().size() == 3; }));
        const QList<Prepis> poradi = v->hledani().viditelne();
        test::stavOkna().nastavVyber({poradi.at(pripad.smazany).id});
        QListView* s = v->seznam()->seznam();
        s->setFocus();
        QTest::keyClick(s, Qt::Key_Delete);
        // Over once the undo bar offers it.
        ASSERT_TRUE(test::dockejSUdalostmi([&] {
            return !QFile::exists(poradi.at(pripad.smazany).url) &&
                   test::stavOkna().posledniSmazani().has_value();
        }));
        test::stavOkna().nastavPosledniSmazani(std::nullopt);
        EXPECT_EQ(vybrane(), QSet<QString>{poradi.at(pripad.dalsi).id});
    }
}

// The rows of the list with their texts and tooltips, headers left out.
struct RadekSeznamu {
    QModelIndex index;
    QString text;
    QString napoveda;
};
QList<RadekSeznamu> radky(KNKnihovnaView& v) {
    QList<RadekSeznamu> vysledek;
    const QAbstractItemModel* m = v.seznam()->seznam()->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        const QModelIndex i = m->index(r, 0);
        if (!i.data(Qt::UserRole + 1).toBool()) {
            vysledek.append({i, i.data().toString(), i.data(Qt::ToolTipRole).toString()});
        }
    }
    return vysledek;
}

// A copy made in a file manager carries the id of its original: each file
// is a row of its own that opens and is deleted alone, and both are marked.
TEST_F(KnihovnaOknoTest, TwoFilesWithOneIdAreTwoRowsThatActOnTheirOwnFile) {
    const Prepis original = ulozene({u("Porada")}).first();
    Prepis kopie = original;
    kopie.nazev = u("Porada kopie");
    const QString cesta = QFileInfo(original.url).absolutePath() + u("/kopie.md");
    test::zapisSoubor(cesta, kopie.markdown().toUtf8());
    kn().obnov();
    ASSERT_EQ(kn().prepisy().size(), 2);
    auto v = view();
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return v->hledani().viditelne().size() == 2; }));
    const QList<RadekSeznamu> dva = radky(*v);
    ASSERT_EQ(dva.size(), 2);
    for (const RadekSeznamu& r : dva) {
        EXPECT_TRUE(r.napoveda.contains(u("Stejné id"))) << r.napoveda.toStdString();
    }
    for (const QString& nazev : {original.nazev, kopie.nazev}) {
        SCOPED_TRACE(nazev.toStdString());
        const auto r = std::find_if(dva.cbegin(), dva.cend(),
                                    [&](const RadekSeznamu& x) { return x.text == nazev; });
        ASSERT_NE(r, dva.cend());
        QListView* s = v->seznam()->seznam();
        QTest::mouseClick(s->viewport(), Qt::LeftButton, {}, s->visualRect(r->index).center());
        ASSERT_TRUE(v->detail()->detail());
        EXPECT_EQ(v->detail()->detail()->prepis().nazev, nazev);
    }

    // The copy is selected now: deleting it leaves the original.
    v->seznam()->smazVybrane(true);
    ASSERT_TRUE(test::dockejSUdalostmi(
        [&] { return !QFile::exists(cesta) && test::stavOkna().posledniSmazani().has_value(); }));
    EXPECT_TRUE(QFile::exists(original.url));
    test::stavOkna().nastavPosledniSmazani(std::nullopt);
}

// Files that are no transcript the library can read are listed by name, as
// rows that say so and cannot be selected.
TEST_F(KnihovnaOknoTest, FilesThatCannotBeReadAreListedByName) {
    const Prepis p = ulozene({u("Porada")}).first();
    const QByteArray text = p.markdown().toUtf8();
    const QString slozka = QFileInfo(p.url).absolutePath() + QLatin1Char('/');
    struct Pripad {
        const char* soubor;
        QByteArray obsah;
    };
    const QList<Pripad> pripady = {
        {"neni-utf8.md", QByteArray(text).replace("Porada", "Porada \xff\xfe")},
        {"bez-hlavicky.md", QByteArray(text).replace("---", "")},
        {"spatne-id.md", QByteArray(text).replace(p.id.toUtf8(), "../mimo")},
    };
    for (const Pripad& pripad : pripady) {
        test::zapisSoubor(slozka + u(pripad.soubor), pripad.obsah);
    }
    kn().obnov();
    ASSERT_EQ(kn().prepisy().size(), 1);
    auto v = view();
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return v->hledani().viditelne().size() == 1; }));
    const QList<RadekSeznamu> vsechny = radky(*v);
    for (const Pripad& pripad : pripady) {
        SCOPED_TRACE(pripad.soubor);
        const auto r = std::find_if(vsechny.cbegin(), vsechny.cend(), [&](const RadekSeznamu& x) {
            return x.text == u(pripad.soubor);
        });
        ASSERT_NE(r, vsechny.cend());
        EXPECT_TRUE(r->napoveda.contains(u("nejde přečíst"))) << r->napoveda.toStdString();
        EXPECT_FALSE(r->index.flags() & Qt::ItemIsSelectable);
    }
}

// Closing the window lets go of the recording it played: no paused
// playback stream stays in the sound server's mixer, and reopening loads
// the transcript's recording again.
TEST_F(KnihovnaOknoTest, ClosingTheWindowReleasesThePlayerAndItsStream) {
    if (!test::SoukromyZvukovyServer::vTomtoSestaveni()) {
        GTEST_SKIP() << "this build starts no sound servers";
    }
    test::SoukromyZvukovyServer server(test::SoukromyZvukovyServer::Druh::pulseaudio);
    ASSERT_TRUE(server.bezi()) << server.chyba().toStdString();
    const auto proudy = [&] {
        QProcess pactl;
        pactl.setProcessEnvironment(server.prostredi());
        pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"),
                                              QStringLiteral("sink-inputs")});
        pactl.waitForFinished(10000);
        return QString::fromUtf8(pactl.readAllStandardOutput()).trimmed();
    };
    const Prepis p = ulozene({u("Porada se zvukem")}, QString(), 2).first();
    ASSERT_NO_FATAL_FAILURE(pridejZvuk(p));

    KNPrehravac& prehravac = test::stavOkna().prehravac();
    for (int kolo = 0; kolo < 2; ++kolo) {
        SCOPED_TRACE(kolo);
        auto okno = std::make_unique<KnihovnaOkno>(view().release());
        okno->show();
        test::stavOkna().nastavVyber({p.id});
        ASSERT_TRUE(test::dockejSUdalostmi([&] { return prehravac.maHrac(); }));
        prehravac.prehraj();
        ASSERT_TRUE(test::dockejSUdalostmi([&] { return !proudy().isEmpty(); }));
        prehravac.pozastav();
        okno->close();
        EXPECT_FALSE(prehravac.maHrac());
        EXPECT_TRUE(test::dockejSUdalostmi([&] { return proudy().isEmpty(); }))
            << proudy().toStdString();
    }
}

// Opening the window again brings the same window and stacks nothing: one
// space-bar watch and one reload timer, both gone once it closes.
TEST_F(KnihovnaOknoTest, OpeningTwiceLeavesOneWindowOneKeyWatchAndOneTimer) {
    zapojOvladac();
    test::ZaznamOken okna;
    AppStav::shared().napojKnihovnu(model());
    KnihovnaOkno::otevri(model(), okna);
    const std::unique_ptr<KnihovnaOkno> okno(KnihovnaOkno::existujici());
    KnihovnaOkno::otevri(model(), okna);
    EXPECT_EQ(KnihovnaOkno::existujici(), okno.get());
    EXPECT_EQ(okno->findChildren<KNMezernik*>().size(), 1);
    EXPECT_TRUE(okno->obnovuje());

    okno->close();
    EXPECT_TRUE(okno->findChildren<KNMezernik*>().isEmpty());
    EXPECT_FALSE(okno->obnovuje());
    KnihovnaOkno::otevri(model(), okna);
    EXPECT_EQ(okno->findChildren<KNMezernik*>().size(), 1);
    EXPECT_TRUE(okno->obnovuje());
}

// The space bar plays and pauses the open recording wherever the focus is in
// the window, but a space typed into the search field is text, and a space
// with a modifier is someone else's.
TEST_F(KnihovnaOknoTest, SpacePlaysAndPausesButIsTextInTheSearchField) {
    test::SoukromyZvukovyServer server(test::SoukromyZvukovyServer::Druh::pulseaudio);
    KVELO_VYZADUJ_SERVER(server);
    const Prepis p = ulozene({u("Porada se zvukem")}, QString(), 2).first();
    ASSERT_NO_FATAL_FAILURE(pridejZvuk(p));

    KNPrehravac& prehravac = test::stavOkna().prehravac();
    auto okno = std::make_unique<KnihovnaOkno>(view().release());
    okno->show();
    aktivuj(*okno);
    test::stavOkna().nastavVyber({p.id});
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return prehravac.maHrac(); }));
    auto* cteni = okno->findChild<KNCteni*>();
    auto* hledani = okno->findChild<QLineEdit*>();
    ASSERT_NE(cteni, nullptr);
    ASSERT_NE(hledani, nullptr);

    cteni->setFocus();
    const int posun = cteni->verticalScrollBar()->value();
    QTest::keyClick(cteni, Qt::Key_Space);
    EXPECT_TRUE(prehravac.hraje());
    EXPECT_EQ(cteni->verticalScrollBar()->value(), posun);
    QTest::keyClick(cteni, Qt::Key_Space);
    EXPECT_FALSE(prehravac.hraje());
    for (const Qt::KeyboardModifier m :
         {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier}) {
        QTest::keyClick(cteni, Qt::Key_Space, m);
        EXPECT_FALSE(prehravac.hraje()) << m;
    }

    hledani->setFocus();
    hledani->clear();
    QTest::keyClicks(hledani, QStringLiteral("a\u00A0b"));
    EXPECT_EQ(hledani->text(), QStringLiteral("a\u00A0b"));
    EXPECT_FALSE(prehravac.hraje());
    okno->close();
}

// What another program adds to or removes from the transcripts folder, at
// its top or in a project folder made meanwhile, shows in the open window
// without any operation of its own.
TEST_F(KnihovnaOknoTest, ChangesOnDiskShowWhileTheWindowIsOpen) {
    auto v = view();
    const struct {
        const char* soubor;
        const char* nazev;
    } pripady[] = {
        {"Zvenku.md", "Zvenku"},
        {"Nový projekt z venku/Porada.md", "Porada z venku"},
    };
    for (const auto& pripad : pripady) {
        SCOPED_TRACE(pripad.soubor);
        const Prepis p = novy(u(pripad.nazev));
        const QString cesta = vKnihovne(u(pripad.soubor));
        QDir().mkpath(QFileInfo(cesta).absolutePath());
        ASSERT_TRUE(test::zapisSoubor(cesta, p.markdown().toUtf8()));
        EXPECT_TRUE(test::dockejSUdalostmi([&] { return kn().prepis(p.id).has_value(); }));

        ASSERT_TRUE(QFile::remove(cesta));
        EXPECT_TRUE(test::dockejSUdalostmi([&] { return !kn().prepis(p.id).has_value(); }));
    }
}

// A project name with "&" shows as it is in every menu that lists projects,
// and choosing it gives the name itself, not a keyboard mnemonic.
TEST_F(KnihovnaOknoTest, AnAmpersandInAProjectNameIsNoMnemonic) {
    const QString nazev = u("Marketing & PR");
    pridejProjekt(nazev);
    const Prepis p = ulozene({u("Porada")}, nazev).first();
    const auto polozka = [&](const QMenu& menu) -> QAction* {
        for (QAction* a : menu.actions()) {
            if (a->text().startsWith(u("Marketing"))) {
                return a;
            }
        }
        return nullptr;
    };

    QMenu presunout;
    QString vybrany;
    knMenuProjektu(&presunout, model(), [&](const QString& n) { vybrany = n; });
    KNHlavicka hlavicka(model());
    hlavicka.nastav(*kn().prepis(p.id), {}, {});
    emit hlavicka.projekt()->menu()->aboutToShow();

    for (const QMenu* menu : {&presunout, hlavicka.projekt()->menu()}) {
        QAction* a = polozka(*menu);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), u("Marketing && PR"));
        EXPECT_TRUE(QKeySequence::mnemonic(a->text()).isEmpty());
    }
    polozka(presunout)->trigger();
    EXPECT_EQ(vybrany, nazev);
}

// The window opens with a content of 1240 × 780 and goes no smaller than
// 980 × 620; its columns at their narrowest fit half of a 1366 px screen,
// and the window as it first opens reads a transcript in the wide layout.
TEST_F(KnihovnaOknoTest, TheWindowOpensAtItsSizeAndReadsWide) {
    const Prepis p = ulozene({u("Porada")}).first();
    KnihovnaOkno okno(new KNKnihovnaView(model()));
    EXPECT_EQ(okno.size(), QSize(1240, 780));
    EXPECT_EQ(okno.minimumSize(), QSize(980, 620));
    okno.show();
    EXPECT_LE(okno.minimumSizeHint().width(), 683);
    EXPECT_LE(okno.width(), 1366);
    KNDetailPrepisu* d = otevri(*okno.obsah(), p.id);
    ASSERT_NE(d, nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(d->cteni()->uzky()) << d->cteni()->width();
}

// The window opens again as it was closed: its size, its column widths and
// its section; damaged stored values leave the window as it is made. Either
// way it opens inside the screen's free area, with room for its title bar.
TEST_F(KnihovnaOknoTest, TheWindowRemembersItsSizeColumnsAndSection) {
    const QRect volno = QGuiApplication::primaryScreen()->availableGeometry();
    const auto naObrazovce = [&volno](const QWidget& okno) {
        return volno.contains(QRect(okno.pos(), okno.size().grownBy(UmisteniOkna::ramecekPredem)));
    };
    pridejProjekt(u("Web"));
    auto domena = DomenaNastaveni::otevri("test.rozlozeni." +
                                          QUuid::createUuid().toString(QUuid::WithoutBraces));
    QList<int> sloupce;
    // Its least size, or less where the screen is smaller still: with the
    // frame assumed before a window shows, and with the frame it then has.
    QWidget sonda;
    sonda.show();
    QApplication::processEvents();
    const QRect g = sonda.geometry();
    const QRect r = sonda.frameGeometry();
    const QMargins skutecny(g.left() - r.left(), g.top() - r.top(), r.right() - g.right(),
                            r.bottom() - g.bottom());
    sonda.close();
    const QSize velikost =
        KNMiry::nejmensiOkno.boundedTo(volno.size().shrunkBy(UmisteniOkna::ramecekPredem))
            .boundedTo(volno.size().shrunkBy(skutecny));
    {
        KnihovnaOkno okno(new KNKnihovnaView(model()));
        okno.pamatujRozlozeni(UlozeneNastaveni(*domena));
        okno.show();
        okno.resize(velikost);
        okno.obsah()->sloupce()->setSizes({180, 260, 320});
        test::stavOkna().nastavSekci(KNSekce::proProjekt(u("Web")));
        QApplication::processEvents();
        sloupce = okno.obsah()->sloupce()->sizes();
        okno.close();
    }
    test::stavOkna().nastavSekci(KNSekce::vsechny());

    KnihovnaOkno okno(new KNKnihovnaView(model()));
    okno.pamatujRozlozeni(UlozeneNastaveni(*domena));
    EXPECT_TRUE(naObrazovce(okno));
    okno.show();
    QApplication::processEvents();
    EXPECT_EQ(okno.size(), velikost);
    EXPECT_EQ(okno.obsah()->sloupce()->sizes(), sloupce);
    EXPECT_EQ(test::stavOkna().sekce(), KNSekce::proProjekt(u("Web")));
    // Moved half off the screen and closed, it opens again whole on it in
    // the same run.
    okno.move(volno.right() - okno.width() / 2, volno.bottom() - okno.height() / 2);
    okno.close();
    okno.show();
    EXPECT_TRUE(volno.contains(okno.frameGeometry()))
        << okno.frameGeometry().x() << "," << okno.frameGeometry().y();
    okno.close();

    // A frame an earlier version stored under its old key opens the window
    // once; saving moves it to the new key.
    const QString ulozena = domena->text(KliceNastaveni::oknoKnihovny).value_or(QString());
    ASSERT_FALSE(ulozena.isEmpty());
    domena->odeber(KliceNastaveni::oknoKnihovny);
    domena->zapis({{KliceNastaveni::knihovnaGeometrie, ulozena}});
    {
        KnihovnaOkno stare(new KNKnihovnaView(model()));
        stare.pamatujRozlozeni(UlozeneNastaveni(*domena));
        stare.show();
        QApplication::processEvents();
        EXPECT_EQ(stare.size(), velikost);
        stare.close();
    }
    EXPECT_TRUE(domena->text(KliceNastaveni::oknoKnihovny).has_value());
    EXPECT_FALSE(domena->ma(KliceNastaveni::knihovnaGeometrie));

    domena->zapis({{KliceNastaveni::oknoKnihovny, u("neni base64 !")},
                   {KliceNastaveni::knihovnaSloupce, QJsonArray{u("x"), u("-5"), u("3")}},
                   {KliceNastaveni::knihovnaSekce, 7}});
    KnihovnaOkno poskozene(new KNKnihovnaView(model()));
    poskozene.pamatujRozlozeni(UlozeneNastaveni(*domena));
    auto prazdna = DomenaNastaveni::otevri("test.rozlozeni." +
                                           QUuid::createUuid().toString(QUuid::WithoutBraces));
    KnihovnaOkno nove(new KNKnihovnaView(model()));
    nove.pamatujRozlozeni(UlozeneNastaveni(*prazdna));
    EXPECT_EQ(poskozene.size(), nove.size());
    EXPECT_TRUE(naObrazovce(poskozene));
    EXPECT_TRUE(naObrazovce(nove)) << nove.width() << "×" << nove.height();
}

}  // namespace
}  // namespace kvelo

int main(int argc, char** argv) {
    return kvelo::test::spustTestyPohledu<QApplication>(argc, argv);
}
