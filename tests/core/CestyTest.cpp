/*
 * Checks where the program looks for its folders, models and tools under different environments.
 * Paths that are fixed once per process are read through a helper process, whose answer comes back
 * as a map from a path's name to its value; the others are asked directly in the test process. The
 * direct tests change process-wide state, such as environment variables, the registered models and
 * the whisper finder, so they put it back before they end.
 */
#include "PomocnyProces.h"
#include "TestovaciDomov.h"
#include "TestovaciSoubory.h"
#include "core/Cesty.h"
#include "koren/Zapoj.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

#include <cstdlib>

namespace kvelo {
namespace {

// The one-time paths are fixed at their first use in a process, so each
// environment is looked at by a fresh helper process.
QMap<QString, QString> cestyProcesu(const QMap<QString, QString>& prostredi) {
    // The environment starts empty, so a variable of the developer's session, such as
    // XDG_DATA_HOME, is not copied into it and cannot shift the expected paths.
    QProcessEnvironment env;
    for (auto it = prostredi.begin(); it != prostredi.end(); ++it) {
        env.insert(it.key(), it.value());
    }
    return test::hodnoty(test::pomocnik({"cesty"}, env));
}

// Gives each test a new root folder with an existing home inside it. Other folders under the root
// are only named by the tests, unless a test creates them itself.
class CestyProcesu : public ::testing::Test {
protected:
    void SetUp() override {
        koren = test::TestovaciDomov::aktualni().novaSlozka("cesty");
        home = koren + "/home";
        QDir().mkpath(home);
    }
    QString koren;
    QString home;
};

TEST_F(CestyProcesu, EveryFolderFollowsFromHomeAlone) {
    const auto cesty = cestyProcesu({{"HOME", home}});
    EXPECT_EQ(cesty["home"], home);
    EXPECT_EQ(cesty["podpora"], home + "/.local/share/kvelo");
    EXPECT_EQ(cesty["nahravky"], home + "/.local/share/kvelo/nahravky");
    EXPECT_EQ(cesty["logSoubor"], home + "/.local/state/kvelo/kvelo.log");
    EXPECT_EQ(cesty["vychoziPrepisy"], home + "/Documents/Kvelo");
    EXPECT_EQ(cesty["claude"], home + "/.local/bin/claude");
}

TEST_F(CestyProcesu, RedirectionsAndTheirPrecedence) {
    const QString podpora = koren + "/podpora";
    const QString log = koren + "/jinde/k.log";
    const QString testDomov = koren + "/testdomov";
    // Each case names just the paths it is about; the rest of the helper's answer is not compared.
    // The expected precedence for the log is KVELO_LOG, then the redirected support folder, then
    // the state folder, so with both variables set logSoubor is koren/jinde/k.log and not
    // koren/podpora/kvelo.log.
    const struct {
        const char* nazev;
        QMap<QString, QString> prostredi;
        QMap<QString, QString> ocekavane;
    } pripady[] = {
        {"empty variables count as absent",
         {{"HOME", home},
          {"KVELO_PODPORA", ""},
          {"KVELO_LOG", ""},
          {"XDG_DATA_HOME", koren + "/d"}},
         {{"podpora", koren + "/d/kvelo"}, {"logSoubor", home + "/.local/state/kvelo/kvelo.log"}}},
        {"relative XDG folders are ignored",
         {{"HOME", home}, {"XDG_DATA_HOME", "relativni"}, {"XDG_STATE_HOME", "x"}},
         {{"podpora", home + "/.local/share/kvelo"},
          {"logSoubor", home + "/.local/state/kvelo/kvelo.log"}}},
        {"a redirected support folder carries its own log",
         {{"HOME", home}, {"KVELO_PODPORA", podpora}},
         {{"podpora", podpora}, {"logSoubor", podpora + "/kvelo.log"}}},
        {"KVELO_LOG wins over the support folder",
         {{"HOME", home}, {"KVELO_PODPORA", podpora}, {"KVELO_LOG", log}},
         {{"logSoubor", log}}},
        {"a test home moves only the transcripts default",
         {{"HOME", home}, {"KVELO_TEST_DOMOV", testDomov}},
         {{"domov", testDomov},
          {"vychoziPrepisy", testDomov + "/Documents/Kvelo"},
          {"podpora", home + "/.local/share/kvelo"},
          {"claude", home + "/.local/bin/claude"}}},
        {"KVELO_CLAUDE is used unchecked",
         {{"HOME", home}, {"KVELO_CLAUDE", "/nikde/claude"}},
         {{"claude", "/nikde/claude"}}},
        {"the documents folder of the environment",
         {{"HOME", home}, {"XDG_DOCUMENTS_DIR", home + "/Dokumenty"}},
         {{"vychoziPrepisy", home + "/Dokumenty/Kvelo"}}},
        {"the documents folder is kept relative to a test home",
         {{"HOME", home},
          {"XDG_DOCUMENTS_DIR", home + "/Dokumenty"},
          {"KVELO_TEST_DOMOV", testDomov}},
         {{"vychoziPrepisy", testDomov + "/Dokumenty/Kvelo"}}},
        {"a documents folder outside the home never leaks into a test home",
         {{"HOME", home}, {"XDG_DOCUMENTS_DIR", "/srv/docs"}, {"KVELO_TEST_DOMOV", testDomov}},
         {{"vychoziPrepisy", testDomov + "/Documents/Kvelo"}}},
        {"redirections do not make a test build production",
         {{"HOME", home}},
         {{"ostryProvoz", "ne"}}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const auto cesty = cestyProcesu(p.prostredi);
        for (auto it = p.ocekavane.begin(); it != p.ocekavane.end(); ++it) {
            // A key missing from the helper's answer reads as an empty string, so it fails here
            // against the expected path and is not skipped.
            EXPECT_EQ(cesty[it.key()], it.value()) << it.key().toStdString();
        }
    }
}

// An in-process replacement of the transcripts folder wins over
// KVELO_KNIHOVNA without changing it, nests, and gives back the folder
// before it when it ends.
TEST(NahradaPrepisu, WinsOverTheEnvironmentAndPutsBackTheFolderBeforeIt) {
    // The variable and the folder are remembered first, whatever the test run has set them to, so
    // the test does not depend on a particular starting value.
    const QByteArray promenna = qgetenv("KVELO_KNIHOVNA");
    const QString puvodni = Cesty::prepisy();
    {
        // A replacement lasts as long as its object. The inner block ends first, so the folders
        // come back in reverse order: vnitrni, then vnejsi, then the original one.
        const Cesty::NahradaPrepisu vnejsi(QStringLiteral("/tmp/vnejsi"));
        EXPECT_EQ(Cesty::prepisy(), QStringLiteral("/tmp/vnejsi"));
        {
            const Cesty::NahradaPrepisu vnitrni(QStringLiteral("/tmp/vnitrni"));
            EXPECT_EQ(Cesty::prepisy(), QStringLiteral("/tmp/vnitrni"));
        }
        EXPECT_EQ(Cesty::prepisy(), QStringLiteral("/tmp/vnejsi"));
        EXPECT_EQ(qgetenv("KVELO_KNIHOVNA"), promenna);
    }
    EXPECT_EQ(Cesty::prepisy(), puvodni);
}

TEST_F(CestyProcesu, DocumentsFolderFromUserDirs) {
    // Here the documents folder comes from the file user-dirs.dirs in XDG_CONFIG_HOME, not from a
    // variable. The entry for the desktop has to be passed over, and $HOME in the value has to be
    // replaced by the home the helper was given.
    const QString config = koren + "/config";
    ASSERT_TRUE(test::zapisSoubor(config + "/user-dirs.dirs",
                                  "# written by xdg-user-dirs-update\n"
                                  "XDG_DESKTOP_DIR=\"$HOME/Plocha\"\n"
                                  "XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n"));
    const auto cesty = cestyProcesu({{"HOME", home}, {"XDG_CONFIG_HOME", config}});
    EXPECT_EQ(cesty["vychoziPrepisy"], home + "/Dokumenty/Kvelo");
}

TEST(CestyModelu, CompleteModelIsFoundInTheModelsFolderFirst) {
    // The number is the size in bytes that a complete model has. A copy of 999 bytes is passed
    // over below and one of 1000 is accepted; the content is not a real model in either case.
    const Cesty::SouborModelu model{"ggml-test.bin", 1000};
    const QString starsi = test::TestovaciDomov::aktualni().novaSlozka("starsi");
    ::setenv("KVELO_STARSI_MODELY", starsi.toUtf8().constData(), 1);
    const QString vychozi = Cesty::modely() + "/ggml-test.bin";
    EXPECT_EQ(Cesty::modely(), test::TestovaciDomov::aktualni().podpora() + "/modely");
    EXPECT_EQ(Cesty::starsiModely(), QStringList{starsi});

    // The steps build on each other: no file, a short older copy, a complete older copy, and at
    // last a complete copy in both folders, where the models folder wins. Reordering them would
    // change what each check proves.
    EXPECT_EQ(Cesty::najdiModel(model), vychozi) << "nothing anywhere: where it would lie";
    test::zapisSouborVelikosti(starsi + "/ggml-test.bin", 999);
    EXPECT_EQ(Cesty::najdiModel(model), vychozi) << "a short copy is not complete";
    test::zapisSouborVelikosti(starsi + "/ggml-test.bin", 1000);
    EXPECT_EQ(Cesty::najdiModel(model), starsi + "/ggml-test.bin");
    test::zapisSouborVelikosti(vychozi, 1000);
    EXPECT_EQ(Cesty::najdiModel(model), vychozi);

    ::unsetenv("KVELO_STARSI_MODELY");
    EXPECT_TRUE(Cesty::starsiModely().isEmpty()) << "a redirected support folder hides ~/.cache";
}

TEST(CestyModelu, RegisteredCatalogueGivesTheTwoModels) {
    // The registered models are shared by the whole process, and only their file names are joined
    // to the models folder here; neither file exists or needs to.
    Cesty::nastavModely({"prepis.bin", 5}, {"vad.bin", 7});
    EXPECT_EQ(Cesty::whisperModel(), Cesty::modely() + "/prepis.bin");
    EXPECT_EQ(Cesty::vadModel(), Cesty::modely() + "/vad.bin");
    // Wiring the program again replaces the two made-up models, which later tests in this process
    // would otherwise see.
    zapoj();
}

// A program entry that forgot to wire the program fails at the first read of
// a hook, with a message that names the missing call.
TEST(CestyModelu, ReadBeforeWiringNamesTheMissingCall) {
    // This needs a process of its own, since the test process may already be wired and would then
    // give a path and no error.
    const auto v = test::hodnoty(test::pomocnik({"nezapojeno"}));
    EXPECT_TRUE(v["chyba"].contains("kvelo::zapoj()")) << v["chyba"].toStdString();
    EXPECT_TRUE(v["chyba"].contains("Cesty::whisperModel")) << v["chyba"].toStdString();
}

TEST(CestyWhisper, FinderAnswerOrFallback) {
    EXPECT_EQ(Cesty::whisper(), "/usr/local/bin/whisper-cli");
    // An answer from the finder is used as it is, even though no such file is set up. A finder
    // that answers with nothing gives the same fallback as no finder at all.
    Cesty::nastavHledaniWhisperu([] { return std::optional<QString>("/opt/w/whisper-cli"); });
    EXPECT_EQ(Cesty::whisper(), "/opt/w/whisper-cli");
    Cesty::nastavHledaniWhisperu([] { return std::optional<QString>(); });
    EXPECT_EQ(Cesty::whisper(), "/usr/local/bin/whisper-cli");
    // An empty function takes the finder away again, so that later tests start from the fallback.
    Cesty::nastavHledaniWhisperu({});
}

// claude is looked for at each call, in its known places and then on PATH
// (npm under a version manager puts it only there): installed or removed
// while the application runs, it is found or missed at once.
TEST(CestyClaude, KnownPlacesThenPathAskedAnewEachTime) {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("nvm-bin");
    const QString naCeste = slozka + "/claude";
    const QString vDomove = Cesty::home() + "/.local/bin/claude";
    const QByteArray puvodni = qgetenv("PATH");
    // PATH is narrowed to the test's folder and one relative entry, so a claude that the developer
    // has on the usual PATH cannot be found through it.
    qputenv("PATH", QFile::encodeName(slozka + ":relativni/bin"));
    const auto napodob = [](const QString& cesta) {
        QDir().mkpath(QFileInfo(cesta).absolutePath());
        QFile f(cesta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    };

    EXPECT_EQ(Cesty::claude(), vDomove) << "none: the usual place anyway";
    // claude() gives a path even when nothing is installed, so a caller has to ask jeSpustitelny
    // before starting it.
    EXPECT_FALSE(Cesty::jeSpustitelny(Cesty::claude()));
    napodob(naCeste);
    EXPECT_EQ(Cesty::claude(), naCeste);
    napodob(vDomove);
    EXPECT_EQ(Cesty::claude(), vDomove) << "the known places first";
    // Both copies go, the one in the home as well, because that folder is shared with other tests
    // of the process.
    QFile::remove(vDomove);
    QFile::remove(naCeste);
    EXPECT_FALSE(Cesty::jeSpustitelny(Cesty::claude()));
    // Programs started by later tests are looked up on the real PATH again.
    qputenv("PATH", puvodni);
}

}  // namespace
}  // namespace kvelo
