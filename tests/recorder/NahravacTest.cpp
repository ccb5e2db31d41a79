#include "recorder/Nahravac.h"

#include "Cekani.h"
#include "SimulovanyZvukovySystem.h"
#include "TestovaciDomov.h"
#include "TestovaciHodiny.h"
#include "Zvuk.h"
#include "recorder/NahravacCA.h"
#include "recorder/NahravacChyba.h"
#include "recorder/NahravacMicZdroj.h"
#include "recorder/NahravacPovoleni.h"
#include "recorder/NahravacRizeni.h"
#include "recorder/NahravacSystemZdroj.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <mutex>
#include <numbers>
#include <stdexcept>
#include <thread>

namespace kvelo {
namespace {

using test::SimulovanyZvukovySystem;

// The recorder on the simulated sound server, with the test clock: one
// microphone and one output, both the defaults.
class NahravacTest : public ::testing::Test {
protected:
    NahravacTest() {
        mic = zvuk->pridej(SimulovanyZvukovySystem::vstup(QStringLiteral("mik-a")));
        vystup = zvuk->pridej(SimulovanyZvukovySystem::vystup(QStringLiteral("vystup-a")));
        zvuk->nastavVychozi(mic, vystup);
        rec->onChyba = [this](const QString& text) { chyby.push_back(text); };
        rec->onPredani = [this](const NahravacPredani& p) {
            const std::lock_guard zamek(zamekPredani);
            predani.push_back(p);
        };
    }

    ~NahravacTest() override {
        rec.reset();
        EXPECT_EQ(zvuk->pocetZaznamu(), 0) << "a stream outlived the recorder";
        EXPECT_EQ(zvuk->pocetOdberu(), 0) << "a subscription outlived the recorder";
    }

    // Moves the clock and lets the recorder's queues and the main thread do
    // what became due.
    void krok(double sekund) {
        hodiny.posun(sekund);
        rec->dobehni();
        QCoreApplication::processEvents();
    }

    // Every running stream delivers `sekund` of its signal while the clock
    // moves along, in 0.1 s steps.
    void nahravej(double sekund) {
        for (double t = 0; t < sekund - 1e-9; t += 0.1) {
            zvuk->dodej(0.1);
            krok(0.1);
        }
    }

    std::vector<NahravacPredani> predaniKopie() {
        const std::lock_guard zamek(zamekPredani);
        return predani;
    }

    // Nothing of the recording runs any more.
    void nicNebezi() {
        rec->dobehni();
        EXPECT_EQ(zvuk->pocetZaznamu(), 0);
        EXPECT_EQ(zvuk->pocetOdberu(), 0);
        EXPECT_EQ(rec->cekajicichUkolu(), 0u);
    }

    QStringList soubory() const {
        return QDir(slozka).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // In UTC: moving it from a second thread then needs no time-zone
    // conversion, which the C library does under a lock the thread checker
    // cannot see.
    test::TestovaciHodiny hodiny{QDateTime(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC)};
    std::shared_ptr<SimulovanyZvukovySystem> zvuk = std::make_shared<SimulovanyZvukovySystem>();
    quint32 mic = 0;
    quint32 vystup = 0;
    // Sleep and wake notices come from the test (uspani(), probuzeni()), not
    // from the machine's system bus.
    std::unique_ptr<Nahravac> rec = std::make_unique<Nahravac>(zvuk, Nahravac::ZdrojSpanku());
    std::vector<QString> chyby;
    std::mutex zamekPredani;
    std::vector<NahravacPredani> predani;
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("nahravka"));
    const QDateTime zacatek = Hodiny::ted();
};

TEST_F(NahravacTest, AMicrophoneThatFailsThreeTimesFailsTheStartAndLeavesNothingRunning) {
    struct Pripad {
        const char* nazev;
        bool bezVstupu;
        NahravacChyba::Druh druh;
    };
    const Pripad pripady[] = {
        {"no input at all", true, NahravacChyba::Druh::zadnyMikrofon},
        {"an input whose streams never start", false, NahravacChyba::Druh::mikrofon},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        if (p.bezVstupu) {
            zvuk->nastavVychozi(std::nullopt, vystup);
        } else {
            zvuk->nastavVychozi(mic, vystup);
            zvuk->selzeStart(-1, 1000);
        }
        const auto znacka = test::logText().size();
        // The pauses between the attempts wait for the clock: move it along.
        std::atomic<bool> hotovo{false};
        std::thread pohon([&] {
            while (!hotovo) {
                hodiny.posun(0.01);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        try {
            rec->start(slozka, zacatek);
            ADD_FAILURE() << "the start succeeded";
        } catch (const NahravacChyba& chyba) {
            EXPECT_EQ(chyba.druh(), p.druh);
        }
        hotovo = true;
        pohon.join();
        EXPECT_FALSE(rec->bezi());
        const QString log = test::logOd(znacka);
        for (int pokus = 1; pokus <= 3; ++pokus) {
            EXPECT_TRUE(log.contains(
                QStringLiteral("Nahrávač: mikrofon se nespustil (pokus %1): ").arg(pokus)))
                << log.toStdString();
        }
        EXPECT_FALSE(log.contains(QStringLiteral("(pokus 4)")));
        nicNebezi();
        EXPECT_EQ(soubory(), QStringList());
    }
}

TEST_F(NahravacTest, AFolderThatCannotBeWrittenFailsBeforeAnyDeviceIsTouched) {
    try {
        rec->start(slozka + QStringLiteral("/chybi"), zacatek);
        ADD_FAILURE() << "the start succeeded";
    } catch (const NahravacChyba& chyba) {
        EXPECT_EQ(chyba.druh(), NahravacChyba::Druh::soubor);
    }
    EXPECT_EQ(zvuk->pocetStartu(), 0);
    nicNebezi();
}

TEST_F(NahravacTest, WithoutADefaultOutputTheMicrophoneRecordsAndTheUserIsToldOnce) {
    zvuk->nastavVychozi(mic, std::nullopt);
    rec->start(slozka, zacatek);
    nahravej(1.0);
    // A device change makes the computer's sound try again: it fails the
    // same way and is not told twice.
    rec->simulujZmenuZarizeni();
    nahravej(1.0);
    const QString text = NahravacChyba::zadnyVystup().popis();
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return !chyby.empty(); }));
    krok(10);
    EXPECT_EQ(chyby, std::vector<QString>({text}));
    rec->stop();
    EXPECT_TRUE(soubory().contains(QStringLiteral("mic-001.caf")))
        << soubory().join(' ').toStdString();
    EXPECT_FALSE(soubory().contains(QStringLiteral("system-001.caf")));
    nicNebezi();

    // A new recording may tell it again.
    rec->start(slozka, zacatek);
    rec->nahlas(QStringLiteral("Jiný problém."));
    rec->nahlas(QStringLiteral("Jiný problém."));
    rec->dobehni();
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return chyby.size() >= 3; }));
    krok(1);
    // The new recording's computer sound tells its own problem again, in
    // whatever order with the other.
    EXPECT_EQ(chyby.size(), 3u);
    EXPECT_EQ(std::count(chyby.begin(), chyby.end(), text), 2);
    EXPECT_EQ(std::count(chyby.begin(), chyby.end(), QStringLiteral("Jiný problém.")), 1);
}

TEST_F(NahravacTest, AStopRightAfterTheStartCreatesNoComputerSoundSource) {
    // Holds the computer-sound queue until the stop is done, as a busy
    // machine might.
    std::promise<void> pust;
    std::shared_future<void> uvolneni = pust.get_future().share();
    rec->frontaRizeni(Stopa::system).async([uvolneni] { uvolneni.wait(); });
    rec->start(slozka, zacatek);
    EXPECT_TRUE(rec->bezi());
    rec->stop();
    pust.set_value();
    nicNebezi();
    EXPECT_EQ(zvuk->pocetStartu(), 1) << "only the microphone may have started";
    EXPECT_FALSE(rec->bezi());
}

// The recorder's threads by name: its queues' labels end in
// "nahravac.mic", "nahravac.system", "nahravac.posluchac" and the write
// queues' in "zapis.mic" and "zapis.system".
int vlaknaNahravace() {
    int pocet = 0;
    const QStringList vlakna =
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& id : vlakna) {
        QFile comm(QStringLiteral("/proc/self/task/") + id + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly)) {
            const QByteArray nazev = comm.readAll();
            pocet += nazev.contains("ravac") || nazev.contains("zapis") ? 1 : 0;
        }
    }
    return pocet;
}

// The application's quit ends the recorder while its streams deliver: the
// segment files are closed, the streams and the subscription are gone and
// none of its threads runs on, so nothing of it works while static
// destruction takes the process down; later deliveries reach nothing.
TEST_F(NahravacTest, TheQuitEndsEveryThreadOfARunningRecording) {
    rec->start(slozka, zacatek);
    nahravej(1);
    // The three named queues and both write queues.
    const int pred = vlaknaNahravace();
    ASSERT_GE(pred, 5);
    std::atomic<bool> dost = false;
    std::thread server([&] {
        while (!dost) {
            zvuk->dodej(0.01);
        }
    });
    rec->ukonci();
    EXPECT_EQ(vlaknaNahravace(), pred - 5);
    EXPECT_EQ(zvuk->pocetZaznamu(), 0);
    EXPECT_EQ(zvuk->pocetOdberu(), 0);
    EXPECT_EQ(rec->cekajicichUkolu(), 0u);
    dost = true;
    server.join();
    EXPECT_TRUE(soubory().contains(QStringLiteral("mic-001.caf")));
    EXPECT_TRUE(soubory().contains(QStringLiteral("system-001.caf")));
    EXPECT_THROW(rec->start(slozka, zacatek), std::logic_error);
}

TEST_F(NahravacTest, AStartWhileRecordingEndsThatRecordingFirst) {
    rec->start(slozka, zacatek);
    nahravej(0.5);
    const QString druha = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("druha"));
    const auto znacka = test::logText().size();
    rec->start(druha, zacatek);
    EXPECT_TRUE(test::logOd(znacka).contains(QStringLiteral("Nahrávač: stop\n")));
    nahravej(0.5);
    rec->stop();
    EXPECT_TRUE(soubory().contains(QStringLiteral("mic-001.caf")));
    EXPECT_TRUE(soubory().contains(QStringLiteral("system-001.caf")));
    EXPECT_TRUE(QFile::exists(druha + QStringLiteral("/mic-001.caf")));
    EXPECT_TRUE(QFile::exists(druha + QStringLiteral("/system-001.caf")));
    nicNebezi();
}

// The computer sound restarts at once: the applications' streams have moved
// to the new output and the old one's monitor records only silence. A live
// microphone may take a moment.
TEST_F(NahravacTest, AChangedDefaultDeviceHandsItsTrackOverToTheNewDevice) {
    struct Pripad {
        Stopa stopa;
        const char* duvod;
        bool hned;  // restarted before the clock moves on
    };
    for (const Pripad& p : {Pripad{Stopa::mic, "změna výchozího vstupu", false},
                            Pripad{Stopa::system, "změna výchozího výstupu", true}}) {
        SCOPED_TRACE(textStopy(p.stopa).toStdString());
        rec->start(slozka, zacatek);
        nahravej(1.0);
        predani.clear();
        const auto znacka = test::logText().size();
        if (p.stopa == Stopa::mic) {
            const quint32 novy =
                zvuk->pridej(SimulovanyZvukovySystem::vstup(QStringLiteral("mik-b")));
            zvuk->nastavVychozi(novy, vystup);
        } else {
            const quint32 novy =
                zvuk->pridej(SimulovanyZvukovySystem::vystup(QStringLiteral("vystup-b")));
            zvuk->nastavVychozi(mic, novy);
        }
        const QString restart = QStringLiteral("Nahrávač: restart stopy ") + textStopy(p.stopa) +
                                QStringLiteral(" (") + QString::fromUtf8(p.duvod) +
                                QLatin1Char(')');
        krok(0);
        EXPECT_EQ(test::logOd(znacka).contains(restart), p.hned);
        nahravej(2.0);
        ASSERT_TRUE(test::dockejSUdalostmi([&] { return !predaniKopie().empty(); }));
        const NahravacPredani h = predaniKopie().front();
        EXPECT_EQ(h.stopa, p.stopa);
        EXPECT_EQ(h.novy, textStopy(p.stopa) + QStringLiteral("-002.caf"));
        EXPECT_TRUE(test::logOd(znacka).contains(restart));
        rec->stop();
        nicNebezi();
        zvuk->nastavVychozi(mic, vystup);
        QDir(slozka).removeRecursively();
        QDir().mkpath(slozka);
    }
}

TEST_F(NahravacTest, BothTracksRestartAfterAWake) {
    struct Pripad {
        const char* nazev;
        bool oznameni;  // the system's notices, else only the sleep counter
    };
    for (const Pripad& p : {Pripad{"notices", true}, Pripad{"sleep counter", false}}) {
        SCOPED_TRACE(p.nazev);
        rec->start(slozka, zacatek);
        nahravej(1.0);
        const auto znacka = test::logText().size();
        if (p.oznameni) {
            rec->uspani();
            hodiny.spi(60);
            rec->probuzeni();
            krok(1.0);
        } else {
            hodiny.spi(60);
            krok(2.0);  // the next watchdog tick
        }
        EXPECT_FALSE(test::logOd(znacka).contains(QStringLiteral("probuzení ze spánku")));
        krok(1.5);
        const QString log = test::logOd(znacka);
        for (const char* stopa : {"mic", "system"}) {
            EXPECT_TRUE(log.contains(QStringLiteral("Nahrávač: restart stopy ") +
                                     QString::fromUtf8(stopa) +
                                     QStringLiteral(" (probuzení ze spánku)")))
                << log.toStdString();
        }
        rec->stop();
        nicNebezi();
    }
}

// Between the system's sleep notice and the wake, and for 4 s after the
// sleep counter last moved, a capture without data is the sleep's doing: the
// watchdogs must not restart it.
TEST_F(NahravacTest, WatchdogsStayQuietAroundSleep) {
    const QString bezDat = QStringLiteral("s bez dat z");
    rec->start(slozka, zacatek);
    nahravej(1.0);
    zvuk->nastavSignal(mic, {test::SimulovanySignal::Druh::nic});
    zvuk->nastavSignal(vystup, {test::SimulovanySignal::Druh::nic});
    ZvukovyPristroj hraje = *zvuk->pristroj(vystup);
    hraje.bezi = true;
    zvuk->zmen(hraje);

    auto znacka = test::logText().size();
    rec->uspani();
    nahravej(12.0);
    EXPECT_FALSE(test::logOd(znacka).contains(bezDat)) << test::logOd(znacka).toStdString();

    // Once awake the watchdogs act again: after the wake's own restart, its
    // 4 s of quiet and 5 s without data, with room for a slow restart.
    rec->probuzeni();
    nahravej(20.0);
    EXPECT_TRUE(test::logOd(znacka).contains(
        QStringLiteral("Nahrávač: restart stopy mic (5 s bez dat z mikrofonu)")))
        << test::logOd(znacka).toStdString();
    rec->stop();
    nicNebezi();
}

TEST_F(NahravacTest, ScheduledRestartsKeepAnUrgentOneAndSkipWhatIsNotNeeded) {
    rec->start(slozka, zacatek);
    nahravej(1.0);
    const auto naplanuj = [&](const char* duvod, double za, bool jenKdyzTreba) {
        rec->frontaRizeni(Stopa::mic).sync([&] {
            rec->naplanujRestart(Stopa::mic, QString::fromUtf8(duvod), za, jenKdyzTreba);
        });
    };
    auto znacka = test::logText().size();
    // A later request replaces a later one; the microphone still fits.
    naplanuj("pozdější", 1.5, true);
    naplanuj("hned", 0, true);
    krok(0);
    QString log = test::logOd(znacka);
    EXPECT_TRUE(log.contains(
        QStringLiteral("Nahrávač: hned, mikrofon běží beze změny formátu — bez restartu")));
    EXPECT_FALSE(log.contains(QStringLiteral("restart stopy")));
    krok(2);
    EXPECT_FALSE(test::logOd(znacka).contains(QStringLiteral("pozdější")));

    // A later request does not push back an urgent one, but makes it
    // mandatory.
    znacka = test::logText().size();
    rec->frontaRizeni(Stopa::mic).sync([&] {
        rec->naplanujRestart(Stopa::mic, QStringLiteral("naléhavý"), 0, true);
        rec->naplanujRestart(Stopa::mic, QStringLiteral("odložený"), 1.5, false);
    });
    krok(0);
    log = test::logOd(znacka);
    EXPECT_TRUE(log.contains(QStringLiteral("Nahrávač: restart stopy mic (naléhavý)")));
    krok(2);
    EXPECT_FALSE(test::logOd(znacka).contains(QStringLiteral("odložený")));
    rec->stop();
    nicNebezi();
}

TEST_F(NahravacTest, AMicrophoneWhoseRateChangedIsEndedAndRestartedInTheNewFormat) {
    rec->start(slozka, zacatek);
    nahravej(0.5);
    const auto znacka = test::logText().size();
    ZvukovyPristroj p = *zvuk->pristroj(mic);
    p.frekvence = 44100;
    zvuk->zmen(p);
    nahravej(1.0);
    const QString log = test::logOd(znacka);
    EXPECT_TRUE(log.contains(QStringLiteral("data mikrofonu ve starém formátu už nezapisuji")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Nahrávač: nový segment mic-002.caf (44100 Hz, 1 k")));
    rec->stop();
    nicNebezi();
}

TEST_F(NahravacTest, FitChecksNameWhatChanged) {
    NahravacMicZdroj m;
    m.zarizeni = mic;
    m.format = test::mono48();
    m.kanaly = {1};
    NahravacSystemZdroj s;
    s.vystup = vystup;
    s.frekvence = 48000;
    s.kanalu = 2;
    s.frekvenceVystupu = 48000;
    using N = Nahravac::Nesedi;
    struct Pripad {
        const char* nazev;
        std::function<void()> zmena;
        std::optional<N> mikrofon;
        std::optional<N> pocitac;
    };
    const Pripad pripady[] = {
        {"nothing changed", [] {}, std::nullopt, std::nullopt},
        {"new rates",
         [&] {
             for (quint32 id : {mic, vystup}) {
                 ZvukovyPristroj p = *zvuk->pristroj(id);
                 p.frekvence = 44100;
                 zvuk->zmen(p);
             }
         },
         N{QStringLiteral("formát mikrofonu 48000 Hz/[1] → 44100 Hz/[1]"), true},
         N{QStringLiteral("formát monitoru výstupu 48000 Hz/2 k → 44100 Hz/2 k"), true}},
        {"devices gone",
         [&] {
             zvuk->odeber(mic);
             zvuk->odeber(vystup);
         },
         N{QStringLiteral("vstupní zařízení zmizelo"), false},
         N{QStringLiteral("výstupní zařízení zmizelo"), false}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        p.zmena();
        rec->frontaRizeni(Stopa::mic).sync([&] { EXPECT_EQ(rec->micNesedi(m), p.mikrofon); });
        rec->frontaRizeni(Stopa::system).sync([&] { EXPECT_EQ(rec->systemNesedi(s), p.pocitac); });
    }
}

TEST_F(NahravacTest, SimulatedDeviceChangesOnAnIdleRecorderScheduleNothing) {
    rec->simulujZmenuZarizeni();
    krok(5);
    EXPECT_EQ(rec->cekajicichUkolu(), 0u);
    EXPECT_EQ(zvuk->pocetStartu(), 0);
}

TEST_F(NahravacTest, APermissionQuestionIsWaitedForAtMostTwentySeconds) {
    struct Pripad {
        const char* nazev;
        PovoleniZachytu stav;
        bool lzeZadat;
        std::optional<bool> odpoved;
        const char* log;  // the outcome logged, none when nothing was asked
    };
    // The question goes out once per process: only the last case asks.
    NahravacPovoleni::zapomenZadostProTesty();
    const Pripad pripady[] = {
        {"already allowed", PovoleniZachytu::povoleno, true, true, nullptr},
        {"no answer", PovoleniZachytu::nezjisteno, true, std::nullopt,
         "bez odpovědi do 20 s, nahrávám bez čekání"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        zvuk->nastavPovoleni(p.stav);
        zvuk->nastavZadost(p.lzeZadat, p.odpoved);
        const auto znacka = test::logText().size();
        std::optional<bool> vysledek;
        Nahravac::pozadejOPovoleni(zvuk, [&](bool ano) { vysledek = ano; });
        if (p.log && !p.odpoved) {
            QCoreApplication::processEvents();
            EXPECT_FALSE(vysledek) << "answered before the time ran out";
            hodiny.posun(20);
        }
        ASSERT_TRUE(test::dockejSUdalostmi([&] { return vysledek.has_value(); }));
        EXPECT_TRUE(*vysledek);
        const QString log = test::logOd(znacka);
        if (p.log) {
            EXPECT_TRUE(log.contains(QStringLiteral("Nahrávač: povolení „Nahrávání systémového "
                                                    "zvuku“: ") +
                                     QString::fromUtf8(p.log)))
                << log.toStdString();
        } else {
            EXPECT_FALSE(log.contains(QStringLiteral("povolení"))) << log.toStdString();
        }
    }
}

// With no sound server answering, nothing says the microphone can be used,
// whatever the server would answer about the computer's sound.
TEST_F(NahravacTest, WithoutASoundServerThePermissionIsNotGranted) {
    NahravacPovoleni::zapomenZadostProTesty();
    zvuk->nastavPovoleni(PovoleniZachytu::povoleno);
    zvuk->nedostupny(true);
    std::optional<bool> vysledek;
    Nahravac::pozadejOPovoleni(zvuk, [&](bool ano) { vysledek = ano; });
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return vysledek.has_value(); }));
    EXPECT_FALSE(*vysledek);
    zvuk->nedostupny(false);
}

// The watchdogs' data rules on the advanced clock: a microphone without data
// is restarted after 5 s; one that delivers only zeros is restarted after
// 30 s and then reported to the user once; the computer's sound without data
// is restarted only while its output runs.
TEST_F(NahravacTest, WatchdogsRestartSilentCaptureAndWarnOnce) {
    const QString varovani = QStringLiteral(
        "Mikrofon „Mikrofon mik-a“ dodává jen ticho, stopa Já se nenahrává. Pokud nejsi ztlumený, "
        "zkontroluj vstup v\u00A0Nastavení systému\u00A0›\u00A0Zvuk.");
    rec->start(slozka, zacatek);
    nahravej(1.0);

    // No data from the microphone.
    auto znacka = test::logText().size();
    zvuk->nastavSignal(mic, {test::SimulovanySignal::Druh::nic});
    for (int i = 0; i < 4; ++i) {
        zvuk->dodej(2.0);
        krok(2.0);
    }
    EXPECT_TRUE(test::logOd(znacka).contains(
        QStringLiteral("Nahrávač: restart stopy mic (5 s bez dat z mikrofonu)")))
        << test::logOd(znacka).toStdString();

    // Only zeros: a restart first, then one warning, however long it lasts.
    zvuk->nastavSignal(mic, {test::SimulovanySignal::Druh::nuly});
    znacka = test::logText().size();
    nahravej(34.0);
    EXPECT_TRUE(test::logOd(znacka).contains(
        QStringLiteral("Nahrávač: restart stopy mic (30 s samé nuly z mikrofonu)")))
        << test::logOd(znacka).toStdString();
    EXPECT_EQ(std::count(chyby.begin(), chyby.end(), varovani), 0);
    nahravej(64.0);
    EXPECT_TRUE(test::logOd(znacka).contains(
        QStringLiteral("Nahrávač: mikrofon „Mikrofon mik-a“ dodává samé nuly i po restartu")));
    EXPECT_EQ(std::count(chyby.begin(), chyby.end(), varovani), 1);

    // The computer's sound stops delivering: nothing is missing while its
    // output is idle, a restart once the output runs.
    const QString restartSystemu =
        QStringLiteral("Nahrávač: restart stopy system (5 s bez dat ze zvuku počítače)");
    zvuk->nastavSignal(mic, {});
    zvuk->nastavSignal(vystup, {test::SimulovanySignal::Druh::nic});
    znacka = test::logText().size();
    nahravej(8.0);
    EXPECT_FALSE(test::logOd(znacka).contains(restartSystemu));
    ZvukovyPristroj hraje = *zvuk->pristroj(vystup);
    hraje.bezi = true;
    zvuk->zmen(hraje);
    nahravej(8.0);
    EXPECT_TRUE(test::logOd(znacka).contains(restartSystemu)) << test::logOd(znacka).toStdString();

    // Zeros from the computer's sound while another process plays: with the
    // permission granted only a log line, without it one message as well,
    // each once until sound returns.
    const QString nuly =
        QStringLiteral("Nahrávač: 30 s samé nuly ze zvuku počítače, i když jiný proces přehrává");
    zvuk->nastavCiziPrehravani(true);
    for (const PovoleniZachytu povoleni : {PovoleniZachytu::povoleno, PovoleniZachytu::odmitnuto}) {
        SCOPED_TRACE(NahravacPovoleni::text(povoleni).toStdString());
        zvuk->nastavSignal(vystup, {});
        nahravej(3.0);
        zvuk->nastavPovoleni(povoleni);
        zvuk->nastavSignal(vystup, {test::SimulovanySignal::Druh::nuly});
        znacka = test::logText().size();
        const auto zprav = chyby.size();
        nahravej(70.0);
        const QString log = test::logOd(znacka);
        EXPECT_EQ(log.count(nuly), 1) << log.toStdString();
        if (povoleni == PovoleniZachytu::povoleno) {
            EXPECT_TRUE(log.contains(nuly + "; povolení je udělené, nejspíš digitální ticho"));
            EXPECT_EQ(chyby.size(), zprav);
        } else {
            EXPECT_TRUE(log.contains(nuly + " (povolení: odmitnuto) → nejspíš chybí povolení"));
            EXPECT_EQ(std::count(chyby.begin(), chyby.end(), zpravaPovoleniSystemu()), 1);
        }
    }
    zvuk->nastavPovoleni(PovoleniZachytu::povoleno);
    rec->stop();
    nicNebezi();
}

// Each watchdog tick asks the server for its devices and defaults once, and
// for its streams at most once (the zero rule for the computer's sound asks
// whether another process plays), however many questions its checks have.
TEST_F(NahravacTest, EachWatchdogTickReadsTheServerOnce) {
    zvuk->nastavCiziPrehravani(true);
    zvuk->nastavSignal(vystup, {test::SimulovanySignal::Druh::nuly});
    rec->start(slozka, zacatek);
    nahravej(3.0);
    const int pred = zvuk->pocetDotazu();
    constexpr double sekund = 20;
    nahravej(sekund);
    // Both tracks' ticks, with one to spare for each.
    const int tiku = 2 * (static_cast<int>(sekund / NahravacRizeni::periodaHlidace) + 1);
    EXPECT_LE(zvuk->pocetDotazu() - pred, 2 * tiku);
    rec->stop();
    nicNebezi();
}

// A permission granted while recording restarts the computer's sound at the
// next tick; the user was told about the refusal once.
TEST_F(NahravacTest, APermissionGrantedWhileRecordingRestartsTheComputerSound) {
    zvuk->nastavPovoleni(PovoleniZachytu::odmitnuto);
    rec->start(slozka, zacatek);
    nahravej(5.0);
    EXPECT_EQ(std::count(chyby.begin(), chyby.end(), zpravaPovoleniSystemu()), 1);
    const auto znacka = test::logText().size();
    zvuk->nastavPovoleni(PovoleniZachytu::povoleno);
    nahravej(2.5);
    EXPECT_TRUE(test::logOd(znacka).contains(QStringLiteral(
        "Nahrávač: restart stopy system (povolení „Nahrávání systémového zvuku“ uděleno)")))
        << test::logOd(znacka).toStdString();
    rec->stop();
    nicNebezi();
}

TEST(NahravacSinus, CarriesItsPhaseAcrossBuffers) {
    const FormatZvuku stereo{48000, 2, DruhVzorku::float32, false};
    double faze = 0;
    const BufferPcm a = nahravacSinus(stereo, 4800, 0.5F, 440, faze);
    const BufferPcm b = nahravacSinus(stereo, 4800, 0.5F, 440, faze);
    const double krok = 2 * std::numbers::pi * 440 / 48000;
    for (std::size_t kanal = 0; kanal < 2; ++kanal) {
        EXPECT_FLOAT_EQ(a.plovouci(kanal)[1], static_cast<float>(0.5 * std::sin(krok)));
        EXPECT_NEAR(b.plovouci(kanal)[0], 0.5 * std::sin(krok * 4800), 1e-5);
    }
    EXPECT_EQ(b.delka(), 4800);
}

}  // namespace
}  // namespace kvelo
