#include "recorder/KruhFragmentu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace kvelo {
namespace {

const FormatZvuku mono{48000, 1, DruhVzorku::float32, false};

// Publishes `snimku` frames of the value `hodnota`; false when the ring
// had no room.
bool posli(KruhFragmentu& kruh, std::int64_t snimku, float hodnota, int zdroj = 1) {
    std::byte* cil = kruh.rezervuj(static_cast<std::size_t>(snimku) * sizeof(float), snimku);
    if (cil == nullptr) {
        return false;
    }
    std::vector<float> vzorky(static_cast<std::size_t>(snimku), hodnota);
    std::memcpy(cil, vzorky.data(), vzorky.size() * sizeof(float));
    kruh.odesli({mono, snimku, std::nullopt, zdroj, 0});
    return true;
}

// Takes the oldest fragment: its first sample and frames.
std::pair<float, std::int64_t> vezmi(KruhFragmentu& kruh) {
    const std::optional<KruhFragmentu::Fragment> f = kruh.prvni();
    if (!f) {
        return {-1, 0};
    }
    float prvni = 0;
    std::memcpy(&prvni, f->data, sizeof prvni);
    const std::int64_t snimku = f->hlavicka.snimku;
    kruh.uvolni();
    return {prvni, snimku};
}

TEST(KruhFragmentuTest, FragmentsComeOutInOrderAcrossTheEndOfTheStore) {
    // 4 KiB of samples: fragments of 1 KiB at most, 100 frames are 400 bytes.
    KruhFragmentu kruh(4096, 8);
    float dalsi = 0;
    float ocekavana = 0;
    for (int kolo = 0; kolo < 50; ++kolo) {
        // Two in, one or two out: the store wraps round many times with
        // fragments left in it.
        ASSERT_TRUE(posli(kruh, 100, dalsi++));
        ASSERT_TRUE(posli(kruh, 100 + kolo % 7, dalsi++));
        for (int i = 0; i < (kolo % 2 == 0 ? 1 : 3) && kruh.prvni(); ++i) {
            EXPECT_EQ(vezmi(kruh).first, ocekavana++);
        }
    }
    while (kruh.prvni()) {
        EXPECT_EQ(vezmi(kruh).first, ocekavana++);
    }
    EXPECT_EQ(ocekavana, dalsi);
    EXPECT_EQ(kruh.zahozeno(), 0U);
    EXPECT_EQ(kruh.odeslano(), kruh.uvolneno());
}

TEST(KruhFragmentuTest, WhatFindsNoRoomIsDroppedAndCountedAndTheRestGoesOn) {
    struct Pripad {
        const char* nazev;
        std::size_t bajtu;
        std::size_t fragmentu;
        std::int64_t snimku;
        int prijato;
    };
    const Pripad pripady[] = {
        // The samples fill the store: 4 KiB take 10 fragments of 400 bytes
        // (each rounded to 16 bytes), less what the wrap leaves unused.
        {"samples", 4096, 64, 100, 10},
        // The fragment list is full first.
        {"fragments", 65536, 3, 100, 3},
        // Larger than the largest fragment: never taken.
        {"too large", 4096, 8, 300, 0},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        KruhFragmentu kruh(p.bajtu, p.fragmentu);
        int prijato = 0;
        for (int i = 0; i < 20; ++i) {
            prijato += posli(kruh, p.snimku, static_cast<float>(i)) ? 1 : 0;
        }
        EXPECT_EQ(prijato, p.prijato);
        EXPECT_EQ(kruh.zahozeno(), static_cast<std::uint64_t>(20 - p.prijato));
        EXPECT_EQ(kruh.zahozenoSnimku(), static_cast<std::uint64_t>((20 - p.prijato) * p.snimku));
        // Once the writer catches up, there is room again.
        while (kruh.prvni()) {
            vezmi(kruh);
        }
        if (p.prijato > 0) {
            EXPECT_TRUE(posli(kruh, p.snimku, 99));
            EXPECT_EQ(vezmi(kruh).first, 99);
        }
    }
}

TEST(KruhFragmentuTest, ASecondThreadHandingOverAtTheSameMomentIsDroppedNotInterleaved) {
    KruhFragmentu kruh(4096, 8);
    std::byte* cil = kruh.rezervuj(400, 100);
    ASSERT_NE(cil, nullptr);
    std::thread([&] { EXPECT_EQ(kruh.rezervuj(400, 100), nullptr); }).join();
    kruh.odesli({mono, 100, std::nullopt, 1, 0});
    EXPECT_EQ(kruh.zahozeno(), 1U);
    EXPECT_EQ(kruh.odeslano(), 1U);
    // Handing over is free again, from any thread.
    std::thread([&] { EXPECT_TRUE(posli(kruh, 100, 5)); }).join();
    EXPECT_EQ(kruh.odeslano(), 2U);
}

TEST(KruhFragmentuTest, ACaptureThreadAndAWriterRunTogetherWithoutLosingOrReordering) {
    KruhFragmentu kruh(1 << 16, 64);
    constexpr int pocet = 20000;
    std::thread zachyt([&] {
        for (int i = 0; i < pocet;) {
            if (posli(kruh, 1 + i % 50, static_cast<float>(i))) {
                ++i;
            } else {
                std::this_thread::yield();
            }
        }
    });
    int ocekavana = 0;
    while (ocekavana < pocet) {
        if (!kruh.prvni()) {
            std::this_thread::yield();
            continue;
        }
        const auto [prvni, snimku] = vezmi(kruh);
        ASSERT_EQ(prvni, static_cast<float>(ocekavana));
        ASSERT_EQ(snimku, 1 + ocekavana % 50);
        ++ocekavana;
    }
    zachyt.join();
}

}  // namespace
}  // namespace kvelo
