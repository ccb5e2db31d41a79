#include "processing/Ozvena.h"
#include "selftest/SamotestSpolehlivosti.h"
#include "transcription/WhisperNastroj.h"

#include "ZbytkySady.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <csignal>
#include <functional>

namespace kvelo {
namespace {

// A suite passes and leaves neither a file in the temporary folder nor a
// running "sleep" of its fake programs or test processes.
void ocekavejCistyBeh(const std::function<QStringList()>& sada) {
    QStringList selhani;
    const test::ZbytkySady zbytky = test::spustSadu([&] { selhani = sada(); });
    EXPECT_EQ(selhani, QStringList()) << selhani.join(u'\n').toStdString();
    EXPECT_EQ(zbytky.soubory, QStringList());
    EXPECT_EQ(zbytky.sleepy, QStringList());
}

// The check itself: a fake program that leaves its "sleep" running when it
// ends, and a file left in the temporary folder, are both found.
TEST(Samotesty, ZbytkySadyNajdeSleepAjSoubor) {
    const test::ZbytkySady zbytky = test::spustSadu([] {
        QFile soubor(QDir::tempPath() + QStringLiteral("/kvelo-samotest-zbytek.wav"));
        ASSERT_TRUE(soubor.open(QIODevice::WriteOnly));
        // The shell ends once its child runs "sleep": a child forked but not
        // yet changed into "sleep" is not what the check looks for.
        QProcess::execute(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"),
             QStringLiteral("/bin/sleep 30 & while [ \"$(cat /proc/$!/comm)\" != sleep ]; do :; done")});
    });
    EXPECT_EQ(zbytky.soubory, QStringList{QStringLiteral("kvelo-samotest-zbytek.wav")});
    ASSERT_EQ(zbytky.sleepy.size(), 1);
    const auto pid = static_cast<pid_t>(zbytky.sleepy.first().toInt());
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

TEST(Samotesty, Whisper) {
    ocekavejCistyBeh(WhisperNastroj::samotest);
}

TEST(Samotesty, Spolehlivost) {
    ocekavejCistyBeh(samotestSpolehlivosti);
}

// The test program does not sit beside kvelo-aec, so it names the built
// program the way a development run does.
TEST(Samotesty, PotlaceniOzveny) {
    qputenv("KVELO_AEC", KVELO_AEC_PROGRAM);
    testing::internal::CaptureStderr();
    ocekavejCistyBeh(Ozvena::samotest);
    const std::string chyby = testing::internal::GetCapturedStderr();
    qunsetenv("KVELO_AEC");
    EXPECT_EQ(chyby.find("kvelo-aec nenalezen"), std::string::npos) << chyby;
}

// An echo program that copies the microphone instead of cleaning it, with
// statistics that claim it worked and measured the given echo delay; the
// suite's failures when it is found as the real program.
QStringList sKopirkou(const char* zpozdeniMs) {
    QTemporaryDir slozka;
    EXPECT_TRUE(slozka.isValid());
    const QString kopirka = slozka.filePath(QStringLiteral("kvelo-aec"));
    QFile f(kopirka);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(R"(#!/bin/sh
cp "$2" "$6"; cp "$2" "$8"
echo '{"verze":"1.1","vzorku":192000,"sekund":12,"ref_aktivni_s":12,"ref_mlci_s":0,)"
                       R"("mic_db_ref_hraje":-20,"utlum_db_ref_hraje":8.0,"mic_db_ref_mlci":-30,)"
                       R"("utlum_db_ref_mlci":0,"podil_utlumenych":0.5,"okno_utlum_db":8.0,)"
                       R"("okno_podil":0.5,"hlas_db":-120,"ozvena_db":-20,"zp_odhadu":3,)"
                       R"("zp_skoku":0,"zp_ms_zacatek":)") +
            zpozdeniMs + R"(,"zp_ms_konec":40,"zp_ppm":0,"orezano":0}'
)");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    qputenv("KVELO_AEC", kopirka.toUtf8());
    const QStringList selhani = Ozvena::samotest();
    qunsetenv("KVELO_AEC");
    return selhani;
}

// The suite must hear the echo that stayed.
TEST(Samotesty, PotlaceniOzvenyPoznaKopiiMisto) {
    const QStringList selhani = sKopirkou("40");
    const QString ozvenaZustala =
        QStringLiteral("ozvěna (bez hlasu) má zeslábnout aspoň o 15 dB: ");
    EXPECT_TRUE(std::any_of(selhani.begin(), selhani.end(), [&](const QString& t) {
        return t.startsWith(ozvenaZustala);
    })) << selhani.join(u'\n').toStdString();
}

// A delay measured wrong is named with the estimates it rests on, a count
// written as a whole number.
TEST(Samotesty, PotlaceniOzvenyHlasiSpatneZpozdeni) {
    const QStringList selhani = sKopirkou("52.5");
    EXPECT_TRUE(selhani.contains(
        QStringLiteral("zpoždění ozvěny 40 ms má helper změřit: 52.5 ms z 3 odhadů")))
        << selhani.join(u'\n').toStdString();
}

}  // namespace
}  // namespace kvelo
