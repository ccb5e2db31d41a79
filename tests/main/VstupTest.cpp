#include "SpustKvelo.h"
#include "TestovaciDomov.h"
#include "main/Napoveda.h"
#include "main/Vstup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>

namespace kvelo {
namespace {

using test::Beh;
using test::spustKvelo;

QString odmitnuti(const QString& volba) {
    return QStringLiteral("Kvelo ") + volba +
           QStringLiteral(
               ": testovací sestavení (com.kvelo.mac.test) běží jen s KVELO_NASTAVENI, "
               "KVELO_PODPORA a KVELO_KNIHOVNA, ať nesahá na skutečná data.\n");
}

// What a test build started as the application without the redirections
// says: the sign that the dispatch found no mode.
const QString aplikace = QStringLiteral(
    "Tohle je testovací sestavení Kvela (com.kvelo.mac.test). Jako aplikace se spustí jen s "
    "KVELO_NASTAVENI, KVELO_PODPORA a KVELO_KNIHOVNA, ať nesahá na skutečná data.\n");

// What is wrong with the command line, then the usage, and nothing starts.
QString chybne(const QString& co) {
    return co + u'\n' + Napoveda::pouziti() + u'\n';
}

QString neznama(const QString& volba) {
    return chybne(QStringLiteral("Neznámá volba ") + volba);
}

QString bezHodnoty(const QString& volba) {
    return chybne(QStringLiteral("Volba ") + volba + QStringLiteral(" potřebuje hodnotu"));
}

const QString pouzitiHlidace = QStringLiteral("Použití: Kvelo --hlidac <pid>\n");
const QString pouzitiSumu =
    QStringLiteral("Použití: Kvelo --prehraj-sum <UID výstupního zařízení>\n");
const QString pouzitiSimulace = QStringLiteral(
    "Použití: Kvelo --simuluj-spolehlivost disk [--balast-mb N] | ticho <mic.wav> | schuzky --ja "
    "A.wav --ostatni B.wav --po-konci C.wav | prerus <mic.wav> [--pamet GB]\n");
const QString pouzitiTestu = QStringLiteral(
    "Použití: Kvelo --test-prepnuti <složka> [--prepinat-vystup] [--prepinat-vstup]\n");

// Every option with its guard, its usage text and its exit status, run as
// the real program: with the folder redirections (oddelene) and without them.
// The options are tested in a fixed order and the first that matches
// decides.
TEST(Vstup, KazdaVolbaSeStrazciPouzitimAStavem) {
    const QString snimky =
        test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("vstup-snimky"));
    const struct {
        QStringList argumenty;
        bool oddelene;
        int kod;
        QString out;
        QString err;
    } pripady[] = {
        {{"--prehraj-sum"}, true, 2, pouzitiSumu, ""},
        {{"--prehraj-sum"}, false, 2, pouzitiSumu, ""},
        {{"--test-prepnuti"}, true, 2, pouzitiTestu, ""},
        {{"--test-prepnuti", "--prepinat-vystup"}, true, 2, pouzitiTestu, ""},
        {{"--test-prepnuti", "--test-prepnuti", "/tmp/x"}, true, 2, pouzitiTestu, ""},
        {{"--test-prepnuti", "--prehraj-sum"}, true, 2, pouzitiSumu, ""},
        {{"--mcp"}, false, 2, "", odmitnuti("--mcp")},
        {{"--mcp", "--test"}, false, 2, "", odmitnuti("--mcp")},
        {{"--hlidac", "abc"}, true, 2, pouzitiHlidace, ""},
        // The guard decides before the value is looked at.
        {{"--hlidac", "abc"}, false, 2, "", odmitnuti("--hlidac")},
        {{"--hlidac"}, true, 2, pouzitiHlidace, ""},
        {{"--hlidac", "99999999999"}, true, 2, pouzitiHlidace, ""},
        {{"--hlidac", " 12"}, true, 2, pouzitiHlidace, ""},
        {{"--hlidac", "--mcp"}, false, 2, "", odmitnuti("--mcp")},
        {{"--hlidac", "abc", "--hlidac", "12"}, true, 2, pouzitiHlidace, ""},
        {{"--vypni-spousteni"}, true, 2, "--vypni-spousteni: jen v nainstalované aplikaci\n", ""},
        {{"--vypni-spousteni"}, false, 2, "--vypni-spousteni: jen v nainstalované aplikaci\n", ""},
        {{"--zkontroluj-aktualizace"}, false, 2, "", odmitnuti("--zkontroluj-aktualizace")},
        {{"--zpracuj", "20261118-143000"}, false, 2, "", odmitnuti("--zpracuj")},
        {{"--zpracuj", "", "--prevezmi-iphone"},
         true,
         0,
         "Složka přepisů z iPhonu není dostupná, nic se nepřebírá.\n",
         ""},
        {{"--zpracuj"}, false, 2, bezHodnoty("--zpracuj"), ""},
        {{"--import", "hovor.m4a"}, false, 2, "", odmitnuti("--import")},
        {{"--import"}, false, 2, bezHodnoty("--import"), ""},
        {{"--import", "--projekt", "x"}, false, 2, "", odmitnuti("--import")},
        {{"--detekce", "--test"}, false, 0, "", ""},
        {{"--snimky", "/tmp/x"}, false, 2, "", odmitnuti("--snimky")},
        {{"--snimky", snimky, "--test"},
         true,
         0,
         QStringLiteral("Náhledy uloženy do ") + snimky + u'\n',
         ""},
        {{"--snimky"}, false, 2, bezHodnoty("--snimky"), ""},
        {{"--hlaseni", "/tmp/x", "--email"}, false, 2, "", odmitnuti("--hlaseni")},
        {{"--hlaseni"}, false, 2, bezHodnoty("--hlaseni"), ""},
        // No guard: it only reads.
        {{"--simuluj-start", "--stahovat"}, false, 2, "", odmitnuti("--simuluj-start")},
        {{"--simuluj-spolehlivost", "a", "b"}, false, 2, "", odmitnuti("--simuluj-spolehlivost")},
        {{"--simuluj-spolehlivost"}, true, 2, pouzitiSimulace, ""},
        {{"--prevezmi-iphone"}, false, 2, "", odmitnuti("--prevezmi-iphone")},
        {{"--prevezmi-iphone"},
         true,
         0,
         "Složka přepisů z iPhonu není dostupná, nic se nepřebírá.\n",
         ""},
        {{"--test"}, false, 2, "", odmitnuti("--test")},
        // Prefixes and the form with an equals sign are no options: the
        // first unknown one is named, and nothing starts.
        {{"--test=1", "--hlidac=5", "--mc"}, false, 2, neznama("--test=1"), ""},
        {{"--po-padu", "-x"}, true, 2, neznama("-x"), ""},
        {{"--verze"}, true, 2, neznama("--verze"), ""},
        {{"--help"}, false, 0, Napoveda::pouziti() + u'\n', ""},
        {{"-h", "--knihovna"}, true, 0, Napoveda::pouziti() + u'\n', ""},
        {{"--version"}, true, 0, "Kvelo 0.1.0\n", ""},
        // An option of a mode before it decides.
        {{"--test", "--help"}, false, 2, "", odmitnuti("--test")},
        {{"--po-padu"}, false, 2, "", aplikace},
        {{}, false, 2, "", aplikace},
        // Where no mode decided, a word that is no option's value, or an
        // option without its value, starts nothing.
        {{"foo"}, false, 2, chybne("Nečekaný argument foo"), ""},
        {{"mcp"}, false, 2, chybne("Nečekaný argument mcp"), ""},
        {{"--knihovna", "foo", "--po-padu"}, false, 2, chybne("Nečekaný argument foo"), ""},
        {{"--po-padu", "--zpracuj", ""}, false, 2, bezHodnoty("--zpracuj"), ""},
        {{"--projekt"}, false, 2, bezHodnoty("--projekt"), ""},
        {{"-session"}, false, 2, bezHodnoty("-session"), ""},
        // Qt's own options, with their values, reach the application: a
        // session manager restores it with "-session <id>".
        {{"-session", "10d1c8e6a3f5b7_1765900000_123456"}, false, 2, "", aplikace},
        {{"-platform", "offscreen", "-style", "fusion", "--knihovna"}, false, 2, "", aplikace},
        {{"--platform", "xcb", "-style=fusion", "-reverse", "-display", ":0"},
         false,
         2,
         "",
         aplikace},
        {{"-qwindowtitle", "foo", "--po-padu"}, false, 2, "", aplikace},
        // Another program's option is none of Qt's.
        {{"-smkey", "x"}, false, 2, neznama("-smkey"), ""},
    };
    QProcessEnvironment bezServeru;
    // No sound server answers here, and the user's is never looked for.
    bezServeru.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") +
                                                          test::TestovaciDomov::aktualni().koren() +
                                                          QStringLiteral("/zadny-server"));
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.argumenty.join(u' ').toStdString() + (p.oddelene ? " (oddělené)" : ""));
        QProcessEnvironment prostredi =
            p.oddelene ? test::oddeleneProstredi() : test::prostrediKlienta();
        prostredi.insert(bezServeru);
        const Beh beh = spustKvelo(p.argumenty, prostredi);
        EXPECT_EQ(beh.kod, p.kod);
        EXPECT_EQ(QString::fromUtf8(beh.out), p.out);
        EXPECT_EQ(QString::fromUtf8(beh.err), p.err);
    }
}

// A test build refuses the real settings domains, the application as every
// mode, even with both folders redirected: it never rewrites the settings of
// the user's installation.
TEST(Vstup, SkutecnouDomenuOdmitneAplikaceJakoKazdyRezim) {
    for (const char* domena : {"com.kvelo.mac", "cz.dilna.kvelo"}) {
        for (const QStringList& argumenty : {QStringList(), QStringList{"--test"}}) {
            SCOPED_TRACE(std::string(domena) + ' ' + argumenty.join(u' ').toStdString());
            QProcessEnvironment prostredi = test::oddeleneProstredi();
            prostredi.insert(QStringLiteral("KVELO_NASTAVENI"), QLatin1String(domena));
            prostredi.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            const Beh beh = spustKvelo(argumenty, prostredi);
            EXPECT_EQ(beh.kod, 2);
            EXPECT_EQ(beh.out, QByteArray());
            EXPECT_EQ(QString::fromUtf8(beh.err),
                      QStringLiteral("Kvelo") +
                          (argumenty.isEmpty() ? QString() : u' ' + argumenty.first()) +
                          QStringLiteral(": testovací sestavení (com.kvelo.mac.test): "
                                         "KVELO_NASTAVENI nesmí být skutečná doména "
                                         "nastavení.\n"));
            EXPECT_FALSE(QFileInfo::exists(test::TestovaciDomov::aktualni().domov() +
                                           QStringLiteral("/.config/kvelo/") +
                                           QLatin1String(domena) + QStringLiteral(".json")));
        }
    }
}

// A mode runs only with a command line of its own: a value that is an
// option, an option of a mode other than the chosen one (also with no mode
// at all), or a word after a mode that takes none gives the usage and 2,
// after the data guard, and nothing starts: no file named after an option,
// no server, no application. Run in an empty folder of its own, which stays
// empty.
TEST(Vstup, VolbaJakoHodnotaCiMimoSvujRezimNicNespusti) {
    const QString slozka =
        test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("vstup-cizi-volby"));
    const auto patri = [](const QString& volba, const QString& rezim) {
        return chybne(QStringLiteral("Volba ") + volba + QStringLiteral(" patří jen k\u00A0") +
                      rezim);
    };
    const auto navic = [](const QString& slovo) {
        return chybne(QStringLiteral("Nečekaný argument ") + slovo);
    };
    const struct {
        QStringList argumenty;
        QString out;
    } pripady[] = {
        {{"--hlaseni", "--popis", "x"}, bezHodnoty("--hlaseni")},
        {{"--hlaseni", "-h"}, bezHodnoty("--hlaseni")},
        {{"--hlaseni", slozka + "/h", "--popis", "--email", "a@example.org"},
         bezHodnoty("--popis")},
        {{"--import", "--projekt", "X"}, bezHodnoty("--import")},
        {{"--import", "hovor.m4a", "--projekt", "--"}, bezHodnoty("--projekt")},
        {{"--zpracuj", "--prevezmi-iphone"}, bezHodnoty("--zpracuj")},
        {{"--snimky", "--test"}, bezHodnoty("--snimky")},
        {{"--test", "--snimky", "-platform"}, bezHodnoty("--snimky")},
        {{"--projekt", "X"}, patri("--projekt", "--import")},
        {{"--popis", "x"}, patri("--popis", "--hlaseni")},
        {{"--email", "a@example.org", "--po-padu"}, patri("--email", "--hlaseni")},
        {{"--instalovat"}, patri("--instalovat", "--zkontroluj-aktualizace")},
        {{"--zpracuj", "20261118-143000", "--popis", "x"}, patri("--popis", "--hlaseni")},
        {{"--co-pri-startu", "--stahovat"}, patri("--stahovat", "--simuluj-start")},
        {{"--import", "hovor.m4a", "--hlaseni", slozka + "/h", "--popis", "x"},
         patri("--popis", "--hlaseni")},
        {{"--mcp", "foo"}, navic("foo")},
        {{"--mcp", "--popis", "x"}, patri("--popis", "--hlaseni")},
        {{"--test", "--mcp", "-x"}, neznama("-x")},
        {{"--detekce", "foo"}, navic("foo")},
        {{"--co-pri-startu", "foo"}, navic("foo")},
        {{"--test", "foo"}, navic("foo")},
        {{"--prevezmi-iphone", "foo"}, navic("foo")},
        {{"--hlidac", "12", "foo"}, navic("foo")},
        {{"--prehraj-sum", "kvelo_nul", "foo"}, navic("foo")},
        {{"--zpracuj", "20261118-143000", "foo"}, navic("foo")},
        {{"--simuluj-start", "--stahovat", "foo"}, navic("foo")},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.argumenty.join(u' ').toStdString());
        const Beh beh = spustKvelo(p.argumenty, test::oddeleneProstredi(), {}, 300000, slozka);
        EXPECT_EQ(beh.kod, 2);
        EXPECT_EQ(QString::fromUtf8(beh.out), p.out);
        EXPECT_EQ(QString::fromUtf8(beh.err), QString());
        EXPECT_EQ(QDir(slozka).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList());
    }
}

// A mode's own option may stand last with no value, as none: the report
// takes an empty reply address.
TEST(Vstup, VlastniVolbaRezimuNaKonciJePrazdna) {
    const QString slozka =
        test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("vstup-email")) +
        QStringLiteral("/h");
    QProcessEnvironment prostredi = test::oddeleneProstredi();
    prostredi.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") +
                                                         test::TestovaciDomov::aktualni().koren() +
                                                         QStringLiteral("/zadny-server"));
    const Beh beh = spustKvelo({"--hlaseni", slozka, "--email"}, prostredi);
    EXPECT_EQ(beh.kod, 0) << beh.out.toStdString();
    QFile souhrn(slozka + QStringLiteral("/souhrn.txt"));
    ASSERT_TRUE(souhrn.open(QIODevice::ReadOnly));
    EXPECT_TRUE(souhrn.readAll().contains("E-mail pro odpověď: (neuveden)\n"));
}

TEST(Vstup, McpMaPrednostPredTestem) {
    const Beh beh = spustKvelo({"--test", "--mcp"}, test::oddeleneProstredi(),
                               R"({"jsonrpc":"2.0","id":1,"method":"ping"})"
                               "\n");
    EXPECT_EQ(beh.kod, 0);
    EXPECT_EQ(beh.out, R"({"id":1,"jsonrpc":"2.0","result":{}})"
                       "\n");
    EXPECT_EQ(beh.err, QByteArray());
}

// A settings redirection to a file path opens no settings domain. Every
// mode, and the application, refuses it with 2 before it reads or writes a
// setting, in place of falling back to the real domain: the real settings
// file stays byte for byte as it was and nothing is created beside it.
TEST(Vstup, PresmerovaniNastaveniNaCestuOdmitneKazdyRezim) {
    const QString koren = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("cesta"));
    const QString domov = koren + QStringLiteral("/domov");
    const QString nastaveni = domov + QStringLiteral("/.config/kvelo");
    const QString skutecne = nastaveni + QStringLiteral("/com.kvelo.mac.json");
    const QByteArray puvodni = R"({"aiJenCist": true, "pojmenovatPresClaude": false})"
                               "\n";
    ASSERT_TRUE(QDir().mkpath(nastaveni));
    {
        QFile f(skutecne);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(puvodni);
    }
    const QString presmerovani = koren + QStringLiteral("/nastaveni.ini");
    QProcessEnvironment prostredi = test::oddeleneProstredi();
    prostredi.insert(QStringLiteral("HOME"), domov);
    prostredi.insert(QStringLiteral("KVELO_NASTAVENI"), presmerovani);
    const QString odmitnuti =
        QStringLiteral(
            "Kvelo: KVELO_NASTAVENI musí být název domény nastavení z\u00A0písmen, "
            "číslic, „.“, „-“ a\u00A0„_“, ne „") +
        presmerovani + QStringLiteral("“: s\u00A0ním by se sáhlo na skutečné nastavení.\n");
    const QStringList rezimy[] = {
        {},
        {"--po-padu"},
        {"--knihovna"},
        {"--mcp"},
        {"--hlidac", "1"},
        {"--vypni-spousteni"},
        {"--zkontroluj-aktualizace"},
        {"--zpracuj", "20261118-143000"},
        {"--import", koren + QStringLiteral("/hovor.m4a")},
        {"--detekce", "--test"},
        {"--snimky", koren + QStringLiteral("/snimky")},
        {"--hlaseni", koren + QStringLiteral("/hlaseni")},
        {"--co-pri-startu"},
        {"--simuluj-start"},
        {"--simuluj-spolehlivost", "disk"},
        {"--prevezmi-iphone"},
        {"--test"},
        {"--prehraj-sum", "kvelo_nul"},
        {"--test-prepnuti", koren + QStringLiteral("/prepnuti")},
    };
    for (const QStringList& argumenty : rezimy) {
        SCOPED_TRACE(argumenty.join(u' ').toStdString());
        const Beh beh = spustKvelo(argumenty, prostredi);
        EXPECT_EQ(beh.kod, 2);
        EXPECT_EQ(QString::fromUtf8(beh.out), QString());
        // The MCP server is started before the other modes are told apart,
        // and its own guard gives the same reason.
        EXPECT_EQ(
            QString::fromUtf8(beh.err),
            argumenty.value(0) == QStringLiteral("--mcp")
                ? QString(odmitnuti).replace(
                      QStringLiteral("Kvelo: "),
                      QStringLiteral("Kvelo --mcp: testovací sestavení (com.kvelo.mac.test): "))
                : odmitnuti);
        QFile f(skutecne);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), puvodni);
        EXPECT_EQ(QDir(nastaveni).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("com.kvelo.mac.json")});
        EXPECT_FALSE(QFileInfo::exists(presmerovani));
    }
}

TEST(Vstup, PrazdnaPresmerovaniSeBerouJakoChybejici) {
    for (const char* promenna : {"KVELO_NASTAVENI", "KVELO_PODPORA", "KVELO_KNIHOVNA"}) {
        SCOPED_TRACE(promenna);
        QProcessEnvironment prostredi = test::oddeleneProstredi();
        prostredi.insert(QLatin1String(promenna), QString());
        const Beh beh = spustKvelo({}, prostredi);
        EXPECT_EQ(beh.kod, 2);
        EXPECT_EQ(QString::fromUtf8(beh.err), aplikace);
        EXPECT_EQ(QString::fromUtf8(spustKvelo({"--mcp"}, prostredi).err), odmitnuti("--mcp"));
    }
}

TEST(Vstup, CislaVHodnotach) {
    const struct {
        QString text;
        std::optional<qint32> cele;
    } pripady[] = {
        {"12", 12},
        {"+12", 12},
        {"-2147483648", -2147483648},
        {"2147483648", std::nullopt},
        {"0.5", std::nullopt},
        {"1e3", std::nullopt},
        {" 12", std::nullopt},
        {"12 ", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.text.toStdString());
        EXPECT_EQ(celeCislo(p.text), p.cele);
    }
}

}  // namespace
}  // namespace kvelo
