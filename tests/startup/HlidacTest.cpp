/*
 * Tests the watchdog that starts kvelo again after an unclean end. Its state lies in files: a
 * record of the current run, a list of recent restarts and a folder of crash notes. The first
 * tests call the deciding and encoding functions directly with fixed times and process ids. The
 * HlidacProgram tests write a record, run the real program over the same files with a harmless
 * relaunch command, and then check the command's trace, the log, the restart list and the notes.
 * Tests that touch these files clear them with smaz().
 */
#include "startup/Hlidac.h"

#include "Cekani.h"
#include "KonecProcesu.h"
#include "SpustKvelo.h"
#include "TestovaciDomov.h"
#include "TestovaciLog.h"
#include "core/Cesty.h"
#include "platform/procesy/ZivotProcesu.h"
#include "store/Seance.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <unistd.h>

namespace kvelo {
namespace {

using Hlidac::Beh;
using Hlidac::Druh;
using Hlidac::Nic;
using Hlidac::Spustit;

const QDateTime ted = QDateTime::fromString("2026-12-14T08:00:00Z", Qt::ISODate);

// Offsets count back from ted and keep their order: 10 gives 07:59:50, while the negative -50 lies
// in the future, at 08:00:50.
QList<QDateTime> predSekundami(std::initializer_list<int> sekundy) {
    QList<QDateTime> r;
    for (int s : sekundy) {
        r.append(ted.addSecs(-s));
    }
    return r;
}

void zapis(const QString& cesta, const QByteArray& obsah) {
    QDir().mkpath(QFileInfo(cesta).path());
    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(obsah);
}

QByteArray precti(const QString& cesta) {
    QFile f(cesta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The tests share one support folder, so a leftover record, restart list or crash note would
// change the decision or the count in the next one.
void smaz() {
    QFile::remove(Hlidac::souborBehu());
    QFile::remove(Hlidac::souborRestartu());
    QDir(Cesty::pady()).removeRecursively();
}

// The crash notes the watchdog left, their texts by file name.
QMap<QString, QString> zaznamyOPadu() {
    QMap<QString, QString> zaznamy;
    const QDir dir(Cesty::pady());
    for (const QString& nazev : dir.entryList(QDir::Files)) {
        zaznamy.insert(nazev, QString::fromUtf8(precti(dir.filePath(nazev))));
    }
    return zaznamy;
}

// The note of an unclean end says when the run started and was found
// ended, and whether it was started again; its name is what the problem
// report picks crash notes by.
void ocekavejZaznam(bool spustenZnovu) {
    // This has to come before firstKey() and first(), which must not be called on an empty map.
    // The texts below contain a fixed pid and start, so the helper fits only a run recorded with
    // 999999 and ted.
    const auto zaznamy = zaznamyOPadu();
    ASSERT_EQ(zaznamy.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Kvelo-\\d{8}-\\d{6}\\.crash$"))
                    .match(zaznamy.firstKey())
                    .hasMatch())
        << zaznamy.firstKey().toStdString();
    const QString text = zaznamy.first();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Kvelo: aplikace skončila nečekaně\npid: 999999\n"
                                               "spuštěna: ") +
                                ted.toUTC().toString(Qt::ISODate)))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("spuštěna znovu: ") +
                              (spustenZnovu ? QStringLiteral("ano\n") : QStringLiteral("ne\n"))))
        << text.toStdString();
}

// The caller's pid is 42. A missing record, another pid or a clean end settles the matter first,
// the clean end even with three fresh restarts. Only then are restarts within 10 minutes counted,
// and three mean giving up. A restart 599 s old counts and one 600 s old does not, so {600, 700,
// 5000} counts as none. A future time counts too, so {-50, 10, 20} makes three.
TEST(Hlidac, RozhodnutiADruh) {
    const Beh spadly{42, ted, false, {}, {}};
    const Beh ciste{42, ted, true, {}, {}};
    const struct {
        const char* nazev;
        std::optional<Beh> beh;
        QList<QDateTime> restarty;
        Hlidac::Rozhodnuti rozhodnuti;
        Druh druh;
    } pripady[] = {
        {"bez záznamu", std::nullopt, {}, Nic{"soubor běhu chybí"}, Druh::radne},
        {"jiný pid",
         Beh{43, ted, false, {}, {}},
         {},
         Nic{"běží už jiná instance (pid 43)"},
         Druh::radne},
        {"čisté", ciste, predSekundami({1, 2, 3}), Nic{"řádné ukončení"}, Druh::radne},
        {"pád", spadly, {}, Spustit{}, Druh::spustit},
        {"dva v okně", spadly, predSekundami({100, 599}), Spustit{}, Druh::spustit},
        {"staré nepočítá", spadly, predSekundami({600, 700, 5000}), Spustit{}, Druh::spustit},
        {"tři v okně", spadly, predSekundami({1, 300, 599}),
         Nic{"už 3 znovuspuštění za posledních 10 minut, dál to nezkouším"}, Druh::vzdat},
        {"budoucí se počítá", spadly, predSekundami({-50, 10, 20}),
         Nic{"už 3 znovuspuštění za posledních 10 minut, dál to nezkouším"}, Druh::vzdat},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        EXPECT_EQ(Hlidac::rozhodni(p.beh, 42, p.restarty, ted), p.rozhodnuti);
        EXPECT_EQ(Hlidac::druh(p.beh, 42, p.restarty, ted), p.druh);
    }
}

TEST(Hlidac, ZaznamBehuASeznamRestartu) {
    const Beh beh{1234, ted, false, QString("b1"), 987};
    EXPECT_EQ(Hlidac::zakoduj(beh),
              R"({"bootId":"b1","cisteUkonceni":false,"pid":1234,"start":"2026-12-14T08:00:00Z",)"
              R"("startProcesu":987})");
    EXPECT_EQ(Hlidac::dekoduj(Hlidac::zakoduj(beh)), beh);
    // A record of an earlier version, without the identity of the run.
    EXPECT_EQ(Hlidac::dekoduj(R"({"cisteUkonceni":true,"pid":7,"start":"2026-12-14T08:00:00Z"})"),
              (Beh{7, ted, true, {}, {}}));
    // Decoding is all or nothing: a missing or mistyped cisteUkonceni, a fractional pid or an
    // unreadable date gives no record at all, so half of a damaged file is not taken for a crash
    // or a clean end.
    for (const char* poskozeny :
         {"", "{", "[]", R"({"pid":7,"start":"2026-12-14T08:00:00Z"})",
          R"({"cisteUkonceni":"ne","pid":7,"start":"2026-12-14T08:00:00Z"})",
          R"({"cisteUkonceni":true,"pid":7.5,"start":"2026-12-14T08:00:00Z"})",
          R"({"cisteUkonceni":true,"pid":7,"start":"včera"})"}) {
        SCOPED_TRACE(poskozeny);
        EXPECT_EQ(Hlidac::dekoduj(poskozeny), std::nullopt);
    }
    const auto restarty = predSekundami({10, 20});
    EXPECT_EQ(Hlidac::zakodujRestarty(restarty),
              R"(["2026-12-14T07:59:50Z","2026-12-14T07:59:40Z"])");
    EXPECT_EQ(Hlidac::dekodujRestarty(Hlidac::zakodujRestarty(restarty)), restarty);
    // One item that is not a time empties the whole list, not just its own place.
    EXPECT_TRUE(Hlidac::dekodujRestarty(R"(["2026-12-14T07:59:50Z", 5])").isEmpty());
    EXPECT_TRUE(Hlidac::dekodujRestarty("nic").isEmpty());
}

// The liveness check is passed in, so no real process is needed. No record, a clean end and the
// caller's own pid are tried with a check that says dead, so they alone must rule the crash out;
// the fourth case differs from the last only in that check.
TEST(Hlidac, PredchoziSpadl) {
    const auto zije = [](qint32) { return true; };
    const auto mrtvy = [](qint32) { return false; };
    EXPECT_FALSE(Hlidac::predchoziSpadl(std::nullopt, 5, mrtvy));
    EXPECT_FALSE(Hlidac::predchoziSpadl(Beh{9, ted, true, {}, {}}, 5, mrtvy));
    EXPECT_FALSE(Hlidac::predchoziSpadl(Beh{5, ted, false, {}, {}}, 5, mrtvy));
    EXPECT_FALSE(Hlidac::predchoziSpadl(Beh{9, ted, false, {}, {}}, 5, zije));
    EXPECT_TRUE(Hlidac::predchoziSpadl(Beh{9, ted, false, {}, {}}, 5, mrtvy));
}

// A live process that the test owns, standing for another run of the
// application.
struct ZivyProces {
    ZivyProces() {
        proces.start("/bin/sleep", {"60"});
        // processId() is 0 until the process has started, so a record made from pid() without this
        // wait could describe no process.
        proces.waitForStarted();
    }
    ~ZivyProces() {
        proces.kill();
        proces.waitForFinished();
    }
    qint32 pid() const { return static_cast<qint32>(proces.processId()); }
    QProcess proces;
};

// The start writes this run's record, and tells a crash only from a record
// whose run is really gone: a process id that a reboot or a new process took
// over does not hide it.
TEST(Hlidac, ZapisStartPoznaPad) {
    ZivyProces jiny;
    const QString boot = ZivotProcesu::bootId();
    const auto start = ZivotProcesu::startProcesu(jiny.pid());
    ASSERT_FALSE(boot.isEmpty());
    ASSERT_TRUE(start);
    // When a record carries an identity, a living pid is not enough: the boot id and the process
    // start must match too. *start + 1 stands for a pid taken over by a later process. Pid 1
    // exists on each running system, so there only the boot id can tell. Without an identity the
    // pid decides alone, and a living one means no crash.
    const struct {
        const char* nazev;
        Beh beh;
        bool spadl;
    } pripady[] = {
        {"živá jiná kopie", Beh{jiny.pid(), ted, false, boot, *start}, false},
        {"starý záznam bez identity běhu", Beh{jiny.pid(), ted, false, {}, {}}, false},
        {"čistý konec", Beh{999999, ted, true, {}, {}}, false},
        {"mrtvý proces", Beh{999999, ted, false, {}, {}}, true},
        {"pid 0", Beh{0, ted, false, {}, {}}, true},
        {"pid po restartu počítače", Beh{jiny.pid(), ted, false, QString("jiny-boot"), *start},
         true},
        {"pid převzal nový proces", Beh{jiny.pid(), ted, false, boot, *start + 1}, true},
        {"pid 1 po výpadku proudu", Beh{1, ted, false, QString("jiny-boot"), {}}, true},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // zapisStart() judges the record it finds and leaves this process's own in its place, so
        // each pass has to write its case anew.
        zapis(Hlidac::souborBehu(), Hlidac::zakoduj(p.beh));
        EXPECT_EQ(Hlidac::zapisStart(), p.spadl);
        const auto novy = Hlidac::nactiBeh();
        ASSERT_TRUE(novy);
        EXPECT_EQ(novy->pid, static_cast<qint32>(::getpid()));
        EXPECT_FALSE(novy->cisteUkonceni);
        EXPECT_EQ(novy->bootId, boot);
        EXPECT_EQ(novy->startProcesu, ZivotProcesu::startProcesu(::getpid()));
    }
    smaz();
}

TEST(Hlidac, OznameniPoPadu) {
    EXPECT_EQ(Hlidac::radekPoPadu(),
              "Předchozí běh neskončil řádně (pád, vynucené ukončení nebo výpadek)");
    EXPECT_FALSE(Hlidac::rozdelanaNahravka());
    EXPECT_EQ(Hlidac::oznameniPoPadu(false).text,
              "Minule se ukončilo nečekaně. Teď zase běží a\u00A0hlídá schůzky.");
    // The session is 500 days older than ted and still counts as an unfinished recording, so age
    // does not rule it out. It has to be stored before the question is asked.
    Seance s = Seance::nova("mac", std::nullopt, std::nullopt, ted.addDays(-500));
    s.uloz();
    EXPECT_TRUE(Hlidac::rozdelanaNahravka());
    EXPECT_EQ(Hlidac::oznameniPoPadu(Hlidac::rozdelanaNahravka()),
              (Hlidac::OznameniPoPadu{"Kvelo se znovu spustilo",
                                      "Minule se ukončilo nečekaně. Rozdělaná nahrávka je uložená "
                                      "a\u00A0přepíše se."}));
    QDir(s.slozka()).removeRecursively();
}

TEST(Hlidac, CisteUkonceniJenVlastnihoZaznamu) {
    Hlidac::zapisStart();
    Hlidac::zapisCisteUkonceni();
    EXPECT_TRUE(Hlidac::nactiBeh()->cisteUkonceni);

    // This record belongs to another pid. Marking it as clean would hide that run's crash, so the
    // file must stay the same byte for byte.
    const QByteArray cizi = Hlidac::zakoduj(Beh{999999, ted, false, {}, {}});
    zapis(Hlidac::souborBehu(), cizi);
    Hlidac::zapisCisteUkonceni();
    EXPECT_EQ(precti(Hlidac::souborBehu()), cizi);
    smaz();
}

// The watchdog as a program, over the test's support folder, with a relaunch
// command that leaves a trace.
class HlidacProgram : public ::testing::Test {
protected:
    void SetUp() override {
        smaz();
        // Only the parent folder exists at first. mkdir creates the last part of the path, so its
        // existence later proves that the relaunch command ran.
        stopa = test::TestovaciDomov::aktualni().novaSlozka("stopa") + "/spusteno";
        prostredi = test::oddeleneProstredi();
        prostredi.insert("KVELO_HLIDAC_PRIKAZ",
                         QJsonDocument(QJsonArray{"/bin/mkdir", stopa}).toJson());
    }
    void TearDown() override { smaz(); }

    test::Beh hlidej(qint32 pid) {
        return test::spustKvelo({"--hlidac", QString::number(pid)}, prostredi);
    }

    QString stopa;
    QProcessEnvironment prostredi;
    const qint32 mrtvy = 999999;
};

TEST_F(HlidacProgram, PoPaduSpustiZnovuJednou) {
    zapis(Hlidac::souborBehu(), Hlidac::zakoduj(Beh{mrtvy, ted, false, {}, {}}));
    zapis(Hlidac::souborRestartu(), Hlidac::zakodujRestarty({ted.addSecs(-10000)}));
    const test::TestovaciLog log;
    // One second is taken off because times are stored in whole seconds: a restart at 10:00:05.7
    // is read back as 10:00:05, which is earlier than a test begun at 10:00:05.3.
    const auto pred = QDateTime::currentDateTimeUtc().addSecs(-1);
    const test::Beh b = hlidej(mrtvy);
    EXPECT_EQ(b.kod, 0) << b.err.toStdString();
    EXPECT_TRUE(QFileInfo(stopa).isDir()) << "the relaunch command ran";
    EXPECT_EQ(
        log.nove().count("Hlídač: aplikace (pid 999999) skončila nečekaně, spouštím ji znovu"), 1);
    const auto restarty = Hlidac::nactiRestarty();
    ASSERT_EQ(restarty.size(), 1) << "the old time dropped, the new one added";
    EXPECT_GE(restarty[0], pred);
    ocekavejZaznam(true);
}

TEST_F(HlidacProgram, PoTrechRestartechToVzda) {
    zapis(Hlidac::souborBehu(), Hlidac::zakoduj(Beh{mrtvy, ted, false, {}, {}}));
    // The program judges by the real clock, so these times come from it and not from ted. The
    // oldest is 500 s back, which leaves the run 100 s before that restart drops out of the window
    // and only two remain.
    const auto nedavno = QDateTime::currentDateTimeUtc();
    const QByteArray restarty = Hlidac::zakodujRestarty(
        {nedavno.addSecs(-500), nedavno.addSecs(-200), nedavno.addSecs(-5)});
    zapis(Hlidac::souborRestartu(), restarty);
    const test::TestovaciLog log;
    const test::Beh b = hlidej(mrtvy);
    EXPECT_EQ(b.kod, 0);
    EXPECT_EQ(b.out.toStdString(),
              "OHLÁŠENÍ: Kvelo se nedaří spustit. Několikrát po sobě se ukončilo nečekaně. Teď "
              "neběží a\u00A0schůzky se nenahrávají. Spusť ho znovu přes nabídku aplikací.\n");
    EXPECT_TRUE(
        log.nove().contains("Hlídač: aplikace (pid 999999) skončila, nespouštím znovu: "
                            "už 3 znovuspuštění za posledních 10 minut, dál to nezkouším"));
    EXPECT_FALSE(QFileInfo::exists(stopa));
    EXPECT_EQ(precti(Hlidac::souborRestartu()), restarty);
    ocekavejZaznam(false);
}

TEST_F(HlidacProgram, CistyKonecAChybejiciZaznam) {
    zapis(Hlidac::souborBehu(), Hlidac::zakoduj(Beh{mrtvy, ted, true, {}, {}}));
    test::TestovaciLog log;
    test::Beh b = hlidej(mrtvy);
    EXPECT_EQ(b.kod, 0);
    EXPECT_TRUE(b.out.isEmpty());
    EXPECT_TRUE(log.nove().contains(
        "Hlídač: aplikace (pid 999999) skončila, nespouštím znovu: řádné ukončení"));

    smaz();
    b = hlidej(mrtvy);
    EXPECT_EQ(b.kod, 0);
    EXPECT_TRUE(log.nove().contains("nespouštím znovu: soubor běhu chybí"));
    EXPECT_FALSE(QFileInfo::exists(stopa));
    EXPECT_FALSE(QFileInfo::exists(Hlidac::souborRestartu()));
    EXPECT_TRUE(zaznamyOPadu().isEmpty());
}

TEST_F(HlidacProgram, NepouzitelnyPid) {
    // To kill(), zero and negative numbers mean process groups, and 1 is the system's first
    // process, so none of them names an application to watch.
    for (const char* pid : {"0", "1", "-5"}) {
        SCOPED_TRACE(pid);
        const test::Beh b = test::spustKvelo({"--hlidac", pid}, prostredi);
        EXPECT_EQ(b.kod, 2);
    }
    EXPECT_FALSE(QFileInfo::exists(Hlidac::souborRestartu()));
}

// The watchdog started as the application starts it: nobody's child, in a
// session of its own. It waits while the application lives; killed, the
// application comes back through the relaunch command.
TEST_F(HlidacProgram, ZabitaAplikaceSeVrati) {
    ZivyProces aplikace;
    zapis(Hlidac::souborBehu(),
          Hlidac::zakoduj(Beh{aplikace.pid(), ted, false, ZivotProcesu::bootId(),
                              ZivotProcesu::startProcesu(aplikace.pid())}));
    // spustProcesHlidace() is given no environment, so the variable is set in this process for the
    // watchdog to inherit. It is removed before the first assertion, which could end the test
    // early.
    qputenv("KVELO_HLIDAC_PRIKAZ", prostredi.value("KVELO_HLIDAC_PRIKAZ").toUtf8());
    const auto vysledek = Hlidac::spustProcesHlidace(KVELO_PROGRAM, aplikace.pid());
    qunsetenv("KVELO_HLIDAC_PRIKAZ");
    ASSERT_TRUE(std::holds_alternative<qint32>(vysledek))
        << std::get<QString>(vysledek).toStdString();
    const qint32 hlidac = std::get<qint32>(vysledek);
    EXPECT_NE(::getsid(hlidac), ::getsid(0));
    EXPECT_TRUE(test::detiProcesu(::getpid()) ==
                std::vector<pid_t>{static_cast<pid_t>(aplikace.pid())})
        << "only the application is this process's child";

    // The watchdog must be seen running, with the trace still missing, before the process is
    // killed. Otherwise one that relaunches at once without waiting would pass as well.
    ASSERT_TRUE(test::dockej([&] { return ZivotProcesu::zije(hlidac); }));
    EXPECT_FALSE(QFileInfo::exists(stopa)) << "waits while the application lives";
    ::kill(aplikace.pid(), SIGKILL);
    EXPECT_TRUE(test::dockej([&] { return QFileInfo(stopa).isDir(); }));
    EXPECT_TRUE(test::dockejKonceProcesu(hlidac));
    EXPECT_EQ(Hlidac::nactiRestarty().size(), 1);
}

// The relaunch command is a test build's hook: the production build ignores
// it even with every folder redirected, which anybody who sets a user's
// environment can do as well.
TEST(Hlidac, PrikazJenMimoOstreSestaveni) {
    const QString prikaz = R"(["/bin/touch", "/tmp/stopa"])";
    // jeOstra outweighs the rest: with it there is no command, redirected folders or not. In a
    // test build the text comes back unchanged, and an empty variable counts as no command. Only
    // the returned text is compared; the command is not run here.
    const struct {
        const char* nazev;
        bool presmerovano;
        QString promenna;
        bool jeOstra;
        std::optional<QString> ocekavany;
    } pripady[] = {
        {"test", false, prikaz, false, prikaz},
        {"test, přesměrováno", true, prikaz, false, prikaz},
        {"test, prázdný příkaz", true, "", false, std::nullopt},
        {"ostré", false, prikaz, true, std::nullopt},
        {"ostré, přesměrováno", true, prikaz, true, std::nullopt},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        QProcessEnvironment prostredi;
        prostredi.insert("KVELO_HLIDAC_PRIKAZ", p.promenna);
        for (const char* promenna : {"KVELO_NASTAVENI", "KVELO_PODPORA", "KVELO_KNIHOVNA"}) {
            if (p.presmerovano) {
                prostredi.insert(promenna, "/tmp/jinde");
            }
        }
        EXPECT_EQ(Hlidac::prikazTestu(prostredi, p.jeOstra), p.ocekavany);
    }
}

TEST(Hlidac, OdpojenySpustNeexistujicihoProgramu) {
    // A program that cannot be started must come back as an error text, even though it would run
    // detached; a pid here would make the caller believe that it runs.
    const auto v = ZivotProcesu::spustOdpojene("/neexistuje/program", {});
    ASSERT_TRUE(std::holds_alternative<QString>(v));
    EXPECT_FALSE(std::get<QString>(v).isEmpty());
}

}  // namespace
}  // namespace kvelo
