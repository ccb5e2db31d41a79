/*
 * Checks starting the program after login in three layers. Tables cover the start-up decision, the
 * program's path and the quoting of that path; a fixture runs `priStartu` and `nastav` against a
 * replaceable system and looks at the stored choice, path, message and log; the last tests write
 * real autostart files, and one has them launched. The choice and the registered path live in
 * settings shared by the process, so the fixture clears them around each of its tests.
 */
#include "startup/Spousteni.h"

#include "Cekani.h"
#include "TestovaciDomov.h"
#include "TestovaciLog.h"
#include "core/KliceNastaveni.h"
#include "core/Nastaveni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using Spousteni::Krok;
constexpr auto zap = StavSpousteni::zapnuto;
constexpr auto vyp = StavSpousteni::vypnuto;
constexpr auto ceka = StavSpousteni::cekaNaSchvaleni;

TEST(Spousteni, KrokPriStartuAZapnuto) {
    const QString tady = "/opt/kvelo/kvelo";
    // With no stored choice the step is to switch on, whatever the state. With a choice of true
    // that happens only when the state is off and the registered path is missing or differs from
    // `tady`: {true, vyp, "/jinde/kvelo"} gives `zapnout`, the same path with `zap` gives `nic`. A
    // choice of false gives `nic`. The last column is true when the choice is not false and the
    // state is not off, so waiting for approval counts as on.
    const struct {
        std::optional<bool> volba;
        StavSpousteni stav;
        std::optional<QString> registrovana;
        Krok krok;
        bool zapnuto;
    } pripady[] = {
        {std::nullopt, vyp, std::nullopt, Krok::zapnout, false},
        {std::nullopt, zap, tady, Krok::zapnout, true},
        {std::nullopt, ceka, std::nullopt, Krok::zapnout, true},
        // The user switched it off in the desktop while the program stayed.
        {true, vyp, tady, Krok::nic, false},
        {true, vyp, QString("/jinde/kvelo"), Krok::zapnout, false},
        {true, vyp, std::nullopt, Krok::zapnout, false},
        {true, zap, QString("/jinde/kvelo"), Krok::nic, true},
        {true, ceka, tady, Krok::nic, true},
        {false, vyp, std::nullopt, Krok::nic, false},
        {false, zap, tady, Krok::nic, false},
        {false, ceka, tady, Krok::nic, false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(testing::Message() << "volba " << (p.volba ? int(*p.volba) : -1) << ", stav "
                                        << nazevStavu(p.stav).toStdString() << ", cesta "
                                        << p.registrovana.value_or("-").toStdString());
        EXPECT_EQ(Spousteni::krokPriStartu(p.volba, p.stav, p.registrovana, tady), p.krok);
        EXPECT_EQ(Spousteni::zapnuto(p.volba, p.stav), p.zapnuto);
    }
}

// Every program an AppImage starts inherits $APPIMAGE and $APPDIR: the image
// is this program's only when this program runs from the image's mount.
TEST(Spousteni, AppImageJenZeSveSlozky) {
    const QString program = QFileInfo("/proc/self/exe").canonicalFilePath();
    const QString slozka = QFileInfo(program).path();
    const QString jinde = test::TestovaciDomov::aktualni().novaSlozka("appdir");
    const QString odkaz = jinde + "/odkaz";
    ASSERT_TRUE(QFile::link(slozka, odkaz));
    const QString obraz = "/home/u/Aplikace/Kvelo.AppImage";
    // The folder must be compared by whole path components after links are resolved. Cutting the
    // last letter, as /a/tests to /a/test, leaves a text prefix that is no parent folder and must
    // not match, while a real parent and a link to the folder must.
    const struct {
        const char* nazev;
        std::optional<QString> appdir;
        bool obrazem;
    } pripady[] = {
        {"bez APPDIR", std::nullopt, false},
        {"cizí APPDIR", jinde, false},
        {"APPDIR jen začíná stejně", slozka.left(slozka.size() - 1), false},
        {"složka programu", slozka, true},
        {"nad složkou programu", QFileInfo(slozka).path(), true},
        {"odkaz na složku programu", odkaz, true},
    };
    // Stays set for the whole table, so `APPDIR` alone decides between the cases.
    qputenv("APPIMAGE", obraz.toUtf8());
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        if (p.appdir) {
            qputenv("APPDIR", QFile::encodeName(*p.appdir));
        } else {
            qunsetenv("APPDIR");
        }
        EXPECT_EQ(Spousteni::appImage(), p.obrazem ? std::optional(obraz) : std::nullopt);
        EXPECT_EQ(Spousteni::cestaProgramu(), p.obrazem ? obraz : program);
    }
    qunsetenv("APPIMAGE");
    qunsetenv("APPDIR");
}

class SpousteniNastaveni : public ::testing::Test {
protected:
    // Cleared before as well as after: a choice left in the settings would turn the first start
    // into a later one, and `priStartu` would report something else.
    void SetUp() override { vycisti(); }
    void TearDown() override {
        vycisti();
        Spousteni::nahradSystem(nullptr);
        qunsetenv("KVELO_TEST_SPOUSTENI");
    }
    static void vycisti() {
        for (const QString& k :
             {KliceNastaveni::spoustetPoPrihlaseni, KliceNastaveni::spoustetPoPrihlaseniCesta,
              KliceNastaveni::testSpousteniZapnuto}) {
            Nastaveni::domena().odeber(k);
        }
    }
};

// The test build's substitute: the first start switches it on, later starts
// leave it, a moved program registers again.
TEST_F(SpousteniNastaveni, PrvniStartPresunAVypnutiVSystemu) {
    const test::TestovaciLog log;
    EXPECT_EQ(Spousteni::priStartu(),
              "spouštění po přihlášení zapnuto při prvním startu (stav zapnuto)");
    EXPECT_EQ(Spousteni::volba(), true);
    EXPECT_EQ(Spousteni::registrovanaCesta(), Spousteni::cestaProgramu());
    EXPECT_TRUE(Spousteni::zapnuto());
    EXPECT_TRUE(log.nove().contains(
        "Spouštění: spouštění po přihlášení zapnuto při prvním startu (stav zapnuto)"));

    EXPECT_EQ(Spousteni::priStartu(),
              "spouštění po přihlášení: beze změny (volba zapnuto, stav zapnuto)");

    // Switched off in the desktop, program in place: left alone.
    Nastaveni::domena().nastavLogickou(KliceNastaveni::testSpousteniZapnuto, false);
    EXPECT_EQ(Spousteni::priStartu(),
              "spouštění po přihlášení: beze změny (volba zapnuto, stav vypnuto)");

    // The state is still off from the step above, and now the stored path differs from this
    // program. That is the {true, vyp, other path} row of the decision table, so it registers
    // again and the state comes back on.
    Nastaveni::domena().nastavText(KliceNastaveni::spoustetPoPrihlaseniCesta, "/stara/cesta/kvelo");
    EXPECT_EQ(Spousteni::priStartu(),
              "spouštění po přihlášení zaregistrováno znovu (stav zapnuto)");

    // An empty result means success, and the registered path is dropped with it; ChybySystemu
    // shows the failing side.
    EXPECT_EQ(Spousteni::nastav(false), std::nullopt);
    EXPECT_EQ(Spousteni::volba(), false);
    EXPECT_EQ(Spousteni::registrovanaCesta(), std::nullopt);
    EXPECT_FALSE(Spousteni::zapnuto());
    EXPECT_EQ(Spousteni::priStartu(),
              "spouštění po přihlášení: beze změny (volba vypnuto, stav vypnuto)");

    qputenv("KVELO_TEST_SPOUSTENI", "ceka");
    EXPECT_EQ(Spousteni::system().stav(), ceka);
}

class SelhavajiciSystem final : public SpousteniSystemu {
public:
    StavSpousteni stav() const override { return vyp; }
    void zapni() override { throw ChybaSpousteniPoPrihlaseni("zakázáno správcem"); }
    void vypni() override { throw ChybaSpousteniPoPrihlaseni("nejde odebrat"); }
    void otevriNastaveni() override {}
};

TEST_F(SpousteniNastaveni, ChybySystemu) {
    Spousteni::nahradSystem(std::make_unique<SelhavajiciSystem>());
    const test::TestovaciLog log;
    EXPECT_EQ(Spousteni::priStartu(),
              "spouštění po přihlášení se nepodařilo zapnout: zakázáno správcem");
    // With the choice true, the state off and no path, the next start decides on `zapnout` again,
    // so a failed attempt is retried.
    EXPECT_EQ(Spousteni::volba(), true) << "the choice keeps the wish";
    EXPECT_EQ(Spousteni::registrovanaCesta(), std::nullopt);
    EXPECT_TRUE(log.nove().contains("Spouštění: zapnutí selhalo: zakázáno správcem"));

    Nastaveni::domena().nastavText(KliceNastaveni::spoustetPoPrihlaseniCesta, "/a/kvelo");
    EXPECT_EQ(Spousteni::nastav(false), "nejde odebrat");
    EXPECT_EQ(Spousteni::volba(), false);
    EXPECT_EQ(Spousteni::registrovanaCesta(), "/a/kvelo") << "the path stays after a failure";
    EXPECT_TRUE(log.nove().contains("Spouštění: vypnutí selhalo: nejde odebrat"));
}

TEST(Spousteni, ExecVPolozceAutostartu) {
    // Two layers of escaping add up. Inside the double quotes a backslash goes before a double
    // quote, a backtick, a dollar sign and a backslash; then the string rule of the entry file
    // doubles each backslash. So a\b becomes a\\b and then a\\\\b. A single quote and non-ASCII
    // letters stay as they are, a percent sign is doubled, and a line break or tab gives no value
    // at all.
    const struct {
        QString cesta;
        std::optional<QString> exec;
    } pripady[] = {
        {"/usr/bin/kvelo", R"("/usr/bin/kvelo")"},
        {"/opt/Kvelo App/kvelo", R"("/opt/Kvelo App/kvelo")"},
        {R"(/opt/a"b/kvelo)", R"("/opt/a\\"b/kvelo")"},
        {"/opt/it's/kvelo", R"("/opt/it's/kvelo")"},
        // A launcher looks for the program before it expands "%%": a shell
        // comes first and gets the path as its argument.
        {"/opt/100%/kvelo", R"(/bin/sh -c "exec \\"\\$0\\"" "/opt/100%%/kvelo")"},
        {"/opt/$HOME/kvelo", R"("/opt/\\$HOME/kvelo")"},
        {R"(/opt/a\b/kvelo)", R"("/opt/a\\\\b/kvelo")"},
        {"/opt/a`b/kvelo", R"("/opt/a\\`b/kvelo")"},
        {"/opt/čeština/kvelo", R"("/opt/čeština/kvelo")"},
        {"/opt/a\nb/kvelo", std::nullopt},
        {"/opt/a\tb/kvelo", std::nullopt},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.cesta.toStdString());
        EXPECT_EQ(execProCestu(p.cesta), p.exec);
    }
}

// The real autostart entry, read back by the desktop's own launcher: each
// awkward folder name reaches the program unchanged.
TEST(Spousteni, PolozkaAutostartuSeSpusti) {
    const QString koren = test::TestovaciDomov::aktualni().novaSlozka("autostart");
    for (const QString& nazev :
         {QString("Kvelo App"), QString(R"(a"b)"), QString("it's"), QString("$HOME"),
          QString(R"(a\b)"), QString("a`b"), QString("100%"), QString("%u %f %%"),
          QString(R"(50% "$HOME" \a`b' c)")}) {
        SCOPED_TRACE(nazev.toStdString());
        const QString slozka = koren + "/" + nazev;
        ASSERT_TRUE(QDir().mkpath(slozka));
        const QString program = slozka + "/kvelo";
        {
            // The block closes the file before it is launched: the system refuses to execute a
            // file that is still open for writing.
            QFile f(program);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The script creates an empty file named after its own path, so the marker appears at
            // the expected place only if the path came through unharmed.
            f.write("#!/bin/sh\n: > \"$0.spusteno\"\n");
        }
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The same folder and identifier serve each round, so the entry must be gone at the end of
        // one for the next to begin as off.
        const QString konfigurace = koren + "/config";
        auto polozka = spousteniAutostart(konfigurace, "com.kvelo.mac", program);
        EXPECT_EQ(polozka->stav(), vyp);
        polozka->zapni();
        EXPECT_EQ(polozka->stav(), zap);
        const QString soubor = konfigurace + "/autostart/com.kvelo.mac.desktop";
        ASSERT_EQ(QProcess::execute("/usr/bin/gio", {"launch", soubor}), 0);
        // The launcher may return before the script has run, so the marker is waited for.
        EXPECT_TRUE(test::dockej([&] { return QFile::exists(program + ".spusteno"); }));
        polozka->vypni();
        EXPECT_FALSE(QFile::exists(soubor));
        EXPECT_EQ(polozka->stav(), vyp);
    }
}

TEST(Spousteni, PolozkaVypnutaVPlose) {
    const QString konfigurace = test::TestovaciDomov::aktualni().novaSlozka("plocha");
    auto polozka = spousteniAutostart(konfigurace, "com.kvelo.mac", "/usr/bin/kvelo");
    polozka->zapni();
    // The entry stays in place and only gains a key: the state has to come from the contents, not
    // from the file's presence.
    QFile f(konfigurace + "/autostart/com.kvelo.mac.desktop");
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("Hidden=true\n");
    // Flushes the buffered line; otherwise `stav` could read the file without it.
    f.close();
    EXPECT_EQ(polozka->stav(), vyp);

    // A line break has no `Exec` form, as the table for `execProCestu` shows, so `zapni` throws
    // and must not leave an entry behind.
    auto spatna = spousteniAutostart(konfigurace, "x", "/opt/a\nb/kvelo");
    EXPECT_THROW(spatna->zapni(), ChybaSpousteniPoPrihlaseni);
    EXPECT_FALSE(QFile::exists(konfigurace + "/autostart/x.desktop"));
}

}  // namespace
}  // namespace kvelo
