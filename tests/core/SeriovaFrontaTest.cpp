#include "core/SeriovaFronta.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kvelo {
namespace {

TEST(SeriovaFronta, TasksRunInOrderOneAtATimeOnItsOwnThread) {
    SeriovaFronta fronta("com.kvelo.mac.test");
    std::vector<int> poradi;
    bool vzdyNaFronte = true;
    for (int i = 0; i < 1000; ++i) {
        fronta.async([&, i] {
            poradi.push_back(i);
            vzdyNaFronte = vzdyNaFronte && fronta.jeNaFronte();
        });
    }
    fronta.sync([] {});
    ASSERT_EQ(poradi.size(), 1000u);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(poradi[i], i);
    }
    EXPECT_TRUE(vzdyNaFronte);
    EXPECT_FALSE(fronta.jeNaFronte());
}

TEST(SeriovaFronta, WaitingOnItsOwnQueueIsRefusedAndErrorsReachTheCaller) {
    SeriovaFronta fronta("com.kvelo.mac.test");
    bool odmitnuto = false;
    fronta.sync([&] {
        try {
            fronta.sync([] {});
        } catch (const std::logic_error&) {
            odmitnuto = true;
        }
    });
    EXPECT_TRUE(odmitnuto);
    EXPECT_THROW(fronta.sync([] { throw std::runtime_error("x"); }), std::runtime_error);
}

TEST(SeriovaFronta, DestructionRunsWhatIsQueued) {
    int hotovo = 0;
    {
        SeriovaFronta fronta("com.kvelo.mac.test");
        for (int i = 0; i < 100; ++i) {
            fronta.async([&] { ++hotovo; });
        }
    }
    EXPECT_EQ(hotovo, 100);
}

TEST(SeriovaFronta, ResultsReachTheMainThread) {
    SeriovaFronta fronta("com.kvelo.mac.test");
    QThread* vlakno = nullptr;
    fronta.sync(
        [&] { SeriovaFronta::naHlavnimVlakne([&] { vlakno = QThread::currentThread(); }); });
    EXPECT_EQ(vlakno, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(vlakno, QCoreApplication::instance()->thread());
}

// A task that blocks until the test lets it go, so that the queue is busy
// while it is ended.
struct Zavora {
    std::mutex zamek;
    std::condition_variable zmena;
    bool bezi = false;
    bool pust = false;

    void prosel() {
        std::unique_lock z(zamek);
        bezi = true;
        zmena.notify_all();
        zmena.wait(z, [this] { return pust; });
    }
    void pockejNaBeh() {
        std::unique_lock z(zamek);
        zmena.wait(z, [this] { return bezi; });
    }
    void pustit() {
        const std::lock_guard z(zamek);
        pust = true;
        zmena.notify_all();
    }
};

// Whether thread `id` of this process sleeps, waiting on something.
bool spi(pid_t id) {
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(id));
    if (!stat.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2, 1) == "S";
}

// Waits until thread `id` has started and sleeps (at most 30 s).
bool pockejNaUspani(const std::atomic<pid_t>& id) {
    const auto konec = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (id == 0 || !spi(id)) {
        if (std::chrono::steady_clock::now() > konec) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

// Ending a busy queue waits for the running task; the queued ones run first
// or are dropped as asked; afterwards nothing runs, a queued task is
// destroyed unrun and a wait for one returns instead of hanging.
TEST(SeriovaFronta, EndingWaitsForTheRunningTaskAndThenRunsNothing) {
    struct Pripad {
        const char* nazev;
        SeriovaFronta::Zbytek zbytek;
        int dobehlo;
    };
    for (const Pripad& p : {Pripad{"queued tasks finished", SeriovaFronta::Zbytek::dokoncit, 10},
                            Pripad{"queued tasks dropped", SeriovaFronta::Zbytek::zahodit, 0}}) {
        SCOPED_TRACE(p.nazev);
        SeriovaFronta fronta("com.kvelo.mac.test");
        Zavora zavora;
        std::atomic<bool> prvniHotov = false;
        std::atomic<int> dobehlo = 0;
        fronta.async([&] {
            zavora.prosel();
            prvniHotov = true;
        });
        for (int i = 0; i < 10; ++i) {
            fronta.async([&] { ++dobehlo; });
        }
        zavora.pockejNaBeh();
        std::atomic<bool> prvniHotovPoUkonceni = false;
        std::atomic<pid_t> idUkoncujiciho = 0;
        std::thread ukoncujici([&] {
            idUkoncujiciho = static_cast<pid_t>(::syscall(SYS_gettid));
            fronta.ukonci(p.zbytek);
            prvniHotovPoUkonceni = prvniHotov.load();
        });
        // The first task goes on only once the end waits for it, so that the
        // end has dealt with the queued tasks by then.
        ASSERT_TRUE(pockejNaUspani(idUkoncujiciho));
        zavora.pustit();
        ukoncujici.join();
        EXPECT_TRUE(prvniHotovPoUkonceni);
        EXPECT_EQ(dobehlo, p.dobehlo);

        const auto drzene = std::make_shared<int>(0);
        fronta.async([&, drzene] { ++dobehlo; });
        EXPECT_EQ(drzene.use_count(), 1) << "a task queued after the end is kept";
        bool probehl = false;
        fronta.sync([&] { probehl = true; });
        EXPECT_FALSE(probehl);
        EXPECT_EQ(dobehlo, p.dobehlo);
        fronta.ukonci(p.zbytek);
    }
}

// A wait for a task that the queue drops while ending returns too.
TEST(SeriovaFronta, AWaitForATaskDroppedAtTheEndReturns) {
    SeriovaFronta fronta("com.kvelo.mac.test");
    Zavora zavora;
    fronta.async([&] { zavora.prosel(); });
    zavora.pockejNaBeh();
    bool probehl = false;
    std::atomic<pid_t> idCekajiciho = 0;
    std::thread cekajici([&] {
        idCekajiciho = static_cast<pid_t>(::syscall(SYS_gettid));
        fronta.sync([&] { probehl = true; });
    });
    ASSERT_TRUE(pockejNaUspani(idCekajiciho));
    std::atomic<pid_t> idUkoncujiciho = 0;
    std::thread ukoncujici([&] {
        idUkoncujiciho = static_cast<pid_t>(::syscall(SYS_gettid));
        fronta.ukonci(SeriovaFronta::Zbytek::zahodit);
    });
    ASSERT_TRUE(pockejNaUspani(idUkoncujiciho));
    zavora.pustit();
    ukoncujici.join();
    cekajici.join();
    EXPECT_FALSE(probehl);
}

TEST(SeriovaFronta, AQueueCannotEndItselfFromItsOwnTask) {
    SeriovaFronta fronta("com.kvelo.mac.test");
    bool odmitnuto = false;
    fronta.sync([&] {
        try {
            fronta.ukonci(SeriovaFronta::Zbytek::zahodit);
        } catch (const std::logic_error&) {
            odmitnuto = true;
        }
    });
    EXPECT_TRUE(odmitnuto);
}

// What the quit test's task has reached, shared with the exit handler.
struct PrubehUkolu {
    std::mutex zamek;
    std::condition_variable zmena;
    bool bezi = false;
    bool precetl = false;
};

PrubehUkolu& prubehUkolu() {
    static auto* p = new PrubehUkolu;
    return *p;
}

void oznam(bool PrubehUkolu::*co) {
    PrubehUkolu& p = prubehUkolu();
    const std::lock_guard z(p.zamek);
    p.*co = true;
    p.zmena.notify_all();
}

bool pockej(bool PrubehUkolu::*co) {
    PrubehUkolu& p = prubehUkolu();
    std::unique_lock z(p.zamek);
    return p.zmena.wait_for(z, std::chrono::seconds(30), [&] { return p.*co; });
}

// A table that static destruction takes down, as the application's are.
const std::vector<int>& tabulka() {
    static const std::vector<int> t(1000, 7);
    return t;
}

// Runs after the table's destruction: the process goes on until the task
// has read the table, so that a task still running then reads it freed.
void pockejNaCteniPoZaniku() {
    pockej(&PrubehUkolu::precetl);
}

// At the quit a queue that serves the whole process (never destroyed) is
// ended while its task works: the task finishes before the process exits,
// so none reads what static destruction took down (AddressSanitizer ends
// the process at such a read).
TEST(SeriovaFrontaUkonceni, ATaskRunningAtTheQuitEndsBeforeStaticDestruction) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Registered before the table exists, so it runs after its
            // destruction.
            std::atexit(&pockejNaCteniPoZaniku);
            tabulka();
            auto* fronta = new SeriovaFronta("com.kvelo.mac.test");
            fronta->async([] {
                oznam(&PrubehUkolu::bezi);
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                long soucet = 0;
                for (int x : tabulka()) {
                    soucet += x;
                }
                oznam(&PrubehUkolu::precetl);
                if (soucet != 7000) {
                    std::_Exit(4);
                }
            });
            if (!pockej(&PrubehUkolu::bezi)) {
                std::_Exit(3);
            }
            fronta->ukonci(SeriovaFronta::Zbytek::zahodit);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kvelo
