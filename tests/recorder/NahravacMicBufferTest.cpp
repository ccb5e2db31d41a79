/*
 * Hands small interleaved float blocks to the capture-side conversions and compares the samples
 * that come out with worked values. The microphone path turns streams into separate channels or
 * one average, the mono path averages a finished buffer, and the system path picks one stream out
 * of several. Block sizes are in bytes, so the frame count follows from the size, the sample width
 * and the channel count. The blocks only point at vectors owned by the test, which must outlive
 * both the call and a result that wraps them.
 */
#include "recorder/NahravacMicBuffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace kvelo {
namespace {

using Druh = NahravacMicBuffer::Vysledek::Druh;

// Interleaved float streams as a capture callback hands them over.
struct Proudy {
    // Owns the samples that seznam points into; resizing an inner vector would leave its block
    // dangling.
    std::vector<std::vector<float>> data;
    std::vector<BlokZvuku> seznam;

    // The samples are moved into data before their addresses are taken. The loop runs over data,
    // so kanaly needs an entry for each stream.
    Proudy(std::vector<std::vector<float>> d, const std::vector<int>& kanaly) : data(std::move(d)) {
        for (std::size_t i = 0; i < data.size(); ++i) {
            seznam.push_back({kanaly[i], reinterpret_cast<std::byte*>(data[i].data()),
                              data[i].size() * sizeof(float)});
        }
    }
};

// Copies each block as one channel of delka() samples. This holds for non-interleaved buffers
// only; an interleaved one would give a single vector cut off after delka() samples.
std::vector<std::vector<float>> kanalyVystupu(const BufferPcm& b) {
    std::vector<std::vector<float>> v;
    for (std::size_t i = 0; i < b.bloky().size(); ++i) {
        v.emplace_back(b.plovouci(i), b.plovouci(i) + b.delka());
    }
    return v;
}

TEST(NahravacMicBufferTest, StreamsBecomeChannelsOrTheirAverage) {
    struct Pripad {
        std::vector<int> kanaly;
        std::vector<std::vector<float>> vstup;
        std::vector<std::vector<float>> vystup;
    };
    // One or two channels in total stay apart, whether they share a stream or not. Four become
    // their average: (0.1 + 0.2 + 0.3 + 0.4) / 4 = 0.25 and (1 + 1 + 1 - 1) / 4 = 0.5, the same
    // for one stream of four as for two of two.
    const Pripad pripady[] = {
        {{1}, {{0.1f, 0.2f}}, {{0.1f, 0.2f}}},
        {{2}, {{0.1f, -0.1f, 0.2f, -0.2f}}, {{0.1f, 0.2f}, {-0.1f, -0.2f}}},
        {{1, 1}, {{0.1f, 0.2f}, {0.3f, 0.4f}}, {{0.1f, 0.2f}, {0.3f, 0.4f}}},
        {{4}, {{0.1f, 0.2f, 0.3f, 0.4f, 1, 1, 1, -1}}, {{0.25f, 0.5f}}},
        {{2, 2}, {{0.1f, 0.2f, 1, 1}, {0.3f, 0.4f, 1, -1}}, {{0.25f, 0.5f}}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(::testing::PrintToString(p.kanaly));
        const auto m = NahravacMicBuffer::vytvor(48000, p.kanaly);
        ASSERT_TRUE(m);
        Proudy proudy(p.vstup, p.kanaly);
        const auto v = m->prevezmi(proudy.seznam);
        ASSERT_EQ(v.druh, Druh::buffer);
        EXPECT_EQ(v.buffer->format(), m->format());
        EXPECT_FALSE(v.buffer->format().prokladany);
        const auto ziskano = kanalyVystupu(*v.buffer);
        // Has to stop the test on a mismatch, since the loop below indexes the expected channels
        // by the actual count.
        ASSERT_EQ(ziskano.size(), p.vystup.size());
        for (std::size_t i = 0; i < ziskano.size(); ++i) {
            for (std::size_t k = 0; k < ziskano[i].size(); ++k) {
                EXPECT_NEAR(ziskano[i][k], p.vystup[i][k], 1e-6);
            }
        }
    }
}

TEST(NahravacMicBufferTest, ListsThatDoNotFitTheLayout) {
    struct Pripad {
        const char* nazev;
        std::vector<int> ocekavane;
        std::vector<int> dodane;
        std::vector<std::vector<float>> data;
        Druh druh;
    };
    // A list is nesedi when its stream count, channel counts or frame counts disagree. Blocks of
    // the right shape with no samples are a case of their own, prazdny.
    const Pripad pripady[] = {
        {"two buffers for one stream", {1}, {1, 1}, {{0.1f}, {0.1f}}, Druh::nesedi},
        {"two channels for one", {1}, {2}, {{0.1f, 0.1f}}, Druh::nesedi},
        {"different frame counts", {1, 1}, {1, 1}, {{0.1f, 0.2f}, {0.1f}}, Druh::nesedi},
        {"all empty", {1, 1}, {1, 1}, {{}, {}}, Druh::prazdny},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        Proudy proudy(p.data, p.dodane);
        EXPECT_EQ(NahravacMicBuffer::vytvor(48000, p.ocekavane)->prevezmi(proudy.seznam).druh,
                  p.druh);
    }
    // A size of 16 bytes with a null pointer counts as a misfit, not as an empty buffer.
    const std::vector<BlokZvuku> bezDat{{1, nullptr, 16}};
    EXPECT_EQ(NahravacMicBuffer::vytvor(48000, {1})->prevezmi(bezDat).druh, Druh::nesedi);
    // A layout needs at least one stream, a rate above zero and at least one channel in each
    // stream; otherwise no converter is created.
    EXPECT_FALSE(NahravacMicBuffer::vytvor(48000, {}));
    EXPECT_FALSE(NahravacMicBuffer::vytvor(0, {1}));
    EXPECT_FALSE(NahravacMicBuffer::vytvor(48000, {1, 0}));
}

TEST(NahravacMicBufferTest, MixingDownNeedsThreeChannels) {
    for (const bool prokladany : {false, true}) {
        SCOPED_TRACE(prokladany);
        auto b = *BufferPcm::novy({48000, 3, DruhVzorku::float32, prokladany}, 2);
        b.nastavDelku(2);
        for (int k = 0; k < 2; ++k) {
            // Interleaved samples sit in one block at k * 3 + l, planar ones in block l at k.
            // Frame 0 holds 0.3, 0.6 and 0.9 with the average 0.6, and frame 1 is twice that.
            for (int l = 0; l < 3; ++l) {
                (prokladany ? b.plovouci(0)[k * 3 + l] : b.plovouci(l)[k]) =
                    0.3f * (l + 1) * (k + 1);
            }
        }
        const auto m = NahravacMicBuffer::mono(b);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->format(), (FormatZvuku{48000, 1, DruhVzorku::float32, false}));
        EXPECT_NEAR(m->plovouci(0)[0], 0.6f, 1e-6);
        EXPECT_NEAR(m->plovouci(0)[1], 1.2f, 1e-6);
    }
    auto stereo = *BufferPcm::novy({48000, 2}, 4);
    stereo.nastavDelku(4);
    EXPECT_FALSE(NahravacMicBuffer::mono(stereo));
}

TEST(NahravacSystemBufferTest, PicksTheTapsStream) {
    const FormatZvuku tap{48000, 2, DruhVzorku::float32, true};
    // Each stream holds one constant, so a single sample tells which stream was picked. Four
    // floats are two stereo frames.
    std::vector<std::vector<float>> data{{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}};
    auto seznam = [&](const std::vector<int>& kanaly) {
        std::vector<BlokZvuku> s;
        for (std::size_t i = 0; i < kanaly.size(); ++i) {
            s.push_back({kanaly[i], reinterpret_cast<std::byte*>(data[i].data()),
                         data[i].size() * sizeof(float)});
        }
        return s;
    };
    struct Pripad {
        std::vector<int> kanaly;
        float hodnota;
        bool obaleny;
    };
    // Of several streams with the tap's two channels the last one wins, and a mono stream before
    // it is passed over. A lone stream is wrapped without taking ownership; in the other rows the
    // result owns its samples.
    for (const Pripad& p :
         {Pripad{{2, 2, 2}, 3, false}, Pripad{{1, 2}, 2, false}, Pripad{{2}, 1, true}}) {
        SCOPED_TRACE(::testing::PrintToString(p.kanaly));
        const auto v = NahravacSystemBuffer::vyber(seznam(p.kanaly), tap);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->delka(), 2);
        // Index 3 is the last sample of two interleaved stereo frames, so the buffer has to reach
        // the end of the stream.
        EXPECT_EQ(v->plovouci(0)[3], p.hodnota);
        EXPECT_EQ(v->vlastni(), !p.obaleny);
    }
    // Two mono streams are not joined into a stereo one.
    EXPECT_FALSE(NahravacSystemBuffer::vyber(seznam({1, 1}), tap));
    EXPECT_FALSE(NahravacSystemBuffer::vyber({}, tap));
}

}  // namespace
}  // namespace kvelo
