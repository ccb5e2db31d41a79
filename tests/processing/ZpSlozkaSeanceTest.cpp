/*
 * Checks the helpers that look at a recording's folder: which files count as its audio, which
 * strings are valid recording ids, and whether audio work is still left. The two tests that need
 * files create them under the application's recordings folder and remove their folder at the end.
 */
#include "processing/ZpSlozkaSeance.h"

#include "TestovaciSoubory.h"
#include "core/Cesty.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

TEST(ZpSlozkaSeance, AudioFilesByPrefixAndExtension) {
    const QString slozka = Cesty::nahravky() + "/20260402-090000";
    QDir().mkpath(slozka);
    // The extension matches in either case, but the prefix does not: mic-002.CAF is listed and
    // MIC-003.caf is not. The result is sorted by name, whatever the order of creation.
    for (const char* n :
         {"mic-002.CAF", "mic-010.caf", "mic-001.caf", "MIC-003.caf", "mic-001.txt", "ref.wav",
          "prevod-mic-001.wav", "system-001.wav", "mono-001.m4a", "meta.json"}) {
        test::zapisSoubor(slozka + "/" + n, {});
    }
    EXPECT_EQ(zpAudioSoubory(slozka), (QStringList{"mic-001.caf", "mic-002.CAF", "mic-010.caf",
                                                   "mono-001.m4a", "system-001.wav"}));
    EXPECT_EQ(zpAudioSoubory(slozka + "/chybi"), std::nullopt) << "missing is not empty";
    EXPECT_EQ(zpAudioSoubory(slozka + "/meta.json"), std::nullopt) << "not a folder";
    QDir(slozka).removeRecursively();
}

TEST(ZpSlozkaSeance, RecordingIds) {
    // A valid id is eight digits, a dash and six digits, optionally followed by a dash and a
    // number. Anything with a path part is refused.
    for (const char* id : {"20260402-090000", "20260402-090000-2", "20260402-090000-15"}) {
        EXPECT_TRUE(zpPlatneIdSeance(id)) << id;
    }
    for (const char* id : {"", "..", "20260402-090000/..", "20260402-0900", "20260402-090000-",
                           "20260402-090000-x", "plaud-a_b", "../20260402-090000"}) {
        EXPECT_FALSE(zpPlatneIdSeance(id)) << id;
    }
}

TEST(ZpSlozkaSeance, UnfinishedAudio) {
    Seance s;
    s.id = "20260402-100000";
    s.zacatek = QDateTime(QDate(2026, 4, 2), QTime(10, 0));
    s.stav = StavSeance::hotovo;
    s.segmenty = {{Stopa::mic, "mic-001.caf", 0}};
    s.uloz();
    test::zapisSoubor(s.slozka() + "/mic-001.m4a", {});
    EXPECT_FALSE(zpPotrebujeDokoncitAudio(s)) << "the listed segment is gone";
    // Each of these files alone means unfinished work. It is removed before the next round, so one
    // case cannot make another pass.
    for (const char* n : {"mic-001.caf", "prevod-mic-001.wav", "mix-docasny.m4a"}) {
        SCOPED_TRACE(n);
        test::zapisSoubor(s.slozka() + "/" + n, {});
        EXPECT_TRUE(zpPotrebujeDokoncitAudio(s));
        QFile::remove(s.slozka() + "/" + n);
    }
    QDir(s.slozka()).removeRecursively();
}

}  // namespace
}  // namespace kvelo
