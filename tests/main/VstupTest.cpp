#include "SpustKvelo.h"
#include "TestovaciDomov.h"
#include "main/Napoveda.h"
#include "main/TabulkaRezimu.h"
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
        {{"--zpracuj", "", "--prevezmi-iphone"}, true, 2, bezHodnoty("--zpracuj"), ""},
        {{"--zpracuj"}, false, 2, "", odmitnuti("--zpracuj")},
        {{"--zpracuj"}, true, 2, bezHodnoty("--zpracuj"), ""},
        {{"--import", "hovor.m4a"}, false, 2, "", odmitnuti("--import")},
        {{"--import"}, true, 2, bezHodnoty("--import"), ""},
        {{"--import", "--projekt", "x"}, false, 2, "", odmitnuti("--import")},
        {{"--detekce"}, false, 0, "", ""},
        {{"--snimky", "/tmp/x"}, false, 2, "", odmitnuti("--snimky")},
        {{"--snimky", snimky, "-platform", "offscreen"},
         true,
         0,
         QStringLiteral("Náhledy uloženy do ") + snimky + u'\n',
         ""},
        {{"--snimky"}, true, 2, bezHodnoty("--snimky"), ""},
        {{"--hlaseni", "/tmp/x", "--email"}, false, 2, "", odmitnuti("--hlaseni")},
        {{"--hlaseni"}, true, 2, bezHodnoty("--hlaseni"), ""},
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
        {{"-h"}, true, 0, Napoveda::pouziti() + u'\n', ""},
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
        {{"--po-padu", "--zpracuj", "x"},
         true,
         2,
         chybne(QStringLiteral("Volba --po-padu patří jen k\u00A0aplikaci v\u00A0panelu")),
         ""},
        {{"--projekt"},
         false,
         2,
         chybne(QStringLiteral("Volba --projekt patří jen k\u00A0--import")),
         ""},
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
// mode of the table (those that need no redirection of the folders too),
// even with both folders redirected: it never reads or rewrites the
// settings of the user's installation.
TEST(Vstup, SkutecnouDomenuOdmitneAplikaceJakoKazdyRezim) {
    const QString koren = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("domena"));
    QList<QStringList> radky;
    for (const Rezim& r : tabulkaRezimu()) {
        QStringList argumenty;
        if (*r.volba != '\0') {
            argumenty.append(QString::fromUtf8(r.volba));
        }
        // The guard decides before the value is looked at.
        if (r.druh != DruhHodnoty::zadna) {
            argumenty.append(koren + QStringLiteral("/hodnota"));
        }
        radky.append(argumenty);
    }
    for (const char* domena : {"com.kvelo.mac", "cz.dilna.kvelo"}) {
        for (const QStringList& argumenty : radky) {
            SCOPED_TRACE(std::string(domena) + ' ' + argumenty.join(u' ').toStdString());
            QProcessEnvironment prostredi = test::oddeleneProstredi();
            prostredi.insert(QStringLiteral("KVELO_NASTAVENI"), QLatin1String(domena));
            prostredi.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            // No sound server answers here, and the user's is never looked for.
            prostredi.insert(QStringLiteral("PULSE_SERVER"),
                             QStringLiteral("unix:") + koren + QStringLiteral("/zadny-server"));
            const Beh beh = spustKvelo(argumenty, prostredi);
            EXPECT_EQ(beh.kod, 2);
            EXPECT_EQ(beh.out, QByteArray());
            EXPECT_EQ(QString::fromUtf8(beh.err),
                      QStringLiteral("Kvelo") +
                          (argumenty.isEmpty() ? QString() : u' ' + argumenty.first()) +
                          QStringLiteral(": testovací sestavení (com.kvelo.mac.test): "
                                         "KVELO_NASTAVENI nesmí být skutečná doména "
                                         "nastavení.\n"));
            EXPECT_EQ(QDir(koren).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                      QStringList());
            EXPECT_FALSE(QFileInfo::exists(test::TestovaciDomov::aktualni().domov() +
                                           QStringLiteral("/.config/kvelo/") +
                                           QLatin1String(domena) + QStringLiteral(".json")));
        }
    }
}

// A mode runs only with a command line of its own: a second mode, an option
// twice, a value that is missing or is an option, "-" for a folder, an
// option of a mode other than the chosen one (also with no mode at all), or
// a word after a mode that takes none gives the usage and 2, after the data
// guard, and nothing starts: no file named after an option, no report, no
// server, no application. Run in an empty folder of its own, which stays
// empty.
TEST(Vstup, CiziRadkaNicNespusti) {
    const QString slozka =
        test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("vstup-cizi-volby"));
    const auto patri = [](const QString& volba, const QString& rezim) {
        return chybne(QStringLiteral("Volba ") + volba + QStringLiteral(" patří jen k\u00A0") +
                      rezim);
    };
    const auto navic = [](const QString& slovo) {
        return chybne(QStringLiteral("Nečekaný argument ") + slovo);
    };
    const auto dva = [](const QString& druhy, const QString& zvoleny) {
        return chybne(QStringLiteral("Režim ") + druhy +
                      QStringLiteral(" nejde spustit spolu s\u00A0") + zvoleny);
    };
    const auto pomlcka = [](const QString& volba) {
        return chybne(QStringLiteral("Volba ") + volba +
                      QStringLiteral(" potřebuje složku a\u00A0„-“ žádnou neoznačuje (složku "
                                     "s\u00A0tím názvem zapiš jako ./-)"));
    };
    const QString aplikaci = QStringLiteral("aplikaci v\u00A0panelu");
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
        {{"--test", "--snimky", "-platform"}, dva("--test", "--snimky")},
        {{"--projekt", "X"}, patri("--projekt", "--import")},
        {{"--popis", "x"}, patri("--popis", "--hlaseni")},
        {{"--email", "a@example.org", "--po-padu"}, patri("--email", "--hlaseni")},
        {{"--instalovat"}, patri("--instalovat", "--zkontroluj-aktualizace")},
        {{"--zpracuj", "20261118-143000", "--popis", "x"}, patri("--popis", "--hlaseni")},
        {{"--co-pri-startu", "--stahovat"}, patri("--stahovat", "--simuluj-start")},
        {{"--import", "hovor.m4a", "--hlaseni", slozka + "/h", "--popis", "x"},
         dva("--hlaseni", "--import")},
        {{"--mcp", "foo"}, navic("foo")},
        {{"--mcp", "--popis", "x"}, patri("--popis", "--hlaseni")},
        {{"--test", "--mcp", "-x"}, dva("--test", "--mcp")},
        {{"--detekce", "foo"}, navic("foo")},
        {{"--co-pri-startu", "foo"}, navic("foo")},
        {{"--test", "foo"}, navic("foo")},
        {{"--prevezmi-iphone", "foo"}, navic("foo")},
        {{"--hlidac", "12", "foo"}, navic("foo")},
        {{"--prehraj-sum", "kvelo_nul", "foo"}, navic("foo")},
        {{"--zpracuj", "20261118-143000", "foo"}, navic("foo")},
        {{"--simuluj-start", "--stahovat", "foo"}, navic("foo")},
        // Two modes: the first in the table's order is judged, and the
        // other is named, whatever their order on the line.
        {{"--hlaseni", "x", "--mcp"}, dva("--hlaseni", "--mcp")},
        {{"--mcp", "--hlaseni", "x"}, dva("--hlaseni", "--mcp")},
        {{"--zpracuj", "123", "--mcp"}, dva("--zpracuj", "--mcp")},
        {{"--mcp", "--import", "f"}, dva("--import", "--mcp")},
        {{"--test", "--mcp"}, dva("--test", "--mcp")},
        {{"--detekce", "--mcp"}, dva("--detekce", "--mcp")},
        {{"--mcp", "--version"}, dva("--version", "--mcp")},
        {{"--hlaseni", "y", "--zpracuj", "1"}, dva("--hlaseni", "--zpracuj")},
        {{"--help", "--version"}, dva("--version", "--help")},
        {{"--co-pri-startu", "--simuluj-spolehlivost", "disk"},
         dva("--simuluj-spolehlivost", "--co-pri-startu")},
        {{"--prehraj-sum", "kvelo_nul", "--test-prepnuti", "t"},
         dva("--test-prepnuti", "--prehraj-sum")},
        // Beside the usage or the version.
        {{"--help", "--xyz"}, neznama("--xyz")},
        {{"--version", "mcp"}, navic("mcp")},
        {{"-h", "--knihovna"},
         chybne(QStringLiteral("Volba --knihovna patří jen k\u00A0") + aplikaci)},
        // An option left last, or given twice: only one value would be read.
        {{"--hlaseni", "out", "--popis"}, bezHodnoty("--popis")},
        {{"--hlaseni", "out", "--email"}, bezHodnoty("--email")},
        {{"--zkontroluj-aktualizace", "--zaneprazdnena"}, bezHodnoty("--zaneprazdnena")},
        {{"--hlaseni", "out", "--popis", "a", "--popis", "b"},
         chybne("Volba --popis je na řádce dvakrát")},
        {{"--hlaseni", "out", "--hlaseni", "jinam"}, chybne("Volba --hlaseni je na řádce dvakrát")},
        // "-" names no folder here.
        {{"--hlaseni", "-"}, pomlcka("--hlaseni")},
        {{"--hlaseni", "-", "--popis", "x"}, pomlcka("--hlaseni")},
        {{"--snimky", "-"}, pomlcka("--snimky")},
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

// A mode's line of its own, with its options and Qt's, still reaches the
// mode: the MCP server beside Qt's option (which the program file does not
// hand to the server's own library), the report with an empty description,
// the update check with its options, the import with its project, and the
// reliability simulation, which takes every later argument as its own.
TEST(Vstup, SvaRadkaSpustiSvujRezim) {
    const QString slozka =
        test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("vstup-sva-radka"));
    const QByteArray ping = R"({"jsonrpc":"2.0","id":1,"method":"ping"})"
                            "\n";
    const struct {
        QStringList argumenty;
        QByteArray vstup;
        int kod;
        QString zacatek;  // the beginning of standard output
    } pripady[] = {
        {{"--mcp", "-platform", "offscreen"},
         ping,
         0,
         R"({"id":1,"jsonrpc":"2.0","result":{}})"
         "\n"},
        {{"--hlaseni", slozka + "/h", "--popis", "", "--email", "a@example.org"},
         {},
         0,
         "souhrn.txt\t"},
        {{"--co-pri-startu", "-style", "fusion"}, {}, 0, "Instalace: "},
        {{"--zkontroluj-aktualizace", "--instalovat", "--zaneprazdnena", "5"},
         {},
         1,
         "[aktualizace "},
        {{"--import", slozka + "/nikde.m4a", "--projekt", "X"}, {}, 1, "Import selhal\n"},
        {{"--simuluj-spolehlivost", "--test", "--mcp"}, {}, 2, "Neznámý scénář „--test“\n"},
    };
    QProcessEnvironment prostredi = test::oddeleneProstredi();
    prostredi.insert(QStringLiteral("PULSE_SERVER"),
                     QStringLiteral("unix:") + slozka + QStringLiteral("/zadny-server"));
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.argumenty.join(u' ').toStdString());
        const Beh beh = spustKvelo(p.argumenty, prostredi, p.vstup);
        EXPECT_EQ(beh.kod, p.kod) << beh.out.toStdString() << beh.err.toStdString();
        EXPECT_TRUE(QString::fromUtf8(beh.out).startsWith(p.zacatek)) << beh.out.toStdString();
    }
}

// The usage names every mode of the table with its value and options, and
// the application's own options: a mode cannot be added without it.
TEST(Vstup, NapovedaUvadiKazdyRezim) {
    const Beh beh = spustKvelo({"--help"}, test::prostrediKlienta());
    ASSERT_EQ(beh.kod, 0);
    const QString out = QString::fromUtf8(beh.out);
    for (const Rezim& r : tabulkaRezimu()) {
        const QStringList radky = *r.volba != '\0' ? QStringList{Napoveda::radekPouziti(r)} : [&r] {
            QStringList volby;
            for (const VolbaRezimu& v : r.volby) {
                volby.append(QString::fromUtf8(v.nazev));
            }
            return volby;
        }();
        for (const QString& radek : radky) {
            SCOPED_TRACE(radek.toStdString());
            EXPECT_TRUE(out.contains(QStringLiteral("\n  ") + radek + u' ') ||
                        out.contains(QStringLiteral("\n  ") + radek + u'\n'))
                << out.toStdString();
        }
        EXPECT_TRUE(out.contains(QString::fromUtf8(r.popis))) << r.popis;
    }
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
