#include "recorder/FrontaZapisu.h"

#include "PocitadloAlokaci.h"
#include "Zvuk.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kvelo {
namespace {

const FormatZvuku stereo{48000, 2, DruhVzorku::float32, false};

// Hands over `snimku` frames whose left channel holds `vlevo` and right
// channel `vpravo`.
bool zarad(FrontaZapisu& f, int zdroj, std::int64_t snimku, float vlevo, float vpravo) {
    return f.zarad({stereo, snimku, std::nullopt, zdroj, 0},
                   static_cast<std::size_t>(snimku) * 2 * sizeof(float), [&](std::byte* cil) {
                       auto* v = reinterpret_cast<float*>(cil);
                       std::fill(v, v + snimku, vlevo);
                       std::fill(v + snimku, v + 2 * snimku, vpravo);
                   });
}

struct Zaznam {
    // Touched on the queue's thread only, read after a sync().
    std::vector<std::string> poradi;
};

TEST(FrontaZapisuTest, TasksAndFragmentsRunInTheOrderTheyWereHandedOver) {
    FrontaZapisu fronta(QStringLiteral("com.kvelo.test.zapis"), 1 << 16, 16);
    Zaznam z;
    fronta.nastavPrijem([&](const HlavickaFragmentu& h, const BufferPcm& b) {
        ASSERT_EQ(b.bloky().size(), 2U);
        z.poradi.push_back("f" + std::to_string(h.zdroj) + ":" +
                           std::to_string(static_cast<int>(b.plovouci(0)[0])) +
                           std::to_string(static_cast<int>(b.plovouci(1)[h.snimku - 1])));
    });
    // The queue is held up while everything is handed over, so that the
    // order comes from the handing over alone.
    std::promise<void> pust;
    fronta.async([f = pust.get_future().share()] { f.wait(); });
    ASSERT_TRUE(zarad(fronta, 1, 100, 1, 2));
    fronta.async([&] { z.poradi.push_back("u1"); });
    ASSERT_TRUE(zarad(fronta, 2, 50, 3, 4));
    ASSERT_TRUE(zarad(fronta, 3, 10, 5, 6));
    fronta.async([&] { z.poradi.push_back("u2"); });
    fronta.async([&] { z.poradi.push_back("u3"); });
    pust.set_value();
    fronta.sync([] {});
    EXPECT_EQ(z.poradi, (std::vector<std::string>{"f1:12", "u1", "f2:34", "f3:56", "u2", "u3"}));
    EXPECT_THROW(fronta.sync([&] { fronta.sync([] {}); }), std::logic_error);
}

// The writer receives every fragment wrapped as a buffer; after the first,
// wrapping one allocates nothing.
TEST(FrontaZapisuTest, ReceivingAFragmentAllocatesNothing) {
    FrontaZapisu fronta(QStringLiteral("com.kvelo.test.zapis"), 1 << 16, 16);
    int prijato = 0;
    fronta.nastavPrijem([&](const HlavickaFragmentu& h, const BufferPcm& b) {
        if (b.bloky().size() == 2 && b.delka() == h.snimku && b.plovouci(1)[0] == 2) {
            ++prijato;
        }
    });
    ASSERT_TRUE(zarad(fronta, 1, 100, 1, 2));
    // Counts on the queue's own thread, from after the first fragment.
    std::optional<test::PocitadloAlokaci> pocitadlo;
    fronta.async([&] { pocitadlo.emplace(); });
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(zarad(fronta, 1, 100 + i, 1, 2));
    }
    int alokaci = -1;
    fronta.async([&] {
        alokaci = pocitadlo->pocet();
        pocitadlo.reset();
    });
    fronta.sync([] {});
    EXPECT_EQ(alokaci, 0);
    EXPECT_EQ(prijato, 11);
}

TEST(FrontaZapisuTest, AWriterHeldUpLongerThanTheRingHoldsDropsTheRestAndSaysSo) {
    const qsizetype znacka = test::logText().size();
    FrontaZapisu fronta(QStringLiteral("com.kvelo.test.zapis"), 1 << 14, 64);
    int prijato = 0;
    fronta.nastavPrijem([&](const HlavickaFragmentu&, const BufferPcm&) { ++prijato; });
    std::promise<void> pust;
    fronta.async([f = pust.get_future().share()] { f.wait(); });
    // 800 bytes each: 20 fit into 16 KiB, the other 10 are dropped.
    int zarazeno = 0;
    for (int i = 0; i < 30; ++i) {
        zarazeno += zarad(fronta, 1, 100, 0, 0) ? 1 : 0;
    }
    EXPECT_EQ(zarazeno, 20);
    pust.set_value();
    fronta.sync([] {});
    EXPECT_EQ(prijato, 20);
    EXPECT_TRUE(test::logOd(znacka).contains(
        QStringLiteral("fronta com.kvelo.test.zapis neměla místo, zahozeno 10 bufferů (celkem 10, "
                       "1000 snímků)")))
        << test::logOd(znacka).toStdString();
    // With the writer back, fragments are taken again.
    EXPECT_TRUE(zarad(fronta, 1, 100, 0, 0));
    fronta.sync([] {});
    EXPECT_EQ(prijato, 21);
}

TEST(FrontaZapisuTest, DestroyingTheQueueReceivesWhatWasHandedOverAndRunsTheTasks) {
    int prijato = 0;
    bool ukol = false;
    {
        FrontaZapisu fronta(QStringLiteral("com.kvelo.test.zapis"), 1 << 16, 16);
        fronta.nastavPrijem([&](const HlavickaFragmentu&, const BufferPcm&) { ++prijato; });
        std::promise<void> pust;
        fronta.async([f = pust.get_future().share()] { f.wait(); });
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(zarad(fronta, 1, 100, 0, 0));
        }
        fronta.async([&] { ukol = true; });
        pust.set_value();
    }
    EXPECT_EQ(prijato, 5);
    EXPECT_TRUE(ukol);
}

}  // namespace
}  // namespace kvelo
