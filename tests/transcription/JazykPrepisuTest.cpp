/*
 * Checks the setting for the language of transcripts, from the system's languages to the value
 * stored at start. The locale variables give a list of languages, the default is picked from that
 * list and from whether the installation is an existing one, and the start stores it only when
 * nothing is stored yet. The environment and the settings belong to the whole process: Prostredi
 * puts the variables back after each use, and the last test removes the stored value before each
 * start that has to choose a default.
 */
#include "transcription/JazykPrepisu.h"

#include "TestovaciLog.h"
#include "core/Nastaveni.h"

#include "../processing/Pomoc.h"
#include "Pripravky.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kvelo {
namespace {

using test::u;

// Sets environment variables for one test and restores them afterwards.
class Prostredi {
public:
    // A null value unsets the variable, which is not the same as setting it to an empty text. The
    // original is noted only on the first call for a name, so setting it twice in one test still
    // restores what was there before the test.
    void nastav(const char* nazev, const char* hodnota) {
        if (!puvodni_.contains(nazev)) {
            // The value is copied into the map before the variable changes, because a later setenv
            // may invalidate the pointer that getenv gave.
            const char* bylo = std::getenv(nazev);
            puvodni_.insert(nazev, bylo ? std::optional<QByteArray>(bylo) : std::nullopt);
        }
        if (hodnota) {
            ::setenv(nazev, hodnota, 1);
        } else {
            ::unsetenv(nazev);
        }
    }
    // Runs also when a failed ASSERT leaves the test early, so the next test does not inherit the
    // variables.
    ~Prostredi() {
        for (auto it = puvodni_.cbegin(); it != puvodni_.cend(); ++it) {
            if (it.value()) {
                ::setenv(it.key().constData(), it.value()->constData(), 1);
            } else {
                ::unsetenv(it.key().constData());
            }
        }
    }

private:
    // An empty optional means the variable was not set, and the destructor unsets it again.
    QMap<QByteArray, std::optional<QByteArray>> puvodni_;
};

TEST(JazykPrepisu, CasesRawValuesAndNames) {
    QStringList surove;
    QStringList nazvy;
    for (JazykPrepisu j : vsechnyJazykyPrepisu()) {
        surove.append(textJazyka(j));
        nazvy.append(nazevJazyka(j));
        // Each raw value has to read back as the same case, or a stored choice would be lost.
        EXPECT_EQ(jazykZTextu(textJazyka(j)), j);
    }
    // These texts are what the settings hold, so changing one would orphan values already stored.
    EXPECT_EQ(surove.join(QLatin1Char(' ')), QStringLiteral("auto cs en de pl sk"));
    EXPECT_EQ(nazvy.join(QLatin1Char(' ')),
              u("Automaticky Čeština Angličtina Němčina Polština Slovenština"));
    // Reading is case-sensitive.
    EXPECT_EQ(jazykZTextu(QStringLiteral("CS")), std::nullopt);
}

// LANGUAGE gives a list that comes first; after it goes the first non-empty of LC_ALL, LC_MESSAGES
// and LANG. The encoding and the modifier are cut off, so "de_AT.UTF-8@euro" gives "de-AT". C and
// POSIX give no language, yet POSIX in LC_ALL still hides the Czech in LANG. A language named
// twice appears once.
TEST(JazykPrepisu, SystemLanguagesComeFromTheLocaleVariables) {
    const struct {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        QStringList ocekavane;
    } pripady[] = {
        {nullptr, nullptr, nullptr, "cs_CZ.UTF-8", {QStringLiteral("cs-CZ")}},
        {"sk:en_GB",
         nullptr,
         nullptr,
         "cs_CZ.UTF-8",
         {QStringLiteral("sk"), QStringLiteral("en-GB"), QStringLiteral("cs-CZ")}},
        {nullptr, "de_AT.UTF-8@euro", "pl_PL.UTF-8", "cs_CZ.UTF-8", {QStringLiteral("de-AT")}},
        {nullptr, "", "pl_PL.UTF-8", "cs_CZ.UTF-8", {QStringLiteral("pl-PL")}},
        {nullptr, nullptr, nullptr, "C.UTF-8", {}},
        {nullptr, "POSIX", nullptr, "cs_CZ.UTF-8", {}},
        {"cs_CZ:cs_CZ", nullptr, nullptr, "cs_CZ.UTF-8", {QStringLiteral("cs-CZ")}},
        {nullptr, nullptr, nullptr, nullptr, {}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(testing::Message()
                     << (p.language ? p.language : "-") << " " << (p.lcAll ? p.lcAll : "-") << " "
                     << (p.lang ? p.lang : "-"));
        // Made anew for each row, so a row starts from the real environment and not from the row
        // before.
        Prostredi prostredi;
        // This variable replaces the locale ones when it has a value, so it has to be out of the
        // way here.
        prostredi.nastav("KVELO_TEST_JAZYKY_SYSTEMU", nullptr);
        prostredi.nastav("LANGUAGE", p.language);
        prostredi.nastav("LC_ALL", p.lcAll);
        prostredi.nastav("LC_MESSAGES", p.lcMessages);
        prostredi.nastav("LANG", p.lang);
        EXPECT_EQ(systemoveJazyky(), p.ocekavane);
    }
}

TEST(JazykPrepisu, TestBuildsReplaceTheSystemLanguages) {
    Prostredi prostredi;
    prostredi.nastav("LANG", "de_DE.UTF-8");
    // Entries are split at commas and trimmed, and the one that holds only a tab is dropped.
    prostredi.nastav("KVELO_TEST_JAZYKY_SYSTEMU", " en-US ,\t, cs-CZ\t");
    EXPECT_EQ(systemoveJazyky(), (QStringList{QStringLiteral("en-US"), QStringLiteral("cs-CZ")}));
    // An empty value does not mean "no languages"; the locale variables count again.
    prostredi.nastav("KVELO_TEST_JAZYKY_SYSTEMU", "");
    EXPECT_EQ(systemoveJazyky(), QStringList{QStringLiteral("de-DE")});
}

TEST(JazykPrepisu, SystemCodesAndTheSupportedOne) {
    // Each entry is cut to its first non-empty part in lower case, so "zh-Hans-CN" gives "zh" and
    // "-de" gives "de". "CS" then repeats "cs" and is dropped, and "dansk" is too long for a code.
    EXPECT_EQ(
        kodySystemu({QStringLiteral("cs-CZ"), QStringLiteral("en_US"), QStringLiteral("zh-Hans-CN"),
                     QStringLiteral("CS"), QString(), QStringLiteral("-de"),
                     QStringLiteral("dansk"), QStringLiteral("haw-US")}),
        (QStringList{QStringLiteral("cs"), QStringLiteral("en"), QStringLiteral("zh"),
                     QStringLiteral("de"), QStringLiteral("haw")}));
    // Japanese is not among the offered languages, so the search goes on to Polish; with none left
    // it ends at English.
    EXPECT_EQ(jazykSystemu({QStringLiteral("ja-JP"), QStringLiteral("pl-PL")}),
              QStringLiteral("pl"));
    EXPECT_EQ(jazykSystemu({QStringLiteral("ja-JP")}), QStringLiteral("en"));
    EXPECT_EQ(jazykSystemu(QStringList{}), QStringLiteral("en"));
}

// An existing installation keeps Czech even on an English system. In a new one, Czech listed
// behind another language gives automatic detection, as for en-US with cs-CZ, while en-US with
// fr-FR stays at English.
TEST(JazykPrepisu, DefaultFollowsTheInstallationAndTheSystem) {
    const struct {
        bool stavajici;
        QStringList system;
        JazykPrepisu ocekavany;
    } pripady[] = {
        {true, {QStringLiteral("en-US")}, JazykPrepisu::cs},
        {false, {QStringLiteral("cs-CZ")}, JazykPrepisu::cs},
        {false, {QStringLiteral("sk-SK"), QStringLiteral("en-US")}, JazykPrepisu::sk},
        {false, {QStringLiteral("en-US"), QStringLiteral("cs-CZ")}, JazykPrepisu::automaticky},
        {false, {QStringLiteral("en-US"), QStringLiteral("fr-FR")}, JazykPrepisu::en},
        {false, {QStringLiteral("en-US")}, JazykPrepisu::en},
        {false, {QStringLiteral("fr-FR"), QStringLiteral("cs-CZ")}, JazykPrepisu::automaticky},
        {false, {}, JazykPrepisu::automaticky},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.system.join(QLatin1Char(',')).toStdString() +
                     (p.stavajici ? " existing" : " new"));
        EXPECT_EQ(vychoziJazykPrepisu(p.stavajici, p.system), p.ocekavany);
    }
}

TEST(JazykPrepisu, StoresTheDefaultOnceAndReadsTheSetting) {
    const test::TestovaciLog log;
    Prostredi prostredi;
    prostredi.nastav("KVELO_TEST_JAZYKY_SYSTEMU", "pl-PL");
    // The start stores a default only if nothing is stored, so a value left from before would make
    // the first check meaningless.
    Nastaveni::domena().odeber(QStringLiteral("jazykPrepisu"));

    jazykPrepisuPriStartu(false);
    EXPECT_EQ(Nastaveni::domena().text(QStringLiteral("jazykPrepisu")), QStringLiteral("pl"));
    EXPECT_EQ(nastavenyJazykPrepisu(), JazykPrepisu::pl);
    EXPECT_TRUE(log.nove().contains(u("Jazyk přepisu: výchozí Polština (podle jazyka systému)")));

    // A stored value stays, even one that is no language; it reads as Czech.
    Nastaveni::shared().zapis(PolozkyNastaveni::jazykPrepisu, QStringLiteral("klingon"));
    // Passing true here would choose Czech and log it if the stored text were ignored; the checks
    // below show that neither happens.
    jazykPrepisuPriStartu(true);
    EXPECT_EQ(Nastaveni::domena().text(QStringLiteral("jazykPrepisu")), QStringLiteral("klingon"));
    EXPECT_EQ(nastavenyJazykPrepisu(), JazykPrepisu::cs);
    EXPECT_FALSE(log.nove().contains(u("stávající instalace")));

    // With the value gone the default is chosen again, and this time the existing installation
    // outweighs the Polish system.
    Nastaveni::domena().odeber(QStringLiteral("jazykPrepisu"));
    jazykPrepisuPriStartu(true);
    EXPECT_EQ(Nastaveni::domena().text(QStringLiteral("jazykPrepisu")), QStringLiteral("cs"));
    EXPECT_TRUE(
        log.nove().contains(u("Jazyk přepisu: výchozí Čeština (stávající instalace, jako dosud)")));
}

}  // namespace
}  // namespace kvelo
