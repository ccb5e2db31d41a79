/*
 * Runs ClaudeCLI against a shell script that stands in for claude, and checks both what the script
 * received and what the caller gets back. A test installs a scenario, calls pojmenuj and then
 * reads the records the script left. The fixture sets consent, switch and model in the shared
 * settings, and tests override single values. Failures are expected as result values: pozdeji when
 * a run gave no usable answer, offline when nothing was run.
 */
#include "naming/ClaudeCLI.h"

#include "NahradniClaude.h"
#include "core/Cesty.h"
#include "core/KliceNastaveni.h"
#include "core/Nastaveni.h"
#include "wizard/PruvodceSouhlas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

namespace NahradniClaude = test::NahradniClaude;
using V = VysledekPojmenovani;

// The error flag and the text are independent, so a test can pair an error message with any exit
// status.
QString obal(const QString& result, bool chyba = false) {
    const QJsonObject o{{"type", "result"}, {"is_error", chyba}, {"result", result}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

PozadavekPojmenovani pozadavek() {
    PozadavekPojmenovani p;
    p.text = "Já: Probereme ceník.";
    p.projekty = {{"Tarify", "", {}, "#4D9BFF", std::nullopt, false, false}};
    // The blanks around the name are deliberate: the expected prompt holds "Zoom: Porada", so the
    // name has to be trimmed before it is joined to the meeting title.
    p.aplikace = " Zoom ";
    p.nazevSchuzky = "Porada";
    p.zdroj = "mac";
    p.datum = QDateTime(QDate(2026, 11, 18), QTime(14, 5));
    p.delka = 60;
    return p;
}

class ClaudeCLITest : public ::testing::Test {
protected:
    void SetUp() override {
        Nastaveni::domena().nastavLogickou(KliceNastaveni::pruvodce::pojmenovaniVCloudu, true);
        Nastaveni::shared().zapis(PolozkyNastaveni::pojmenovatPresClaude, true);
        Nastaveni::shared().zapis(PolozkyNastaveni::modelClaude, "haiku");
    }
    void TearDown() override {
        Nastaveni::shared().zapis(PolozkyNastaveni::pojmenovatPresClaude, false);
        NahradniClaude::odinstaluj();
    }
};

TEST_F(ClaudeCLITest, RunsTheProgramWithItsCommandLinePromptAndPrivateFolder) {
    NahradniClaude::nainstaluj(
        obal(R"({"projekt": "Tarify", "nazev": "Porada: ceník", "popis": "Dohoda."})"));
    ClaudeCLI claude;
    EXPECT_EQ(claude.pojmenuj(pozadavek()),
              V::ok({"Tarify", "Porada: ceník", QStringLiteral("Dohoda.")}));

    // The whole list is compared, so order counts, and so does the empty string after "--tools",
    // which must arrive as an argument of its own.
    EXPECT_EQ(NahradniClaude::argumenty(),
              (QStringList{"-p", "--output-format", "json", "--no-session-persistence",
                           "--disable-slash-commands", "--strict-mcp-config", "--safe-mode",
                           "--system-prompt",
                           "Třídíš přepisy pracovních hovorů do projektů a pojmenováváš je. "
                           "Odpovídáš výhradně jedním platným JSON objektem, bez dalšího textu.",
                           "--model", "haiku", "--tools", ""}));
    // The prompt with the transcript travels through standard input and does not appear among the
    // arguments above.
    EXPECT_EQ(NahradniClaude::vstup(),
              zpPromptClaude(pozadavek().text, pozadavek().projekty, QStringLiteral("Zoom: Porada"),
                             "mac", pozadavek().datum, 60));
    // The script recorded this path while it ran. The folder is gone by now, so only its name and
    // its absence can be checked.
    const QString slozka = NahradniClaude::pracovniSlozka();
    EXPECT_TRUE(QDir(slozka).dirName().startsWith("prepisy-claude-")) << slozka.toStdString();
    EXPECT_FALSE(QDir(slozka).exists()) << "the working folder is removed after the run";
}

// The program reads files from its working folder's parents, so that folder
// is private and lies in a private folder of the user, never in the shared
// temporary folder: the runtime folder when it is the user's own, else the
// support folder.
TEST_F(ClaudeCLITest, TheWorkingFolderIsPrivateAndOutsideTheSharedTemporaryFolder) {
    // The test deletes and recreates this folder, so the variable has to name one that belongs to
    // the test environment.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Remembers whether the folder was there, so that the end of the test can restore it for later
    // tests.
    const bool byl = QFileInfo(runtime).isDir();
    const struct {
        const char* nazev;
        QFile::Permissions prava;  // of the runtime folder; none: it is missing
        QString koren;
    } pripady[] = {
        {"private runtime folder", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner, runtime},
        {"runtime folder open to all", QFile::Permissions(0x7777), Cesty::podpora()},
        {"no runtime folder", {}, Cesty::podpora()},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // Each case starts without the folder, so permissions from the case before cannot carry
        // over. With no permissions given it stays missing.
        QDir(runtime).removeRecursively();
        if (p.prava.toInt() != 0) {
            ASSERT_TRUE(QDir().mkpath(runtime));
            ASSERT_TRUE(QFile::setPermissions(runtime, p.prava));
        }
        NahradniClaude::nainstaluj(obal(R"({"projekt": "Tarify", "nazev": "Porada"})"));
        const QString prava = NahradniClaude::slozka() + "/prava";
        // The command runs in the script's working folder, so "." is the folder under test. Its
        // mode is written beside the script because the working folder does not survive the run.
        // This call must follow nainstaluj, which empties the script's folder.
        NahradniClaude::pridejBehem("stat -c %a . > '" + prava + "'");
        ClaudeCLI claude;
        EXPECT_EQ(claude.pojmenuj(pozadavek()).druh, V::Druh::ok);
        const QString slozka = NahradniClaude::pracovniSlozka();
        EXPECT_EQ(QFileInfo(slozka).path(), p.koren);
        QFile soubor(prava);
        ASSERT_TRUE(soubor.open(QIODevice::ReadOnly));
        EXPECT_EQ(soubor.readAll().trimmed(), "700");
        EXPECT_FALSE(QDir(slozka).exists());
    }
    QDir(runtime).removeRecursively();
    if (byl) {
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

TEST_F(ClaudeCLITest, EmptyModelSettingPassesNoModel) {
    // Blanks rather than an empty string: the setting must be trimmed before it is judged empty.
    Nastaveni::shared().zapis(PolozkyNastaveni::modelClaude, "  ");
    NahradniClaude::nainstaluj(obal(R"({"nazev": "Porada"})"));
    ClaudeCLI().pojmenuj(pozadavek());
    EXPECT_FALSE(NahradniClaude::argumenty()->contains("--model"));
}

TEST_F(ClaudeCLITest, FailuresBecomeOutcomes) {
    struct Pripad {
        const char* nazev;
        QString vystup;
        QString chyby;
        int status;
        V ocekavano;
    };
    // The second case shows that the error flag counts even when the status is 0. In the third
    // there is no output at all, and the reason comes from the error stream. In the fourth the
    // envelope is valid, but its text holds no object.
    const std::vector<Pripad> pripady = {
        {"not logged in", obal("Invalid API key · Please run /login", true), "", 1,
         V::pozdeji("claude není přihlášený (v terminálu spusť claude a přihlas se)")},
        {"error answer with status 0", obal("Credit balance is too low", true), "", 0,
         V::pozdeji("vyčerpaný limit předplatného nebo přetížená služba")},
        {"no network", "", "getaddrinfo ENOTFOUND", 1, V::pozdeji("bez připojení k internetu")},
        {"unreadable answer", obal("Nevím."), "", 0, V::pozdeji("nečitelná odpověď")},
    };
    for (const Pripad& pripad : pripady) {
        SCOPED_TRACE(pripad.nazev);
        NahradniClaude::nainstaluj(pripad.vystup, pripad.chyby, pripad.status);
        EXPECT_EQ(ClaudeCLI().pojmenuj(pozadavek()), pripad.ocekavano);
    }
}

TEST_F(ClaudeCLITest, TimeLimitStopsAProgramThatDoesNotAnswer) {
    // The script would sleep for 30 seconds against a limit of 0.5, so only the limit can end the
    // run this early.
    NahradniClaude::nainstaluj(obal(R"({"nazev": "Pozdě"})"), "", 0, 30);
    EXPECT_EQ(ClaudeCLI().pojmenuj(pozadavek(), 0.5),
              V::pozdeji("vypršel časový limit, nejspíš bez sítě"));
}

// An answer is a few kilobytes: megabytes of output are not read, let alone
// searched for an object, whatever they hold, and the transcript waits for a
// later naming.
TEST_F(ClaudeCLITest, OutputOfMegabytesIsRefused) {
    // A brace takes one byte in UTF-8, so this is about 8 MB of objects that open and never close.
    const QString vata(8'000'000, QLatin1Char('{'));
    const struct {
        const char* nazev;
        QString vystup;
    } pripady[] = {
        {"braces without end", vata},
        {"a good answer after them", vata + R"({"projekt": "Tarify", "nazev": "Porada: ceník"})"},
        {"a good answer with a description of megabytes",
         obal(R"({"nazev": "Porada: ceník", "popis": ")" + QString(8'000'000, 'a') + "\"}")},
    };
    for (const auto& pripad : pripady) {
        SCOPED_TRACE(pripad.nazev);
        NahradniClaude::nainstaluj(pripad.vystup);
        EXPECT_EQ(ClaudeCLI().pojmenuj(pozadavek()), V::pozdeji("nečitelná odpověď"));
    }
}

TEST_F(ClaudeCLITest, NothingRunsWithoutTheProgramOrConsent) {
    NahradniClaude::odinstaluj();
    const V bezProgramu = ClaudeCLI().pojmenuj(pozadavek());
    EXPECT_EQ(bezProgramu.druh, V::Druh::offline);
    // Only the beginning is compared, as the reason goes on inside the parenthesis.
    EXPECT_TRUE(bezProgramu.duvod.startsWith("claude není nainstalovaný ("));

    // The program is back in place, so the switch alone explains the refusal. Installing also
    // wiped old records, which makes the missing arguments below proof that nothing was started.
    NahradniClaude::nainstaluj(obal(R"({"nazev": "Porada"})"));
    Nastaveni::shared().zapis(PolozkyNastaveni::pojmenovatPresClaude, false);
    EXPECT_EQ(ClaudeCLI().pojmenuj(pozadavek()), V::offline("pojmenování v cloudu je vypnuté"));
    EXPECT_EQ(NahradniClaude::argumenty(), std::nullopt);
}

}  // namespace
}  // namespace kvelo
