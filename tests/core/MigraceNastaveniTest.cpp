/*
 * Checks how settings move from an old domain into the current one, first as a pure calculation
 * and then on stored domains. plan() gets the old contents, a lookup for keys the new domain has,
 * a flag for a finished migration and the home folder, and returns the writes without doing them.
 * proved() carries such a plan out between two domains and leaves a mark that stops a repeat. The
 * last test starts the helper program, because a domain's first use has to be seen in a fresh
 * process.
 */
#include "PomocnyProces.h"
#include "TestovaciDomov.h"
#include "TestovaciLog.h"
#include "core/Cesty.h"
#include "core/DomenaNastaveni.h"
#include "core/MigraceNastaveni.h"

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QUuid>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using MigraceNastaveni::plan;
using MigraceNastaveni::Vysledek;

const QString domov = "/home/u";

// Stands in for the new domain's key lookup. The list is captured by value, so the lookup does not
// depend on how long the caller's list lives.
std::function<bool(const QString&)> ma(const QStringList& klice) {
    return [klice](const QString& k) { return klice.contains(k); };
}

TEST(MigraceNastaveni, NothingToPlan) {
    const QJsonObject stara{{"rezim", "odpocet"}};
    // The finished flag wins although the old domain holds a key that the new one lacks.
    EXPECT_FALSE(plan(stara, ma({}), true, domov)) << "already migrated";
    EXPECT_FALSE(plan(std::nullopt, ma({}), false, domov)) << "no old domain";
    EXPECT_FALSE(plan(QJsonObject{}, ma({}), false, domov)) << "an empty old domain";
}

TEST(MigraceNastaveni, CopiesMissingKeysInOrderAndFillsTheFolder) {
    // QJsonObject keeps its keys sorted, so the writes come out as aiJenCist, odpocetSekund
    // whatever order is typed here. vzhled drops out because the new domain has it, and the filled
    // folder comes last, built from domov.
    const QJsonObject stara{{"vzhled", "tmavy"}, {"aiJenCist", true}, {"odpocetSekund", 20}};
    const auto p = plan(stara, ma({"vzhled"}), false, domov);
    ASSERT_TRUE(p);
    const QList<QPair<QString, QJsonValue>> zapis{
        {"aiJenCist", true}, {"odpocetSekund", 20}, {"slozkaPrepisu", "/home/u/ZORV/KVELO"}};
    EXPECT_EQ(p->zapis, zapis);
    EXPECT_EQ(p->vysledek, (Vysledek{{"aiJenCist", "odpocetSekund"}, {"slozkaPrepisu"}}));
}

TEST(MigraceNastaveni, AFolderInEitherDomainIsNotFilled) {
    // A folder found in the old domain counts as copied, so the second list, the filled keys,
    // stays empty.
    const QJsonObject stara{{"slozkaPrepisu", "/stara"}, {"slovnik", "x"}};
    const auto zeStare = plan(stara, ma({}), false, domov);
    ASSERT_TRUE(zeStare);
    EXPECT_EQ(zeStare->vysledek, (Vysledek{{"slovnik", "slozkaPrepisu"}, {}}));

    const auto novaMaVse =
        plan(QJsonObject{{"slovnik", "x"}}, ma({"slovnik", "slozkaPrepisu"}), false, domov);
    ASSERT_TRUE(novaMaVse) << "nothing to write is still a plan: it sets the mark";
    EXPECT_TRUE(novaMaVse->zapis.isEmpty());
    EXPECT_EQ(novaMaVse->vysledek, Vysledek{});
}

// Gives each test a fresh pair of domains under a random id. Both hold vzhled, with different
// values, so two of the old domain's three keys are left to copy.
class MigraceDomen : public ::testing::Test {
protected:
    void SetUp() override {
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        stara = DomenaNastaveni::otevri("test.stara." + id);
        nova = DomenaNastaveni::otevri("test.nova." + id);
        stara->zapis(
            {{"odpocetSekund", 20}, {"nikdyNenabizet", QJsonArray{"com.a"}}, {"vzhled", "tmavy"}});
        nova->nastavText("vzhled", "svetly");
    }
    std::unique_ptr<DomenaNastaveni> stara;
    std::unique_ptr<DomenaNastaveni> nova;
};

TEST_F(MigraceDomen, CopiesKeepingKindsMarksAndLogs) {
    MigraceNastaveni::proved(stara->nazev(), *nova, false);
    EXPECT_EQ(nova->celeCislo("odpocetSekund"), 20);
    EXPECT_EQ(nova->texty("nikdyNenabizet"), QStringList{"com.a"});
    EXPECT_EQ(nova->text("vzhled"), "svetly") << "never overwrites";
    EXPECT_EQ(nova->text("slozkaPrepisu"),
              test::TestovaciDomov::aktualni().domov() + "/ZORV/KVELO");
    const auto znacka = nova->text(MigraceNastaveni::klicHotovo());
    ASSERT_TRUE(znacka);
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$")
                    .match(*znacka)
                    .hasMatch())
        << znacka->toStdString();
    EXPECT_EQ(MigraceNastaveni::posledni(),
              (Vysledek{{"nikdyNenabizet", "odpocetSekund"}, {"slozkaPrepisu"}}));

    EXPECT_TRUE(
        test::TestovaciLog::cely().contains("Migrace: nastavení převzato z " + stara->nazev() +
                                            " (2 klíčů, výslovně doplněno: slozkaPrepisu)\n"));

    // A second run finds the mark and leaves everything as it is.
    stara->nastavText("slovnik", "pozdeji");
    MigraceNastaveni::proved(stara->nazev(), *nova, false);
    EXPECT_FALSE(nova->ma("slovnik"));
}

TEST_F(MigraceDomen, DryRunOnlyDescribesThePlan) {
    // The whole contents are compared afterwards, so a stray mark would show as well as a copied
    // key.
    const QJsonObject predtim = nova->obsah();
    MigraceNastaveni::proved(stara->nazev(), *nova, true);
    EXPECT_EQ(nova->obsah(), predtim);
    EXPECT_EQ(MigraceNastaveni::cekaNaPrevzeti(),
              QString::fromUtf8("při startu se převezme 2 klíčů z ") + stara->nazev() +
                  QString::fromUtf8(" a výslovně se doplní slozkaPrepisu"));
}

TEST_F(MigraceDomen, AMissingOrUnsafeSourceChangesNothing) {
    const QJsonObject predtim = nova->obsah();
    MigraceNastaveni::proved("test.neexistuje", *nova, false);
    MigraceNastaveni::proved("../" + stara->nazev(), *nova, false);
    EXPECT_EQ(nova->obsah(), predtim) << "no mark either";
}

// The redirected domain of a fresh process takes the source's settings at
// its first use, unless the source is one of the application's own names.
TEST_F(MigraceDomen, FirstUseOfARedirectedDomainMigrates) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KVELO_NASTAVENI", nova->nazev());
    env.insert("KVELO_MIGRACE_Z", "cz.dilna.kvelo");
    auto vysledek = test::hodnoty(test::pomocnik({"domena"}, env));
    // The helper prints a dash when no migration ran. This run must not leave a mark either, or
    // the next one would find nothing to do.
    EXPECT_EQ(vysledek["prevzato"], "-");

    env.insert("KVELO_MIGRACE_Z", stara->nazev());
    vysledek = test::hodnoty(test::pomocnik({"domena"}, env));
    EXPECT_EQ(vysledek["domena"], nova->nazev());
    EXPECT_EQ(vysledek["prevzato"], "nikdyNenabizet,odpocetSekund");
    EXPECT_EQ(vysledek["doplneno"], "slozkaPrepisu");

    vysledek = test::hodnoty(test::pomocnik({"domena", "--co-pri-startu"}, env));
    EXPECT_EQ(vysledek["prevzato"], "-") << "migrated once";
}

}  // namespace
}  // namespace kvelo
