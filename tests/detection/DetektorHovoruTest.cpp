#include "detection/DetektorHovoru.h"

#include "core/Nastaveni.h"
#include "detection/DetekceCasovac.h"
#include "detection/DetekceLinux.h"
#include "detection/DetekceSnimac.h"
#include "platform/procesy/ProcesyJadra.h"
#include "platform/zvuk/ZvukovySystem.h"

#include "LogTestu.h"
#include "Nahradni.h"
#include "TestovaciHodiny.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace kvelo {
namespace {

using test::NahradneZamky;
using test::NahradniJadro;
using test::NahradniProhlizece;
using test::NahradniZvuk;

constexpr qint32 vlastni = 4242;

// The timer the test drives: each tik() is one firing.
struct RucniCasovac final : DetekceCasovac {
    struct Stav {
        std::function<void()> tik;
        bool bezi = false;
        int spusteni = 0;
        double prvni = 0;
        double perioda = 0;
    };
    std::shared_ptr<Stav> stav = std::make_shared<Stav>();
    void spust(double prvni, double perioda, std::function<void()> tik) override {
        *stav = {std::move(tik), true, stav->spusteni + 1, prvni, perioda};
    }
    void zastav() override { stav->bezi = false; }
};

// The offer of the state object: a call offered with a countdown.
struct NahradniNabidka final : NabidkaHovoru {
    std::optional<ZjistenyHovor> hovor;
    std::optional<int> odpocet;
    std::optional<ZjistenyHovor> nabidka() const override { return hovor; }
    std::optional<int> zbyvaOdpocet() const override { return odpocet; }
    void pozastavitOdpocet() override { odpocet.reset(); }
};

struct Zprava {
    double cas;
    bool zacatek;
    ZjistenyHovor hovor;
};

// The detector over a substitute sound server, process table, sleep locks
// and browsers, driven tick by tick on the test clock.
class DetektorHovoruSNahradnimServerem : public ::testing::Test {
protected:
    DetektorHovoruSNahradnimServerem() {
        jadro.procesy[100] = {"/opt/zoom/zoom", 1, "zoom"};
        jadro.procesy[200] = {"/opt/google/chrome/chrome", 1, "chrome"};
        jadro.procesy[300] = {"/usr/lib/slack/slack", 1, "slack"};
        auto z = std::make_unique<NahradniZvuk>();
        zvuk = z->data;
        auto l = std::make_unique<NahradneZamky>();
        zamky = l->data;
        cteniZamku = l->cteni;
        auto c = std::make_unique<RucniCasovac>();
        casovac = c->stav;
        detektor = std::make_unique<DetektorHovoru>(
            std::make_unique<DetekceSnimac>(std::move(z), jadro, std::move(l)), std::move(c),
            prohlizece, vlastni);
        detektor->onZacatek = [this](const ZjistenyHovor& h) {
            zpravy.push_back({ted(), true, h});
        };
        detektor->onKonec = [this](const ZjistenyHovor& h) { zpravy.push_back({ted(), false, h}); };
        start = hodiny.vcetneSpanku();
    }

    test::LogTestu log;

    double ted() const { return hodiny.vcetneSpanku() - start; }

    // One timer firing with the streams of this moment, and its delivery.
    void tik(std::vector<ZvukovyProud> proudy) {
        {
            std::lock_guard z(zvuk->zamek);
            zvuk->proudy = std::move(proudy);
        }
        ASSERT_TRUE(casovac->bezi);
        casovac->tik();
        detektor->pockejNaFronty();
        QCoreApplication::processEvents();
    }

    // Ticks every 1.5 s from now until `konec` seconds after the start.
    void behDo(double konec, const std::function<std::vector<ZvukovyProud>(double)>& proudy) {
        while (ted() <= konec + 1e-9) {
            tik(proudy(ted()));
            hodiny.posun(DetektorHovoru::intervalVzorku);
        }
    }

    test::TestovaciHodiny hodiny;
    NahradniJadro jadro;
    NahradniProhlizece prohlizece;
    std::shared_ptr<NahradniZvuk::Data> zvuk;
    std::shared_ptr<std::optional<std::vector<ZamekSpanku>>> zamky;
    std::shared_ptr<std::atomic<int>> cteniZamku;
    std::shared_ptr<RucniCasovac::Stav> casovac;
    std::unique_ptr<DetektorHovoru> detektor;
    std::vector<Zprava> zpravy;
    double start = 0;
};

TEST_F(DetektorHovoruSNahradnimServerem, CasovaOsaHovoru) {
    const QString chrome = QStringLiteral("com.google.Chrome");
    prohlizece.bezici = {chrome};
    prohlizece.odpovedi[chrome] =
        QStringLiteral("A\thttps://meet.google.com/abc-defg-hij\tTýdenní porada - Google Meet\n");
    *zamky = std::vector<ZamekSpanku>{};

    detektor->start();
    detektor->start();
    EXPECT_EQ(casovac->spusteni, 1);
    EXPECT_DOUBLE_EQ(casovac->prvni, 0.3);
    EXPECT_DOUBLE_EQ(casovac->perioda, 1.5);

    behDo(90, [](double t) {
        std::vector<ZvukovyProud> p;
        if (t <= 60) {
            p.push_back({100, "", true, true});
            p.push_back({100, "", false, true});
        }
        if (t <= 40) {
            p.push_back({200, "", true, true});
            p.push_back({200, "", false, true});
        }
        p.push_back({300, "", true, true});
        p.push_back({300, "", false, t >= 31.5});
        return p;
    });

    const struct {
        double cas;
        bool zacatek;
        const char* bundleID;
        bool jisty;
        const char* popis;
    } ocekavano[] = {
        {6, true, "us.zoom.xos", true, "Hovor v Zoomu"},
        {12, true, "com.google.Chrome", true, "Google Meet v Chrome: Týdenní porada"},
        {30, true, "com.tinyspeck.slackmacgap", false, "Hovor ve Slacku"},
        {37.5, true, "com.tinyspeck.slackmacgap", true, "Hovor ve Slacku"},
        {60, false, "com.google.Chrome", true, "Google Meet v Chrome: Týdenní porada"},
        {81, false, "us.zoom.xos", true, "Hovor v Zoomu"},
    };
    ASSERT_EQ(zpravy.size(), std::size(ocekavano));
    for (size_t i = 0; i < zpravy.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(zpravy[i].cas, ocekavano[i].cas);
        EXPECT_EQ(zpravy[i].zacatek, ocekavano[i].zacatek);
        EXPECT_EQ(zpravy[i].hovor.bundleID, ocekavano[i].bundleID);
        EXPECT_EQ(zpravy[i].hovor.jisty, ocekavano[i].jisty);
        EXPECT_EQ(zpravy[i].hovor.popis, QString::fromUtf8(ocekavano[i].popis));
    }
    EXPECT_EQ(zpravy[1].hovor.sluzba, "Google Meet");
    EXPECT_EQ(zpravy[1].hovor.nazevSchuzky, "Týdenní porada");
    EXPECT_EQ(zpravy[1].hovor.pid, 200);
    EXPECT_EQ(zpravy[1].hovor.aplikace, "Google Chrome");
    ASSERT_EQ(detektor->hovory().size(), 1u);
    EXPECT_EQ(detektor->aktivni, detektor->hovory().back());
    EXPECT_EQ(detektor->aktivni->bundleID, "com.tinyspeck.slackmacgap");

    const QString radky = log.novy();
    EXPECT_TRUE(radky.contains(QStringLiteral("Detekce: hlídání hovorů spuštěno")));
    EXPECT_EQ(radky.count(QStringLiteral("Detekce: hlídání hovorů spuštěno")), 1);
    EXPECT_TRUE(radky.contains(
        QStringLiteral("Detekce: us.zoom.xos drží mikrofon (pid 100, WebRTC ne, signál silný)")));
    EXPECT_TRUE(radky.contains(QStringLiteral(
        "Detekce: com.tinyspeck.slackmacgap drží mikrofon (pid 300, WebRTC ne, signál slabý, "
        "jen přijímá zvuk → jen nabídnout)")));
    EXPECT_TRUE(radky.contains(
        QStringLiteral("Detekce: com.tinyspeck.slackmacgap teď i přehrává / má WebRTC (pid 300")));
    EXPECT_TRUE(radky.contains(
        QStringLiteral("Detekce: podle karty prohlížeče [Google Meet, název schůzky znám]")));
    EXPECT_TRUE(radky.contains(
        QStringLiteral("Detekce: us.zoom.xos už 20 s nepoužívá mikrofon, hovor skončil")));
    EXPECT_FALSE(radky.contains(QStringLiteral("Týdenní porada")));

    detektor->stop();
    detektor->stop();
    EXPECT_TRUE(detektor->hovory().empty());
    EXPECT_FALSE(detektor->aktivni);
    EXPECT_EQ(zpravy.size(), std::size(ocekavano));
    EXPECT_EQ(log.novy().count(QStringLiteral("Detekce: hlídání hovorů zastaveno")), 1);
}

// A start already on its way to the main thread is dropped by a stop, also
// when a new start follows at once.
TEST_F(DetektorHovoruSNahradnimServerem, StopZahodiRozpracovane) {
    detektor->start();
    const auto zoom = [](double) {
        return std::vector<ZvukovyProud>{{100, "", true, true}, {100, "", false, true}};
    };
    behDo(4.5, zoom);
    zvuk->proudy = zoom(0);
    casovac->tik();
    detektor->pockejNaFronty();
    detektor->stop();
    detektor->start();
    QCoreApplication::processEvents();
    EXPECT_TRUE(zpravy.empty());
    EXPECT_TRUE(detektor->hovory().empty());

    // The state machine started afresh: the call is announced 5 s later.
    hodiny.posun(1.5);
    behDo(ted() + 6, zoom);
    ASSERT_EQ(zpravy.size(), 1u);
}

TEST_F(DetektorHovoruSNahradnimServerem, SlabyHovorZastaviOdpocet) {
    NahradniNabidka nabidka;
    detektor->nastavNabidku(&nabidka);
    detektor->onZacatek = [&](const ZjistenyHovor& h) {
        zpravy.push_back({ted(), true, h});
        nabidka.hovor = h;
        nabidka.odpocet = 10;
    };
    detektor->start();
    behDo(40, [](double t) {
        return std::vector<ZvukovyProud>{{100, "", true, true}, {100, "", false, t >= 33}};
    });
    ASSERT_EQ(zpravy.size(), 2u);
    EXPECT_FALSE(zpravy[0].hovor.jisty);
    EXPECT_EQ(zpravy[0].hovor.doLogu(), "slabý signál");
    EXPECT_TRUE(zpravy[1].hovor.jisty);
    EXPECT_EQ(zpravy[1].hovor.popis, zpravy[0].hovor.popis);
    EXPECT_EQ(zpravy[1].hovor.doLogu(), "bez podrobností");
    // Stopped after the weak start; the certain one keeps its countdown.
    EXPECT_EQ(nabidka.odpocet, 10);
    EXPECT_EQ(log.novy().count(QStringLiteral(
                  "Detekce: us.zoom.xos jen přijímá zvuk (hlasová zpráva, diktování?), nabízím "
                  "bez odpočtu")),
              1);
}

TEST_F(DetektorHovoruSNahradnimServerem, NikdyNenabizetNectaKarty) {
    const QString chrome = QStringLiteral("com.google.Chrome");
    prohlizece.bezici = {chrome};
    prohlizece.odpovedi[chrome] =
        QStringLiteral("A\thttps://meet.google.com/abc-defg-hij\tPorada\n");
    Nastaveni::domena().nastavTexty(QStringLiteral("nikdyNenabizet"), {chrome});
    detektor->start();
    behDo(6, [](double) {
        return std::vector<ZvukovyProud>{{200, "", true, true}, {200, "", false, true}};
    });
    Nastaveni::domena().odeber(QStringLiteral("nikdyNenabizet"));
    ASSERT_EQ(zpravy.size(), 1u);
    EXPECT_EQ(zpravy[0].hovor.popis, "Hovor v Google Chrome");
    EXPECT_EQ(zpravy[0].hovor.sluzba, std::nullopt);
    EXPECT_EQ(prohlizece.cteni, 0);
    EXPECT_EQ(log.novy().count(QStringLiteral(
                  "Detekce: zámky spánku (logind) nejdou přečíst, rozhoduji jen podle mikrofonu")),
              1);
}

TEST_F(DetektorHovoruSNahradnimServerem, ZapomenBezKonce) {
    detektor->start();
    const auto zoom = [](double) {
        return std::vector<ZvukovyProud>{{100, "", true, true}, {100, "", false, true}};
    };
    behDo(6, zoom);
    ASSERT_EQ(detektor->hovory().size(), 1u);
    detektor->zapomen(QStringLiteral("us.zoom.xos"));
    EXPECT_TRUE(detektor->hovory().empty());
    EXPECT_FALSE(detektor->aktivni);
    behDo(ted() + 6, zoom);
    ASSERT_EQ(zpravy.size(), 2u);
    EXPECT_TRUE(zpravy[1].zacatek);
    EXPECT_EQ(zpravy[1].hovor.bundleID, "us.zoom.xos");
}

// The lock list is the dearest question of a sample: Kvelo's own recording
// of the microphone is nobody in a call, so while it records by hand the
// samples leave the list alone until another application takes the
// microphone.
TEST_F(DetektorHovoruSNahradnimServerem, VlastniNahravaniNeptaSeNaZamky) {
    *zamky = std::vector<ZamekSpanku>{};
    detektor->start();
    behDo(6, [](double) { return std::vector<ZvukovyProud>{{vlastni, "", true, true}}; });
    EXPECT_EQ(*cteniZamku, 0);
    tik({{vlastni, "", true, true}, {100, "", true, true}});
    EXPECT_EQ(*cteniZamku, 1);
}

// With the playback of an application watched, samples list playing
// processes even while no capture device runs.
TEST_F(DetektorHovoruSNahradnimServerem, SledovanePrehravani) {
    zvuk->zarizeni = std::vector<ZvukoveZarizeni>{{1, false}};
    const QString zoom = QStringLiteral("us.zoom.xos");
    detektor->start();
    behDo(3, [](double) { return std::vector<ZvukovyProud>{{100, "", false, true}}; });
    EXPECT_FALSE(detektor->prehrava(zoom));
    detektor->sledujPrehravani(zoom);
    behDo(ted(), [](double) { return std::vector<ZvukovyProud>{{100, "", false, true}}; });
    EXPECT_TRUE(detektor->prehrava(zoom));
    hodiny.posun(3);
    EXPECT_TRUE(detektor->prehrava(zoom));
    hodiny.posun(0.5);
    EXPECT_FALSE(detektor->prehrava(zoom));
    EXPECT_FALSE(detektor->drziJenPrehravani(zoom));
}

// What the quit test's scan has reached, shared with the exit handler.
struct PrubehSkenu {
    std::mutex zamek;
    std::condition_variable zmena;
    bool vSkenu = false;
    // The scan asked about the second process: it has looked the first one
    // up in the application tables.
    bool poTabulkach = false;
};

PrubehSkenu& prubehSkenu() {
    static PrubehSkenu p;
    return p;
}

void oznam(bool PrubehSkenu::*co) {
    PrubehSkenu& p = prubehSkenu();
    const std::lock_guard z(p.zamek);
    p.*co = true;
    p.zmena.notify_all();
}

bool pockej(bool PrubehSkenu::*co) {
    PrubehSkenu& p = prubehSkenu();
    std::unique_lock z(p.zamek);
    return p.zmena.wait_for(z, std::chrono::seconds(30), [&] { return p.*co; });
}

// A sound server that takes a while over its stream list, as one under load
// does: the scan is under way for that long. Two processes record.
struct PomalyZvuk final : ZvukovySystem {
    std::optional<std::vector<ZvukoveZarizeni>> zarizeni() override {
        return std::vector<ZvukoveZarizeni>{{1, true}};
    }
    std::optional<std::vector<ZvukovyProud>> proudy() override {
        oznam(&PrubehSkenu::vSkenu);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return std::vector<ZvukovyProud>{{100, "", true, true}, {300, "", true, true}};
    }
};

// Zoom's and Slack's processes; tells when the scan asks about Slack's.
struct JadroSkenu final : ProcesyJadra {
    std::optional<QString> cesta(qint32 pid) const override {
        if (pid == 300) {
            oznam(&PrubehSkenu::poTabulkach);
            return QStringLiteral("/usr/lib/slack/slack");
        }
        return pid == 100 ? std::optional(QStringLiteral("/opt/zoom/zoom")) : std::nullopt;
    }
    QString jmeno(qint32) const override { return {}; }
    std::optional<qint32> rodic(qint32 pid) const override {
        return pid == 100 || pid == 300 ? std::optional<qint32>(1) : std::nullopt;
    }
    QString flatpak(qint32) const override { return {}; }
    QString jednotkaAplikace(qint32) const override { return {}; }
    std::vector<qint32> vsechny() const override { return {100, 300}; }
};

// The process runs on after static destruction until the scan has looked
// the applications up, so that a scan still running then reads the tables
// after they are gone.
void pockejNaSkenPoZaniku() {
    pockej(&PrubehSkenu::poTabulkach);
}

// At the application's quit the detector ends its threads and waits for the
// scan under way: when the process exits afterwards, no scan reads the
// application tables that static destruction takes down (AddressSanitizer
// ends the process at such a read).
TEST(DetektorHovoruUkonceni, SkenPrubehajiciPriUkonceniDobehnePredZanikemTabulek) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Registered before the tables exist, so it runs after their
            // destruction.
            std::atexit(&pockejNaSkenPoZaniku);
            DetekceLinux::identifikator(QStringLiteral("zoom"));
            JadroSkenu jadro;
            NahradniProhlizece prohlizece;
            auto casovac = std::make_unique<RucniCasovac>();
            const std::shared_ptr<RucniCasovac::Stav> tik = casovac->stav;
            DetektorHovoru detektor(std::make_unique<DetekceSnimac>(
                                        std::make_unique<PomalyZvuk>(), jadro,
                                        std::make_unique<NahradneZamky>()),
                                    std::move(casovac), prohlizece, vlastni);
            detektor.start();
            tik->tik();
            if (!pockej(&PrubehSkenu::vSkenu)) {
                std::_Exit(3);
            }
            detektor.ukonci();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kvelo
