// The sample meeting's clips as the build made them, and which one the
// wizard picks.

#include "app/pruvodce/UkazkaSchuzky.h"

#include "Cekani.h"
#include "KonecProcesu.h"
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

#include <signal.h>
#include <unistd.h>

#include <chrono>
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

// Holds the first child of this process named `nazev` stopped for longer
// than the decode took on a loaded machine (more than five seconds), as a
// starved tool is: a thread of its own, since the caller waits for the tool
// on the main thread.
class ZdrzenyNastroj {
public:
    explicit ZdrzenyNastroj(QByteArray nazev)
        : vlakno_([this, nazev = std::move(nazev)] {
              pid_t nastroj = 0;
              const bool nalezen = test::dockej([&] {
                  for (const pid_t dite : test::detiProcesu(::getpid())) {
                      if (test::prectiSoubor(QStringLiteral("/proc/%1/comm").arg(dite)).trimmed() ==
                          nazev) {
                          nastroj = dite;
                          return ::kill(dite, SIGSTOP) == 0;
                      }
                  }
                  return false;
              });
              if (nalezen) {
                  std::this_thread::sleep_for(std::chrono::seconds(7));
                  zdrzen_ = ::kill(nastroj, SIGCONT) == 0;
              }
          }) {}

    ~ZdrzenyNastroj() {
        if (vlakno_.joinable()) {
            vlakno_.join();
        }
    }

    // Whether the tool was held and let go again, while it still ran.
    bool zdrzen() {
        vlakno_.join();
        return zdrzen_;
    }

private:
    bool zdrzen_ = false;
    std::thread vlakno_;
};

// The clip is read and played also when its tools are slow to answer.
TEST(UkazkaSchuzky, SlowToolsStillGiveTheClip) {
    ZdrzenyNastroj ffprobe("ffprobe");
    const std::optional<SouborUkazky> s = UkazkaSchuzky::soubor(ukazky, QStringLiteral("cs"), {});
    ASSERT_TRUE(s);
    EXPECT_TRUE(ffprobe.zdrzen());

    test::SoukromyZvukovyServer server(test::SoukromyZvukovyServer::Druh::pulseaudio);
    KVELO_VYZADUJ_SERVER(server);
    ASSERT_TRUE(server.nastavMikrofonAVystup());
    ZdrzenyNastroj ffmpeg("ffmpeg");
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
