/*
 * Checks how pieces of a recording are placed on a time axis, composed into one WAV and shortened
 * in place, and how the segment list of a recording is matched against its folder. The first two
 * tests call the functions with plain values and small WAVs of constant samples, so a sample's
 * value tells which source it came from. The fixture tests start from a saved recording and check
 * the returned lists, and some also read the test log. Expected sizes follow from 16000 samples,
 * or 32000 bytes, per second after a 44-byte header.
 */
#include "Pomoc.h"
#include "TestovaciDomov.h"
#include "TestovaciLog.h"
#include "TestovaciSoubory.h"
#include "processing/ZpHlasitostMic.h"
#include "processing/ZpPrevod.h"
#include "processing/Zvuk.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>
#include <cmath>

namespace kvelo {
namespace {

using test::vzorky;
using test::wav;

TEST(ZpCasovaOsa, PlacesWithoutOverlapAndSplitsAtLongGaps) {
    // Each input pair is offset and length; each expected piece is input index, length and start
    // on the axis. In the first case the piece at 10 s moves to 12 s, where its predecessor ends,
    // and itself ends at 17 s. The next one at 50 s therefore leaves a gap of 33 s, over the limit
    // of 30, and opens a new run. A length of 0.0005 s is dropped while 0.0006 s is kept, and a
    // NaN in either field drops the piece.
    const double nan = std::nan("");
    const struct {
        const char* nazev;
        QList<QPair<double, double>> kusy;
        QList<QList<ZpKus>> behy;
    } pripady[] = {
        {"pushed after its predecessor, new run after 33 s",
         {{0, 12}, {10, 5}, {50, 1}},
         {{{0, 12, 0}, {1, 5, 12}}, {{2, 1, 50}}}},
        {"a gap of exactly 30 s stays", {{0, 10}, {40, 1}}, {{{0, 10, 0}, {1, 1, 40}}}},
        {"ordered by offset, ties by position",
         {{5, 1}, {0, 1}, {0, 1}},
         {{{1, 1, 0}, {2, 1, 1}, {0, 1, 5}}}},
        {"too short or not finite: in no run",
         {{0, 0.0005}, {1, nan}, {nan, 1}, {2, 0.0006}},
         {{{3, 0.0006, 2}}}},
        {"nothing", {}, {}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        EXPECT_EQ(zpCasovaOsa(p.kusy, 30), p.behy);
    }
}

TEST(ZpPrevod, ComposingShorteningAndFingerprints) {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("slozeni");
    const QString a = slozka + "/a.wav";
    const QString b = slozka + "/b.wav";
    wav(a, 2, 100);
    wav(b, 1, 200);
    const QString cil = slozka + "/osa.wav";

    // 0 s (2 s long) and 5 s (1 s long): 3 s of zeros between them.
    EXPECT_EQ(zpSlozWav({{0, 2, 0}, {1, 1, 5}}, {a, b}, cil), 6.0);
    // Both sides of each seam are checked: a fills samples 0 to 31999, zeros run to 79999, and b
    // begins at 80000.
    auto v = vzorky(cil);
    ASSERT_EQ(v.size(), 6u * 16000);
    EXPECT_EQ(v[0], 100);
    EXPECT_EQ(v[2 * 16000], 0);
    EXPECT_EQ(v[5 * 16000 - 1], 0);
    EXPECT_EQ(v[5 * 16000], 200);

    // An overlap never duplicates samples: the covered start is skipped.
    EXPECT_EQ(zpSlozWav({{0, 2, 0}, {1, 1, 1.5}}, {a, b}, cil), 2.5);
    // Here b should begin at 1.5 s, but a already fills the output up to 2 s. The first 0.5 s of b
    // is dropped and the other 0.5 s appended, which gives 2.5 s.
    v = vzorky(cil);
    EXPECT_EQ(v[2 * 16000 - 1], 100);
    EXPECT_EQ(v[2 * 16000], 200);

    // The result of the earlier calls has to go first, or the check below could not show that a
    // failed call leaves no file behind.
    QFile::remove(cil);
    for (const auto& [nazev, beh, wavy] :
         {std::tuple<const char*, QList<ZpKus>, QStringList>{"empty run", {}, {a}},
          {"index outside", {{2, 1, 0}}, {a, b}},
          {"no WAV", {{0, 1, 0}}, {slozka + "/neni.wav"}}}) {
        SCOPED_TRACE(nazev);
        EXPECT_EQ(zpSlozWav(beh, wavy, cil), std::nullopt);
        EXPECT_FALSE(QFile::exists(cil));
    }

    // Shortening in place, with both sizes in the header.
    wav(cil, 3, 7);
    // Only a length above zero and below the present one shortens the file. Equal, longer and zero
    // lengths return no value and leave all 96044 bytes in place.
    EXPECT_EQ(zpZkratWav(cil, 3), std::nullopt);
    EXPECT_EQ(zpZkratWav(cil, 4), std::nullopt);
    EXPECT_EQ(zpZkratWav(cil, 0), std::nullopt);
    EXPECT_EQ(zpVelikost(cil), 44 + 3 * 32000) << "untouched";
    EXPECT_EQ(zpZkratWav(cil, 1.5), 1.5);
    // 1.5 s is 24000 samples of two bytes, so 48000 bytes of data remain.
    EXPECT_EQ(zpVelikost(cil), 44 + 48000);
    EXPECT_EQ(ZpHlasitostMic::blokDat(cil), (QPair<std::uint64_t, qint64>(44, 48000)));
    QFile f(cil);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray hlavicka = f.read(44);
    // The RIFF size at byte 4 leaves out the first 8 bytes of the file: 44 + 48000 - 8 = 48036.
    // The size at byte 40 counts the samples alone. If either kept its old value, readers would
    // expect data beyond the end of the file.
    EXPECT_EQ(qFromLittleEndian<quint32>(hlavicka.constData() + 4), 48036u);
    EXPECT_EQ(qFromLittleEndian<quint32>(hlavicka.constData() + 40), 48000u);

    // Exact digits pin the function: a change in how the text is hashed shows up here.
    EXPECT_EQ(zpOtisk("a"), "e40c292c");
    EXPECT_EQ(zpOtisk(""), "811c9dc5");
}

// Gives each test its own recording, already saved to disk, so that a test can change the segment
// list in memory and compare it with the files it creates.
class ZpSegmenty : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter moves the start time by one second per test, so no two tests create a
        // recording with the same start.
        seance_ = Seance::nova("mac", std::nullopt, std::nullopt,
                               QDateTime(QDate(2026, 3, 1), QTime(10, 0, ++citac_)));
        seance_.stav = StavSeance::ceka;
        seance_.uloz();
    }
    QString vSlozce(const QString& nazev) const { return seance_.slozka() + "/" + nazev; }
    // Empty files are enough here, because the expected lists depend on names and on which files
    // exist.
    void prazdny(const QString& nazev) const { test::zapisSoubor(vSlozce(nazev), {}); }

    Seance seance_;
    // Static, because GoogleTest builds a new fixture object for each test and a plain member
    // would start from 0 again. It supplies the seconds of a QTime, so it must stay below 60.
    static inline int citac_ = 0;
};

TEST_F(ZpSegmenty, TrackFilesOfTheFolderStandInForMissingSegments) {
    for (const char* nazev :
         {"mic-001.caf", "system-001.caf", "mix.m4a", "poznamka.txt", "mic-x.txt"}) {
        prazdny(nazev);
    }
    // The only listed segment has no file, so the list is rebuilt from the folder. The rebuilt
    // segments start at offset 0, and the 3 of the lost entry is not carried over.
    seance_.segmenty = {{Stopa::mic, "mic-009.caf", 3}};
    const auto platne = zpPlatneSegmenty(seance_);
    const QList<Segment> ocekavane{{Stopa::mic, "mic-001.caf", 0},
                                   {Stopa::system, "system-001.caf", 0}};
    EXPECT_EQ(platne, ocekavane);
    // Loading the recording again from disk shows that the rebuilt list was written back and not
    // just returned.
    EXPECT_EQ(Seance::nacti(seance_.id)->segmenty, ocekavane) << "saved";
    const QString log = test::TestovaciLog::cely();
    EXPECT_TRUE(log.contains("Zpracování " + seance_.id + ": chybí 1 segmentů z meta.json\n"));
    EXPECT_TRUE(log.contains("Zpracování " + seance_.id +
                             ": segmenty obnoveny ze složky (mic-001.caf, system-001.caf)\n"));
}

TEST_F(ZpSegmenty, NamesThatAreNoBareFileNamesAreNeverUsed) {
    prazdny("mic-001.caf");
    const QString venku = test::TestovaciDomov::aktualni().novaSlozka("venku") + "/tajne.wav";
    // Opening for writing creates the file. It exists, as do the nested and the hidden one, so
    // what keeps these three out is their names and not a missing file.
    QFile(venku).open(QIODevice::WriteOnly);
    QDir().mkpath(vSlozce("pod"));
    prazdny("pod/system-001.caf");
    prazdny(".skryty.caf");
    seance_.segmenty = {{Stopa::mic, "mic-001.caf", 0},
                        {Stopa::system, venku, 0},
                        {Stopa::system, "../" + QFileInfo(venku).fileName(), 0},
                        {Stopa::system, "pod/system-001.caf", 0},
                        {Stopa::system, ".skryty.caf", 0},
                        {Stopa::system, "..", 0}};
    EXPECT_EQ(zpPlatneSegmenty(seance_), (QList<Segment>{{Stopa::mic, "mic-001.caf", 0}}));
    // The expected message gives only the extension of the refused name, not the path itself.
    EXPECT_TRUE(test::TestovaciLog::cely().contains(
        "Zpracování " + seance_.id + ": segment s nepřípustným názvem přeskakuji (soubor .wav)\n"));
}

TEST_F(ZpSegmenty, OnlyRunsAwayFromTheirOwnPlaceAreComposed) {
    // Writes a real WAV for the piece, named after the part before the first dot, so mic-001.caf
    // becomes prevod-mic-001.wav. The composing step needs these files to read samples from.
    const auto kus = [&](Stopa stopa, const QString& soubor, double offset, double delka) {
        const QString zaklad = vSlozce("prevod-" + soubor.section('.', 0, 0));
        wav(zaklad + ".wav", delka, 1);
        return Prevedeny{{stopa, soubor, offset}, zaklad + ".wav", zaklad, delka, {soubor}};
    };
    // The two mic pieces lie 90 s apart, so each stays alone at its own offset. system-002 starts
    // at 2 s while system-001 lasts until 4 s, so it is pushed to 4 s and the composed track ends
    // at 7 s. The last piece is too short for a run. Five pieces thus give four results.
    const QList<Prevedeny> kusy{
        kus(Stopa::mic, "mic-001.caf", 0, 10), kus(Stopa::mic, "mic-002.caf", 100, 5),
        kus(Stopa::system, "system-001.caf", 0, 4), kus(Stopa::system, "system-002.caf", 2, 3),
        kus(Stopa::system, "system-003.caf", 9, 0.0001)};
    const auto vysledek = zpSlozStopy(kusy, seance_, false);
    ASSERT_EQ(vysledek.size(), 4);
    // Ordered by start: mic before system at 0, the skipped tiny piece kept.
    EXPECT_EQ(vysledek[0].seg.soubor, "mic-001.caf");
    EXPECT_EQ(vysledek[0].wav, kusy[0].wav) << "alone at its place: unchanged";
    EXPECT_EQ(vysledek[1].seg.soubor, "system-001.caf + system-002.caf");
    EXPECT_EQ(vysledek[1].zdroje, (QStringList{"system-001.caf", "system-002.caf"}));
    EXPECT_DOUBLE_EQ(vysledek[1].delka, 7);
    EXPECT_TRUE(
        QFileInfo(vysledek[1].wav).fileName().startsWith("prevod-osa-system-001-system-002-"));
    EXPECT_EQ(vysledek[2].seg.soubor, "system-003.caf");
    EXPECT_EQ(vysledek[3].seg.soubor, "mic-002.caf");
    EXPECT_EQ(zpSlozStopy(kusy, seance_, false)[1].wav, vysledek[1].wav)
        << "the same pieces at the same places get the same name";
    EXPECT_TRUE(test::TestovaciLog::cely().contains(
        "Zpracování " + seance_.id +
        ": stopa system složena z system-001.caf + system-002.caf (2 úseků, 7.0 s)\n"));
}

}  // namespace
}  // namespace kvelo
