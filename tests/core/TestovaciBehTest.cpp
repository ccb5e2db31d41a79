/*
 * Checks the rule that lets a run start or returns the sentence saying why it may not, so that
 * test builds and separated modes stay off the real recordings and settings. Both tests go through
 * duvod, which adds the fixture's home and the real bundle id to the arguments of each case. The
 * folders live in a tree under the test home, and the environment is built as a value rather than
 * set in the process.
 */
#include "core/TestovaciBeh.h"

#include "TestovaciDomov.h"
#include "core/Identita.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// Serves twice: as the bundle of a real build and, inside duvod, as the id the rule is given for
// the real application.
const QString ostra = QStringLiteral("com.kvelo.mac");
const QString testovaci = QStringLiteral("com.kvelo.mac.test");

class TestovaciBehTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(skutecna);
        QDir().mkpath(jinde + QStringLiteral("/podpora"));
        QDir().mkpath(jinde + QStringLiteral("/knihovna"));
    }

    // The defaults /x and /y only mark the variables as set. The folders to be judged are separate
    // arguments of duvod, so a case can pair a complete environment with any paths.
    QProcessEnvironment prostredi(const QString& nastaveni = QStringLiteral("kvelo-test"),
                                  const QString& podpora = QStringLiteral("/x"),
                                  const QString& knihovna = QStringLiteral("/y")) const {
        QProcessEnvironment p;
        p.insert(QStringLiteral("KVELO_NASTAVENI"), nastaveni);
        p.insert(QStringLiteral("KVELO_PODPORA"), podpora);
        p.insert(QStringLiteral("KVELO_KNIHOVNA"), knihovna);
        return p;
    }

    // nullopt means the run may go ahead. jenOddelene extends the demand for separate data to the
    // real build, which is otherwise accepted on its own folders.
    std::optional<QString> duvod(const std::optional<QString>& bundle, const QProcessEnvironment& p,
                                 const QString& podpora, const QString& knihovna,
                                 bool jenOddelene) const {
        return duvodOdmitnutiTestovacihoBehu(bundle, p, podpora, knihovna, domov, ostra,
                                             jenOddelene);
    }

    // The members below are built from this one in declaration order, so it has to stay first.
    const QString koren = test::TestovaciDomov::aktualni().novaSlozka("oddelena");
    const QString domov = koren + QStringLiteral("/domov");
    const QString skutecna = domov + QStringLiteral("/.local/share/kvelo");
    const QString jinde = koren + QStringLiteral("/jinde");
};

TEST_F(TestovaciBehTest, PrvniPlatnyDuvodRozhodne) {
    const QString chybi = QStringLiteral(
        " běží jen s KVELO_NASTAVENI, KVELO_PODPORA a KVELO_KNIHOVNA, ať nesahá na skutečná data.");
    const QString sestaveni = QStringLiteral("testovací sestavení (com.kvelo.mac.test)");
    const QString podpora = jinde + QStringLiteral("/podpora");
    const QString knihovna = jinde + QStringLiteral("/knihovna");

    EXPECT_EQ(duvod(ostra, {}, skutecna, skutecna, false), std::nullopt);
    EXPECT_EQ(duvod(ostra, {}, podpora, knihovna, true), QStringLiteral("tenhle režim") + chybi);
    EXPECT_EQ(duvod(testovaci, {}, podpora, knihovna, false), sestaveni + chybi);
    EXPECT_EQ(duvod(std::nullopt, {}, podpora, knihovna, false),
              QStringLiteral("testovací sestavení (bez balíčku)") + chybi);
    // An empty value counts like a missing variable.
    EXPECT_EQ(duvod(testovaci, prostredi(QString()), podpora, knihovna, false), sestaveni + chybi);
    for (const QString& domena : {ostra, Identita::stareID()}) {
        EXPECT_EQ(
            duvod(testovaci, prostredi(domena), podpora, knihovna, false),
            sestaveni + QStringLiteral(": KVELO_NASTAVENI nesmí být skutečná doména nastavení."));
    }
    // A path opens no settings domain: the run would use the real one.
    EXPECT_EQ(duvod(testovaci, prostredi(jinde + QStringLiteral("/nastaveni.ini")), podpora,
                    knihovna, false),
              sestaveni +
                  QStringLiteral(": KVELO_NASTAVENI musí být název domény nastavení z\u00A0písmen, "
                                 "číslic, „.“, „-“ a\u00A0„_“, ne „") +
                  jinde +
                  QStringLiteral("/nastaveni.ini“: s\u00A0ním by se sáhlo na skutečné nastavení."));
    // The message names the real folder, not the "/pod" inside it that was passed.
    EXPECT_EQ(duvod(ostra, prostredi(), skutecna + QStringLiteral("/pod"), knihovna, true),
              QStringLiteral("tenhle režim nesmí pracovat nad skutečnými nahrávkami (") + skutecna +
                  QStringLiteral(")."));
    const QString knihovnaVen =
        sestaveni + QStringLiteral(": KVELO_KNIHOVNA nesmí mířit do skutečných dat aplikace.");
    // A library that contains the real support folder is refused by the
    // library rule, not the support-folder one.
    EXPECT_EQ(duvod(testovaci, prostredi(), podpora, domov, false), knihovnaVen);
    EXPECT_EQ(duvod(testovaci, prostredi(), podpora, skutecna + QStringLiteral("/knihovna"), false),
              knihovnaVen);
    EXPECT_EQ(duvod(testovaci, prostredi(), podpora, knihovna, false), std::nullopt);
    // "kvelo2" begins with the same characters as "kvelo" but is a sibling folder, so paths have
    // to be compared by whole components.
    EXPECT_EQ(duvod(testovaci, prostredi(), skutecna + QStringLiteral("2"), knihovna, false),
              std::nullopt);
}

TEST_F(TestovaciBehTest, OdkazySeRozresiPredPorovnanim) {
    const QString odkaz = jinde + QStringLiteral("/odkaz");
    ASSERT_TRUE(QFile::link(skutecna, odkaz));
    // The path passed ends in nova-slozka, which does not exist, so the part that does has to be
    // resolved through the link. Compared as plain text, the path lies under jinde and would be
    // accepted.
    const std::optional<QString> d =
        duvod(QStringLiteral("com.kvelo.mac.test"), prostredi(),
              odkaz + QStringLiteral("/nova-slozka"), jinde + QStringLiteral("/knihovna"), false);
    ASSERT_TRUE(d.has_value());
    EXPECT_TRUE(d->contains(QStringLiteral(" nesmí pracovat nad skutečnými nahrávkami (")));
}

}  // namespace
}  // namespace kvelo
