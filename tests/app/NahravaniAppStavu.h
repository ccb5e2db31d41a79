#pragma once

// The central state object as the application starts it, over a simulated
// sound server, a detector that never sees a real call and the test clock;
// the processing queue records what it is asked to process and fails it.

#include "app/OknaAplikace.h"
#include "koren/AppStav.h"
#include "koren/Ovladace.h"
#include "koren/ZapojOvladac.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <mutex>
#include <stdexcept>
#include "CekajiciZmena.h"
#include "Cekani.h"
#include "Nahradni.h"
#include "SimulovanyZvukovySystem.h"
#include "SoukromaSbernice.h"
#include "TestovaciDomov.h"
#include "TestovaciHodiny.h"
#include "TestovaciLog.h"
#include "TestovaciServerOznameni.h"
#include "TestovaciSoubory.h"
#include "UklidStavu.h"
#include "ZaznamOken.h"
#include "core/Cesty.h"
#include "core/Nastaveni.h"
#include "detection/DetekceCasovac.h"
#include "detection/DetekceSnimac.h"
#include "platform/energie/DrzeniSpanku.h"
#include "processing/Zpracovani.h"
#include "recorder/DotazNahravani.h"
#include "recorder/MistoNaDisku.h"
#include "recorder/Nahravac.h"

namespace kvelo {
namespace {

using test::SimulovanyZvukovySystem;

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// A certain Zoom call, as the detector reports one.
inline ZjistenyHovor zoom() {
    ZjistenyHovor h;
    h.bundleID = QStringLiteral("us.zoom.xos");
    h.aplikace = QStringLiteral("Zoom");
    h.pid = 100;
    h.popis = QStringLiteral("Zoom");
    h.jisty = true;
    return h;
}

// The detector's timer: it fires only when a test takes a sample by hand,
// so calls reach the state object as the test reports them, through the
// detector's own hooks.
struct RucniCasovac final : DetekceCasovac {
    std::shared_ptr<std::function<void()>> tik;
    void spust(double, double, std::function<void()> t) override { *tik = std::move(t); }
    void zastav() override { *tik = nullptr; }
};

// The process table the detectors of these tests see.
test::NahradniJadro& jadroDetekce() {
    static test::NahradniJadro jadro;
    return jadro;
}

// What a test reaches of its detector: the sample it fires and the streams
// the substitute sound server reports.
struct NahradniDetekce {
    std::shared_ptr<std::function<void()>> tik = std::make_shared<std::function<void()>>();
    std::shared_ptr<test::NahradniZvuk::Data> proudy;
};

// The detector over a substitute sound server, process table, sleep locks
// and browsers: it sees only the streams a test reports, and only when the
// test takes a sample.
std::unique_ptr<DetektorHovoru> nahradniDetektor(NahradniDetekce& detekce) {
    static test::NahradniProhlizece prohlizece;
    auto zvuk = std::make_unique<test::NahradniZvuk>();
    detekce.proudy = zvuk->data;
    auto casovac = std::make_unique<RucniCasovac>();
    casovac->tik = detekce.tik;
    return std::make_unique<DetektorHovoru>(
        std::make_unique<DetekceSnimac>(std::move(zvuk), jadroDetekce(),
                                        std::make_unique<test::NahradneZamky>()),
        std::move(casovac), prohlizece, 4242);
}

// The ids the processing queue was asked to process; the substitute run
// fails each, so nothing heavier than this runs.
struct ZaznamFronty {
    std::mutex zamek;
    QStringList ids;
    bool obsahuje(const QString& id) {
        const std::lock_guard z(zamek);
        return ids.contains(id);
    }
};

// The central state object as the application starts it, over the simulated
// sound server (a microphone with a tone and an output whose sound the test
// sets), the substitute detector and the test clock. The free space is
// plenty unless a test says otherwise.
class Nahravani : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("KVELO_TEST_POVOLENI", "mikrofon=povoleno,zvuk=povoleno,oznameni=povoleno", 1);
        ::setenv("KVELO_TEST_VOLNO_MB", "100000", 1);
        mic = zvuk->pridej(SimulovanyZvukovySystem::vstup(QStringLiteral("mik")));
        vystup = zvuk->pridej(SimulovanyZvukovySystem::vystup(QStringLiteral("vystup")));
        zvuk->nastavVychozi(mic, vystup);
        zvuk->nastavZadost(true, true);
        zapojOvladac();
        app().nahradProTesty(zvuk, nahradniDetektor(detekce));
        zapojOvladac();
        Zpracovani::shared().beh = [z = fronta](Zpracovani&, Seance& s,
                                                const Zpracovani::Rezim&) -> Prepis {
            {
                const std::lock_guard zamek(z->zamek);
                z->ids.append(s.id);
            }
            throw std::runtime_error("náhradní běh nezpracovává");
        };
        Nastaveni& n = Nastaveni::shared();
        n.zapis(PolozkyNastaveni::rezim, RezimDetekce::zeptat);
        n.zapis(PolozkyNastaveni::odpocetSekund, 15);
        n.zapis(PolozkyNastaveni::vzdyNahravat, {});
        n.zapis(PolozkyNastaveni::nikdyNenabizet, {});
        app().spust();
        QCoreApplication::processEvents();
        okna.zaznam.clear();
    }

    void TearDown() override {
        ovladace().nahravani.zahodit();
        ovladace().nabidky.zavri();
        // A recording that ended is queued one main-queue turn later, off
        // the main thread: that turn and the queuing first (and the start's
        // recovery), then the substitute runs still under way, then their
        // reports, so that all of them reach this test and none a later one.
        QCoreApplication::processEvents();
        test::dockejSUdalostmi(
            [] { return !ovladace().zpracovani.zarazuje() && !ovladace().zpracovani.obnovuje(); });
        Zpracovani::shared().fronta().sync([] {});
        QCoreApplication::processEvents();
        hodiny.posun(1.5);
        test::dorucCekajiciZmenu();
        app().odpojProTesty();
        nastavOknaProTesty(std::nullopt);
        ::unsetenv("KVELO_TEST_VOLNO_SOUBOR");
        ::unsetenv("KVELO_TEST_VOLNO_MB");
        ::unsetenv("KVELO_TEST_POVOLENI");
        ovladace().nahravani.nahravac().dobehni();
        QCoreApplication::processEvents();
        // Last: the recorder's end, delivered in the turn above, can still
        // post a notice, which a later test would find on the shared state.
        test::uklidZobrazene();
        stav().setZpracovavane({});
    }

    static AppStav& app() { return AppStav::shared(); }
    static ZverejnenyStav& stav() { return app().stav(); }
    static Ovladace& ovladace() { return app().ovladace(); }

    // `sekund` of sound from the running streams while the clock moves on,
    // in steps of `krok`; each step waits until the recording tick (or the
    // countdown) has seen the new time.
    void bez(double sekund, double krok = 0.1) {
        for (double t = 0; t < sekund - 1e-9; t += krok) {
            zvuk->dodej(krok);
            hodiny.posun(krok);
            ovladace().nahravani.nahravac().dobehni();
            const QDateTime ted = Hodiny::ted();
            ASSERT_TRUE(
                test::dockejSUdalostmi([&] { return !stav().nahrava() || stav().ted() == ted; }));
        }
    }

    // One sample of the detector with these streams of the sound server,
    // delivered.
    void vzorekDetekce(std::vector<ZvukovyProud> proudy) {
        {
            const std::lock_guard z(detekce.proudy->zamek);
            detekce.proudy->proudy = std::move(proudy);
        }
        ASSERT_TRUE(*detekce.tik);
        (*detekce.tik)();
        ovladace().nabidky.detektor().pockejNaFronty();
        QCoreApplication::processEvents();
    }

    // Starts a recording by hand (or of `hovor`) and waits for it to run.
    QString zacni(const std::optional<ZjistenyHovor>& hovor = std::nullopt) {
        ovladace().nahravani.zacni(hovor);
        EXPECT_TRUE(test::dockejSUdalostmi([] { return stav().nahrava(); }));
        return stav().nahrava() ? stav().seance()->id : QString();
    }

    static QJsonObject meta(const QString& id) {
        return QJsonDocument::fromJson(
                   test::prectiSoubor(QDir(Cesty::nahravky()).filePath(id + "/meta.json")))
            .object();
    }

    test::TestovaciHodiny hodiny{QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC)};
    test::ZaznamOken okna;
    std::shared_ptr<SimulovanyZvukovySystem> zvuk = std::make_shared<SimulovanyZvukovySystem>();
    std::shared_ptr<ZaznamFronty> fronta = std::make_shared<ZaznamFronty>();
    NahradniDetekce detekce;
    quint32 mic = 0;
    quint32 vystup = 0;
};

}  // namespace
}  // namespace kvelo
