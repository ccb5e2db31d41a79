#include "Cekani.h"
#include "koren/AppStav.h"
#include "koren/Ovladace.h"
#include "koren/ZapojOvladac.h"
#include "processing/PrioritaPrepisu.h"
#include "processing/Zpracovani.h"
#include "recorder/Nahravac.h"
#include "store/Sklad.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace kvelo {
namespace {

// A program that reaches the controller before its hooks are in fails at
// once, naming the call that installs them.
TEST(ZapojOvladac, ReachingTheControllerFirstNamesTheMissingCall) {
    // A fresh process, where nothing has installed the hooks yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            try {
                AppStav::shared();
            } catch (const std::logic_error& e) {
                const QString text = QString::fromUtf8(e.what());
                std::exit(text.contains("AppStav::shared") && text.contains("kvelo::zapojOvladac()")
                              ? 0
                              : 1);
            }
            std::exit(2);
        },
        ::testing::ExitedWithCode(0), "");
}

// The one call fills every hook of the layers below, also those a test
// emptied, and each hook hands what it reports to the state object as its
// signal on the main thread, also when its layer calls it from another
// thread.
TEST(ZapojOvladac, FillsEveryHookAndEachReachesItsSignalOnTheMainThread) {
    Zpracovani& fronta = Zpracovani::shared();
    fronta.onZmena = nullptr;
    fronta.onHotovo = nullptr;
    fronta.onSelhalo = nullptr;
    fronta.onCekaNaModel = nullptr;
    fronta.nahravanaSeance = nullptr;
    Sklad::nastavPriOdepreniPristupu(nullptr);
    zapojOvladac();
    zapojOvladac();  // a second call installs the same hooks once more
    AppStav& app = AppStav::shared();
    ZverejnenyStav& stav = app.stav();
    Nahravac& nahravac = app.ovladace().nahravani.nahravac();
    DetektorHovoru& detektor = app.ovladace().nabidky.detektor();

    // Each signal as "name payload", and whether it came on the main thread.
    QStringList prijato;
    bool mimoHlavni = false;
    const auto zapis = [&](const QString& text) {
        prijato.append(text);
        mimoHlavni |= QThread::currentThread() != QCoreApplication::instance()->thread();
    };
    const std::vector<QMetaObject::Connection> spojeni{
        QObject::connect(&app.zpravy(), &ZpravyVrstev::zpracovaniZmena,
                         [&] { zapis(QStringLiteral("zpracovaniZmena")); }),
        QObject::connect(&app.zpravy(), &ZpravyVrstev::zpracovaniHotovo,
                         [&](const Prepis& p) { zapis("zpracovaniHotovo " + p.id); }),
        QObject::connect(&app.zpravy(), &ZpravyVrstev::zpracovaniSelhalo,
                         [&](const Seance& s) { zapis("zpracovaniSelhalo " + s.id); }),
        QObject::connect(&app.zpravy(), &ZpravyVrstev::zpracovaniCekaNaModel,
                         [&] { zapis(QStringLiteral("zpracovaniCekaNaModel")); }),
        QObject::connect(&app.zpravy(), &ZpravyVrstev::skladOdeprenPristup,
                         [&](const QString& popis) { zapis("skladOdeprenPristup " + popis); }),
        QObject::connect(&app.zpravy(), &ZpravyVrstev::nahravacSegment,
                         [&](const Segment& s) { zapis("nahravacSegment " + s.soubor); }),
        QObject::connect(&app.zpravy(), &ZpravyVrstev::nahravacChyba,
                         [&](const QString& text) { zapis("nahravacChyba " + text); }),
        QObject::connect(&app.zpravy(), &ZpravyVrstev::nahravacPredani,
                         [&](const NahravacPredani& p) { zapis("nahravacPredani " + p.novy); }),
        QObject::connect(&app.zpravy(), &ZpravyVrstev::detektorZacatek,
                         [&](const ZjistenyHovor& h) { zapis("detektorZacatek " + h.bundleID); }),
        QObject::connect(&app.zpravy(), &ZpravyVrstev::detektorKonec,
                         [&](const ZjistenyHovor& h) { zapis("detektorKonec " + h.bundleID); }),
    };

    // Each hook called as its layer calls it: on the main thread, or from a
    // thread of its own.
    const auto zVlakna = [](const std::function<void()>& volani) { std::thread(volani).join(); };
    Prepis prepis;
    prepis.id = QStringLiteral("20261101-090000");
    Seance seance;
    seance.id = QStringLiteral("20261101-100000");
    NahravacPredani predani;
    predani.novy = QStringLiteral("mic-002.caf");
    ZjistenyHovor hovor;
    hovor.bundleID = QStringLiteral("us.zoom.xos");
    ASSERT_TRUE(fronta.onZmena && fronta.onHotovo && fronta.onSelhalo && fronta.onCekaNaModel &&
                nahravac.onSegment && nahravac.onChyba && nahravac.onPredani &&
                detektor.onZacatek && detektor.onKonec);
    fronta.onZmena();
    fronta.onHotovo(prepis);
    fronta.onSelhalo(seance);
    zVlakna([&] { fronta.onCekaNaModel(); });
    zVlakna([] { Sklad::priOdepreniPristupu(QStringLiteral("Dokumenty/Kvelo")); });
    nahravac.onSegment(Segment{Stopa::system, QStringLiteral("system-001.caf"), 2.5});
    nahravac.onChyba(QStringLiteral("Mikrofon ztichl."));
    zVlakna([&] { nahravac.onPredani(predani); });
    detektor.onZacatek(hovor);
    detektor.onKonec(hovor);

    const QStringList ocekavane{
        "zpracovaniZmena",
        "zpracovaniHotovo 20261101-090000",
        "zpracovaniSelhalo 20261101-100000",
        "zpracovaniCekaNaModel",
        "skladOdeprenPristup Dokumenty/Kvelo",
        "nahravacSegment system-001.caf",
        "nahravacChyba Mikrofon ztichl.",
        "nahravacPredani mic-002.caf",
        "detektorZacatek us.zoom.xos",
        "detektorKonec us.zoom.xos",
    };
    // Work that an earlier test of this program left in the processing queue
    // may still report through the same signals: this test counts only its
    // own. A notice without a payload can come from that work too, so it
    // must arrive, once or more; every report that names this test's data
    // arrives exactly once, which a hook installed twice would break.
    const auto vlastni = [&] {
        QStringList jen;
        for (const QString& zaznam : prijato) {
            if (ocekavane.contains(zaznam) && (zaznam.contains(u' ') || !jen.contains(zaznam))) {
                jen.append(zaznam);
            }
        }
        jen.sort();
        return jen;
    };
    EXPECT_TRUE(test::dockejSUdalostmi([&] { return vlastni().size() >= ocekavane.size(); }));
    QStringList serazene = ocekavane;
    serazene.sort();
    EXPECT_EQ(vlastni(), serazene)
        << "each hook once, to its own signal: " << prijato.join(u',').toStdString();
    EXPECT_FALSE(mimoHlavni);

    // The queue asks the state object which recording runs now.
    ASSERT_TRUE(fronta.nahravanaSeance);
    EXPECT_EQ(fronta.nahravanaSeance(), std::nullopt);
    Seance nahravana;
    nahravana.id = QStringLiteral("20261101-110000");
    stav.setSeance(nahravana);
    EXPECT_EQ(fronta.nahravanaSeance(), QStringLiteral("20261101-110000"));

    // Recognition gives way while the state object says a recording runs.
    EXPECT_TRUE(PrioritaPrepisu::nahravaSe());
    stav.setSeance(std::nullopt);
    EXPECT_FALSE(PrioritaPrepisu::nahravaSe());
    EXPECT_EQ(fronta.nahravanaSeance(), std::nullopt);

    for (const auto& s : spojeni) {
        QObject::disconnect(s);
    }
}

}  // namespace
}  // namespace kvelo
