#include "SpustKvelo.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using test::Beh;
using test::oddeleneProstredi;
using test::prostrediKlienta;
using test::spustKvelo;

const QString odmitnutiMcp = QStringLiteral(
    "Kvelo --mcp: testovací sestavení (com.kvelo.mac.test) běží jen s KVELO_NASTAVENI, "
    "KVELO_PODPORA a KVELO_KNIHOVNA, ať nesahá na skutečná data.\n");
const QString bezListy = QStringLiteral(
    "Kvelo: aplikace v liště v tomto sestavení ještě není; zatím běží jen kvelo --mcp.\n");

QString nedostupne(const char* volba) {
    return QStringLiteral("Kvelo ") + QString::fromUtf8(volba) +
           QStringLiteral(": tenhle režim v tomto sestavení Kvelou ještě není.\n");
}

QString odmitnuti(const char* volba) {
    return QStringLiteral("Kvelo ") + QString::fromUtf8(volba) +
           QStringLiteral(
               ": testovací sestavení (com.kvelo.mac.test) běží jen s KVELO_NASTAVENI, "
               "KVELO_PODPORA a KVELO_KNIHOVNA, ať nesahá na skutečná data.\n");
}

// Every option is tested in a fixed order and the first that matches decides;
// an option that would need a mode this build lacks is refused, never passed
// on to a later one.
TEST(Vstup, PoradiVolebAStavyUkonceni) {
    const struct {
        QStringList argumenty;
        bool oddelene;
        int kod;
        QString out;
        QString err;
    } pripady[] = {
        {{"--prehraj-sum"},
         true,
         2,
         "Použití: Kvelo --prehraj-sum <UID výstupního zařízení>\n",
         ""},
        {{"--test-prepnuti", "--prepinat-vystup"},
         true,
         2,
         "Použití: Kvelo --test-prepnuti <složka> [--prepinat-vystup] [--prepinat-vstup]\n",
         ""},
        {{"--test-prepnuti"},
         true,
         2,
         "Použití: Kvelo --test-prepnuti <složka> [--prepinat-vystup] [--prepinat-vstup]\n",
         ""},
        {{"--hlidac", "abc"}, true, 2, "Použití: Kvelo --hlidac <pid>\n", ""},
        {{"--hlidac", "abc"}, false, 2, "", odmitnuti("--hlidac")},
        {{"--hlidac", "99999999999"}, true, 2, "Použití: Kvelo --hlidac <pid>\n", ""},
        {{"--vypni-spousteni"}, true, 2, "--vypni-spousteni: jen v nainstalované aplikaci\n", ""},
        {{"--test"}, false, 2, "", odmitnuti("--test")},
        {{"--test"}, true, 2, "", nedostupne("--test")},
        {{"--zpracuj", "20261118-143000"}, false, 2, "", odmitnuti("--zpracuj")},
        {{"--import", "hovor.m4a"}, false, 2, "", odmitnuti("--import")},
        {{"--snimky", "/tmp/x", "--test"}, true, 2, "", nedostupne("--snimky")},
        // A missing value makes the option count as absent.
        {{"--import"}, true, 2, "", bezListy},
        {{"--snimky"}, true, 2, "", bezListy},
        {{"--zpracuj", "", "--test"}, true, 2, "", nedostupne("--test")},
        {{"--po-padu"}, true, 2, "", bezListy},
        {{}, true, 2, "", bezListy},
        {{},
         false,
         2,
         "",
         "Tohle je testovací sestavení Kvelou (com.kvelo.mac.test). Jako aplikace se spustí jen s "
         "KVELO_NASTAVENI, KVELO_PODPORA a KVELO_KNIHOVNA, ať nesahá na skutečná data.\n"},
        {{"--mcp", "--test"}, false, 2, "", odmitnutiMcp},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.argumenty.join(u' ').toStdString() + (p.oddelene ? " (oddělené)" : ""));
        const Beh beh =
            spustKvelo(p.argumenty, p.oddelene ? oddeleneProstredi() : prostrediKlienta());
        EXPECT_EQ(beh.kod, p.kod);
        EXPECT_EQ(QString::fromUtf8(beh.out), p.out);
        EXPECT_EQ(QString::fromUtf8(beh.err), p.err);
    }
}

TEST(Vstup, McpMaPrednostPredTestem) {
    const Beh beh = spustKvelo({"--test", "--mcp"}, oddeleneProstredi(),
                               R"({"jsonrpc":"2.0","id":1,"method":"ping"})"
                               "\n");
    EXPECT_EQ(beh.kod, 0);
    EXPECT_EQ(beh.out, R"({"id":1,"jsonrpc":"2.0","result":{}})"
                       "\n");
    EXPECT_EQ(beh.err, QByteArray());
}

TEST(Vstup, PrazdnaPresmerovaniSeBerouJakoChybejici) {
    QProcessEnvironment prostredi = oddeleneProstredi();
    prostredi.insert(QStringLiteral("KVELO_PODPORA"), QString());
    const Beh beh = spustKvelo({}, prostredi);
    EXPECT_EQ(beh.kod, 2);
    EXPECT_TRUE(beh.err.startsWith("Tohle je testovací sestavení Kvelou"));
    EXPECT_EQ(spustKvelo({"--mcp"}, prostredi).err, odmitnutiMcp.toUtf8());
}

}  // namespace
}  // namespace kvelo
