/*
 * Builds WAV files byte by byte and checks how the reader treats them: damaged or unsupported ones
 * make the constructor throw ChybaAec, while odd but usable ones yield their samples. Each case is
 * written to disk first, and the path handed to the reader is also the one expected at the end of
 * the error message. A long track then checks access by index out of order.
 */
#include "Pripravky.h"
#include "TestovaciDomov.h"
#include "aec/ChybaAec.h"
#include "aec/WavVstup.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kvelo::aec {
namespace {

using test::bajty;
using test::blok;
using test::fmt;
using test::riff;

// Returns the path in the file system's encoding as a plain string, so the tests can append the
// very same bytes to the expected message.
std::string cestaSouboru(const char* nazev, const QByteArray& obsah) {
    const QString cesta = kvelo::test::TestovaciDomov::aktualni().novaSlozka("wav") + "/" + nazev;
    test::zapisSoubor(cesta, obsah);
    return QFile::encodeName(cesta).toStdString();
}

TEST(WavVstup, RejectsDamagedAndForeignFilesWithTheirMessageAndPath) {
    const QByteArray data = blok("data", bajty({1, 2, 3}));
    // A PCM format chunk needs 16 bytes; with 14, the bits per sample are absent.
    QByteArray kratkyFmt = blok("fmt ", QByteArray(14, '\0'));
    QByteArray useknutyFmt = fmt();
    // Cuts the end off the finished chunk, so its header announces more bytes than the file still
    // has.
    useknutyFmt.chop(6);
    struct Pripad {
        const char* nazev;
        QByteArray obsah;
        const char* zprava;
    };
    // A QByteArray made from a bare literal ends at its first zero byte, so "kratky" holds five
    // bytes, while "aiff" passes its length of 12 to keep the zeros. In "licha-delka-bez-vyplne"
    // the LIST chunk of 3 bytes lacks its padding byte; a reader that skips 4 lands one byte
    // inside the next chunk and finds no data.
    const std::vector<Pripad> pripady = {
        {"text", "this is no sound file at all", "není WAV: "},
        {"kratky", "RIFF\x10\0\0", "není WAV: "},
        {"aiff", QByteArray("FORM\0\0\0\0AIFF", 12) + fmt() + data, "není WAV: "},
        {"jen-riff", riff({}), "WAV nemá blok data: "},
        {"bez-dat", riff(fmt()), "WAV nemá blok data: "},
        {"useknuta-hlavicka-bloku", riff(fmt() + "da"), "WAV nemá blok data: "},
        {"blok-za-koncem", riff(fmt() + blok("LIST", "abcd", 4000)), "WAV nemá blok data: "},
        {"licha-delka-bez-vyplne", riff(blok("LIST", "abc") + fmt() + data),
         "WAV nemá blok data: "},
        {"kratky-fmt", riff(kratkyFmt + data), "poškozená hlavička: "},
        {"useknuty-fmt", riff(useknutyFmt), "poškozená hlavička: "},
        {"stereo", riff(fmt(1, 2) + data), "čekám 16 kHz mono 16 bit PCM: "},
        {"8khz", riff(fmt(1, 1, 8000) + data), "čekám 16 kHz mono 16 bit PCM: "},
        {"24bit", riff(fmt(1, 1, 16000, 24) + data), "čekám 16 kHz mono 16 bit PCM: "},
        {"float", riff(fmt(3, 1, 16000, 32) + data), "čekám 16 kHz mono 16 bit PCM: "},
        {"data-pred-fmt", riff(data + fmt()), "blok data před fmt: "},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const std::string cesta = cestaSouboru(p.nazev, p.obsah);
        try {
            WavVstup vstup(cesta);
            // Reached only if the constructor did not throw.
            ADD_FAILURE() << "accepted";
        } catch (const ChybaAec& e) {
            EXPECT_EQ(e.what(), p.zprava + cesta);
        }
    }
}

TEST(WavVstup, MissingFileCannotBeOpened) {
    const std::string cesta = "/nonexistent-kvelo/mic.wav";
    try {
        WavVstup vstup(cesta);
        ADD_FAILURE() << "opened";
    } catch (const ChybaAec& e) {
        EXPECT_EQ(e.what(), "soubor nejde otevřít: " + cesta);
    }
}

// Files that break the simplest layout but still have a clear meaning have to open without an
// exception.
TEST(WavVstup, FindsTheSamplesOfUnusualButValidFiles) {
    const QByteArray tri = bajty({100, -200, 300});
    // 0xFFFE is the extensible format tag, whose chunk is 40 bytes long; it has to be accepted
    // like plain PCM.
    QByteArray rozsirenyFmt = fmt(0xFFFE, 1, 16000, 16, 40);
    struct Pripad {
        const char* nazev;
        QByteArray obsah;
        std::vector<int16_t> ocekavane;
    };
    // A data length of 0, 0xFFFFFFFF or past the end means that the samples run to the end of the
    // file. Seven bytes give three samples and the odd byte is dropped. A shorter valid length is
    // obeyed: 4 bytes give two samples, and the "LIST" after them is not read as sound.
    const std::vector<Pripad> pripady = {
        {"list-licha-delka",
         riff(blok("LIST", "abc") + QByteArray(1, '\0') + fmt() + blok("data", tri)),
         {100, -200, 300}},
        {"fmt-delsi", riff(fmt(1, 1, 16000, 16, 18) + blok("data", tri)), {100, -200, 300}},
        {"rozsireny", riff(rozsirenyFmt + blok("data", tri)), {100, -200, 300}},
        {"delka-0", riff(fmt() + blok("data", tri, 0)), {100, -200, 300}},
        {"delka-ffffffff", riff(fmt() + blok("data", tri, 0xFFFFFFFF)), {100, -200, 300}},
        {"delka-za-koncem", riff(fmt() + blok("data", tri, 1000)), {100, -200, 300}},
        {"licha-delka", riff(fmt() + blok("data", tri + "\x7f")), {100, -200, 300}},
        {"kratsi-nez-soubor", riff(fmt() + blok("data", tri, 4) + "LIST"), {100, -200}},
        {"prazdna-data", riff(fmt() + blok("data", {}, 0)), {}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        WavVstup vstup(cestaSouboru(p.nazev, p.obsah));
        ASSERT_EQ(vstup.pocetVzorku(), static_cast<int64_t>(p.ocekavane.size()));
        for (size_t i = 0; i < p.ocekavane.size(); ++i) {
            EXPECT_EQ(vstup.vzorek(static_cast<int64_t>(i)), p.ocekavane[i]);
        }
        // An index just outside the track, on either side, reads as silence and not as an error.
        EXPECT_EQ(vstup.vzorek(-1), 0);
        EXPECT_EQ(vstup.vzorek(vstup.pocetVzorku()), 0);
    }
}

TEST(WavVstup, ReadsAnyIndexOfALongTrackInAnyOrder) {
    std::vector<int16_t> signal(200000);
    for (size_t i = 0; i < signal.size(); ++i) {
        // The subtraction wraps in size_t, and the cast brings it back into range: index 0 gives
        // −32768 and index 1 gives −24849. As 7919 is odd, any 65536 samples in a row all differ,
        // so a read from a wrong nearby position shows.
        signal[i] = static_cast<int16_t>((i * 7919) % 65536 - 32768);
    }
    const QString cesta = kvelo::test::TestovaciDomov::aktualni().novaSlozka("dlouhy") + "/a.wav";
    test::zapisWav(cesta, signal);
    WavVstup vstup(QFile::encodeName(cesta).toStdString());
    ASSERT_EQ(vstup.pocetVzorku(), 200000);
    // The order jumps from the first sample to the last, back to the middle, one step backwards
    // from 70000 to 69999, and on to both sides, so reading forwards only would not pass.
    for (const int64_t i : {0L, 199999L, 70000L, 69999L, 4095L, 65536L + 4096L, 130000L, 3L}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(vstup.vzorek(i), signal[static_cast<size_t>(i)]);
    }
}

}  // namespace
}  // namespace kvelo::aec
