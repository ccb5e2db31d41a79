// The sample meeting's clips as the build made them, and which one the
// wizard picks.

#include "app/pruvodce/UkazkaSchuzky.h"

#include "Cekani.h"
#include "SoukromyZvukovyServer.h"
#include "TestovaciDomov.h"
#include "TestovaciSoubory.h"
#include "Uklid.h"
#include "core/Cesty.h"
#include "transcription/JazykPrepisu.h"
#include "wizard/ZkusebniSchuzka.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace kvelo {
namespace {

const QString ukazky = QStringLiteral(KVELO_UKAZKY_DIR);

TEST(UkazkaSchuzky, EveryLanguageHasAClipThatDecodes) {
    for (const QString& jazyk : PruvodceUkazkaSchuzky::jazyky()) {
        SCOPED_TRACE(jazyk.toStdString());
        const std::optional<SouborUkazky> s = UkazkaSchuzky::soubor(ukazky, jazyk, {});
        ASSERT_TRUE(s);
        EXPECT_EQ(s->jazyk, jazyk);
        EXPECT_GT(s->delka, 2.0);
        EXPECT_LT(s->delka, 20.0);
        // Decoded to the end, not only its header read.
        QProcess ffmpeg;
        ffmpeg.start(Cesty::ffmpeg(),
                     {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), s->cesta,
                      QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
        ASSERT_TRUE(ffmpeg.waitForFinished(30000));
        EXPECT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
        EXPECT_TRUE(ffmpeg.readAllStandardError().isEmpty());
    }
}

TEST(UkazkaSchuzky, TheLanguageFollowsTheSettingElseTheSystemsFirstLanguage) {
    const test::ZalohaPromenne jazykyTestu("KVELO_TEST_JAZYKY_SYSTEMU");
    const test::ZalohaPromenne language("LANGUAGE");
    qunsetenv("KVELO_TEST_JAZYKY_SYSTEMU");
    struct Pripad {
        const char* nastaveni;
        const char* language;
        const char* jazyk;
    };
    for (const Pripad& p : {Pripad{"pl", "de:cs", "pl"}, Pripad{"auto", "fr:cs", "en"},
                            Pripad{"auto", "de:cs", "de"}, Pripad{"it", "cs", "en"}}) {
        SCOPED_TRACE(std::string(p.nastaveni) + " " + p.language);
        qputenv("LANGUAGE", p.language);
        const std::optional<SouborUkazky> s = UkazkaSchuzky::soubor(
            ukazky, QString::fromUtf8(p.nastaveni), kodySystemu(systemoveJazyky()));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->jazyk, QString::fromUtf8(p.jazyk));
    }
}

// Holds every opening of the file `cesta` by another process for longer
// than a decode took on a loaded machine (more than five seconds), as a
// starved tool is held. A lease on the file makes an open of it wait until
// the lease is given up, and the lease shows that an open waits: the tool is
// caught however quickly it would have run. The lease's own notice goes to
// a signal whose default is to be ignored.
class ZdrzenySoubor {
public:
    explicit ZdrzenySoubor(const QString& cesta)
        : fd_(::open(QFile::encodeName(cesta).constData(), O_RDONLY | O_CLOEXEC)) {
        if (fd_ < 0 || ::fcntl(fd_, F_SETSIG, SIGURG) != 0 ||
            ::fcntl(fd_, F_SETLEASE, F_WRLCK) != 0) {
            ADD_FAILURE() << "no lease on " << cesta.toStdString() << ": " << std::strerror(errno);
            return;
        }
        vlakno_ = std::thread([this] {
            if (test::dockej([this] { return ::fcntl(fd_, F_GETLEASE) != F_WRLCK; })) {
                std::this_thread::sleep_for(std::chrono::seconds(7));
                zdrzen_ = true;
            }
            ::fcntl(fd_, F_SETLEASE, F_UNLCK);
        });
    }

    ~ZdrzenySoubor() {
        if (vlakno_.joinable()) {
            vlakno_.join();
        }
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    // Whether an open was held and let go again.
    bool zdrzen() {
        if (vlakno_.joinable()) {
            vlakno_.join();
        }
        return zdrzen_;
    }

private:
    int fd_;
    bool zdrzen_ = false;
    std::thread vlakno_;
};

// The clip is read and played also when its tools are slow to answer.
TEST(UkazkaSchuzky, SlowToolsStillGiveTheClip) {
    // A copy of this test's own: a lease is taken only on one's own file.
    const QString slozka =
        test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("ukazky-pomale"));
    const QString jmeno = QStringLiteral("zkusebni-schuzka-cs.m4a");
    ASSERT_TRUE(QFile::copy(ukazky + QLatin1Char('/') + jmeno, slozka + QLatin1Char('/') + jmeno));
    std::optional<SouborUkazky> s;
    {
        ZdrzenySoubor ffprobe(slozka + QLatin1Char('/') + jmeno);
        s = UkazkaSchuzky::soubor(slozka, QStringLiteral("cs"), {});
        ASSERT_TRUE(s);
        EXPECT_TRUE(ffprobe.zdrzen());
    }

    test::SoukromyZvukovyServer server(test::SoukromyZvukovyServer::Druh::pulseaudio);
    KVELO_VYZADUJ_SERVER(server);
    ASSERT_TRUE(server.nastavMikrofonAVystup());
    ZdrzenySoubor ffmpeg(s->cesta);
    QString chyba;
    const std::shared_ptr<void> hraje = UkazkaSchuzky::prehraj(s->cesta, chyba);
    EXPECT_TRUE(hraje) << chyba.toStdString();
    EXPECT_TRUE(ffmpeg.zdrzen());
}

// A clip that is missing or does not read as audio is no clip.
TEST(UkazkaSchuzky, AMissingOrDamagedClipIsNone) {
    const QString slozka =
        test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("ukazky-poskozene"));
    EXPECT_FALSE(UkazkaSchuzky::soubor(slozka, QStringLiteral("cs"), {}));
    QFile poskozeny(QDir(slozka).filePath(QStringLiteral("zkusebni-schuzka-cs.m4a")));
    ASSERT_TRUE(poskozeny.open(QIODevice::WriteOnly));
    poskozeny.write("není zvuk");
    poskozeny.close();
    EXPECT_FALSE(UkazkaSchuzky::soubor(slozka, QStringLiteral("cs"), {}));
}

}  // namespace
}  // namespace kvelo
