/*
 * Exercises a lock file that admits one holder at a time, first with two lock objects in one
 * process and then with a helper process and an in-process manager sharing one model folder. The
 * download fixture is used under a second name, so its server, source folder and state history
 * serve both sides. The tests start the helper, wait with dokud until a condition holds, and then
 * compare states, exit codes and the requests the server recorded.
 */
#include "StahovaniModelu.h"
#include "TestovaciDomov.h"
#include "models/ZamekSlozky.h"

#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using D = StavModelu::Druh;

TEST(ZamekSlozky, OneHolderAtATime) {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("zamek");
    ZamekSlozky prvni(slozka + "/.zamek");
    ZamekSlozky druhy(slozka + "/.zamek");
    EXPECT_TRUE(prvni.zkus());
    EXPECT_FALSE(druhy.zkus());
    // A second refusal shows that a failed attempt leaves nothing behind that would let a repeat
    // succeed.
    EXPECT_FALSE(druhy.zkus());
    prvni.uvolni();
    // Releasing twice must do no harm, and the lock must still be free for the other object
    // afterwards.
    prvni.uvolni();
    EXPECT_TRUE(druhy.zkus());
    struct stat udaje {};
    ASSERT_EQ(::stat(QFile::encodeName(slozka + "/.zamek").constData(), &udaje), 0);
    EXPECT_EQ(udaje.st_mode & 0777, 0644u);
}

TEST(ZamekSlozky, ALockFileThatCannotBeOpenedDoesNotStopTheWork) {
    ZamekSlozky zamek("/nonexistent-folder/.zamek");
    // True here means that work may go on, not that a lock is held: the folder is missing, so no
    // lock file can exist. The release that follows must cope with this too.
    EXPECT_TRUE(zamek.zkus());
    zamek.uvolni();
}

using test::pomocnik;

using DvaProcesy = test::StahovaniModelu;

TEST_F(DvaProcesy, TheSecondProcessFollowsTheFirstWithoutARequest) {
    const ModelWhisper m = model("m", 3'000'000, "pomalu=15");
    auto prvni = pomocnik({m}, slozka_);
    // The partial file proves that the helper is already downloading. Without this wait the
    // manager below could get there first and send the request itself.
    ASSERT_TRUE(dokud([&] { return QFileInfo::exists(slozka_ + "/m.bin.part"); }));

    auto druhy = spravce({m});
    ASSERT_TRUE(dobehni(*druhy));
    EXPECT_EQ(druhy->stav(m), StavModelu::pripraven(druhy->cesta(m)));
    const auto& stavy = historie_["m"];
    ASSERT_FALSE(stavy.empty());
    // The waiting manager has to show progress in bytes although the download is done by the other
    // process.
    EXPECT_TRUE(std::any_of(stavy.begin(), stavy.end(), [](const StavModelu& stav) {
        return stav.druh == D::stahuje && stav.prubeh.stazeno > 0;
    }));
    for (const StavModelu& stav : stavy) {
        if (stav.druh == D::stahuje) {
            EXPECT_FALSE(stav.prubeh.rychlost);
        }
        EXPECT_NE(stav.druh, D::overuje);
    }

    // The exit code is valid only after the process has ended, and by then the helper can send no
    // more requests that would change the count below.
    ASSERT_TRUE(dokud([&] { return prvni->state() == QProcess::NotRunning; }));
    EXPECT_EQ(prvni->exitCode(), 0) << prvni->readAllStandardOutput().toStdString()
                                    << prvni->readAllStandardError().toStdString();
    const auto pozadavky = server_->pozadavky();
    ASSERT_EQ(pozadavky.size(), 1);
    // A null range header means that the one request asked for the file from its start, not for
    // the rest of a partial file.
    EXPECT_TRUE(pozadavky[0]["range"].isNull());
}

TEST_F(DvaProcesy, RealModelsOfTheTestCatalogueAreDownloadedVerifiedAndFound) {
    const QString data = QStringLiteral(KVELO_TESTOVACI_DATA) + "/whisper/";
    ASSERT_TRUE(QFile::copy(data + "for-tests-silero-v6.2.0-ggml.bin", zdroj_ + "/vad.bin"));
    ASSERT_TRUE(QFile::copy(data + "for-tests-ggml-tiny.bin", zdroj_ + "/tiny.bin"));
    // The catalogue keeps the id and file name of the built-in models but replaces address, size
    // and hash. These must agree with the copied files, or the helper's verification would fail.
    const QList<ModelWhisper> katalog = {
        {ModelWhisper::vad().id, ModelWhisper::vad().soubor, server_->url("vad.bin"), 885'098,
         "2aa269b785eeb53a82983a20501ddf7c1d9c48e33ab63a41391ac6c9f7fb6987"},
        {ModelWhisper::prepis().id, ModelWhisper::prepis().soubor, server_->url("tiny.bin"),
         575'451, "c486fb9f14a28b1c1dc252741a431646cc573450c900b9d9c406e10294aa01e6"},
    };
    const QString podpora = test::TestovaciDomov::aktualni().novaSlozka("podpora-pomocnika");
    const QString modely = podpora + "/modely";
    auto proces = pomocnik(katalog, modely, podpora);
    ASSERT_TRUE(dokud([&] { return proces->state() == QProcess::NotRunning; }));
    EXPECT_EQ(proces->exitCode(), 0) << proces->readAllStandardError().toStdString();
    const QString vystup = QString::fromUtf8(proces->readAllStandardOutput());
    EXPECT_TRUE(vystup.contains("whisperModel=" + modely + "/" + ModelWhisper::prepis().soubor))
        << vystup.toStdString();
    EXPECT_TRUE(vystup.contains("vadModel=" + modely + "/" + ModelWhisper::vad().soubor));
    // The hash is computed again from the file in its final place, so the check does not rest on
    // the helper's own report.
    EXPECT_EQ(SpravceModelu::sha256(modely + "/" + ModelWhisper::prepis().soubor),
              katalog[1].sha256);
}

}  // namespace
}  // namespace kvelo
