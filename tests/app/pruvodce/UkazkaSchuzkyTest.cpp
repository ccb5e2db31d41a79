// The sample meeting's clips as the build made them, and which one the
// wizard picks.

#include "app/pruvodce/UkazkaSchuzky.h"

#include "TestovaciDomov.h"
#include "Uklid.h"
#include "core/Cesty.h"
#include "transcription/JazykPrepisu.h"
#include "wizard/ZkusebniSchuzka.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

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
