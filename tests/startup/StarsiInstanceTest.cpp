#include "startup/StarsiInstance.h"

#include "Cekani.h"
#include "TestovaciDomov.h"
#include "TestovaciLog.h"
#include "core/Hodiny.h"
#include "startup/Umisteni.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>
#include <unistd.h>
#include <csignal>

namespace kvelo {
namespace {

using StarsiInstance::Krok;

TEST(Umisteni, DocasnaMista) {
    // The temporary folder must match by whole components: /home/ja/tmp/kvelo/kvelo lies in it,
    // /home/ja/tmpx/kvelo does not. /Volumes and /media count only at the root, so
    // /home/ja/media/kvelo is permanent, while an AppTranslocation or .mount_ folder also counts
    // deeper down.
    const QString tmp = "/home/ja/tmp";
    const struct {
        const char* cesta;
        bool docasne;
    } pripady[] = {
        {"/Volumes/Kvelo/Kvelo.app", true},
        {"/private/var/folders/ab/AppTranslocation/X/Kvelo.app", true},
        {"/Applications/Kvelo.app", false},
        {"/home/ja/Applications/Kvelo.app", false},
        {"/Users/ja/Volumes/Kvelo.app", false},
        {"/opt/x/AppTranslocation/Kvelo.app", true},
        {"/tmp/kvelo", true},
        {"/var/tmp/kvelo", true},
        {"/home/ja/tmp/kvelo/kvelo", true},
        {"/home/ja/tmpx/kvelo", false},
        {"/media/ja/USB/Kvelo.AppImage", true},
        {"/run/media/ja/USB/kvelo", true},
        {"/tmp/.mount_KveloAb12/usr/bin/kvelo", true},
        {"/home/ja/.local/.mount_x/kvelo", true},
        {"/usr/bin/kvelo", false},
        {"/home/ja/Applications/Kvelo-x86_64.AppImage", false},
        {"/home/ja/media/kvelo", false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.cesta);
        EXPECT_EQ(Umisteni::jeDocasne(p.cesta, tmp), p.docasne);
    }
    // Every absolute path lies under "/", so a temporary folder of "/" must be disregarded or each
    // place would be temporary.
    EXPECT_FALSE(Umisteni::jeDocasne("/usr/bin/kvelo", "/"));
}

TEST(StarsiInstance, KrokAProgram) {
    EXPECT_EQ(StarsiInstance::krok(false, true), Krok::pokracovat);
    EXPECT_EQ(StarsiInstance::krok(true, true), Krok::cekat);
    EXPECT_EQ(StarsiInstance::krok(true, false), Krok::ukoncit);
    EXPECT_TRUE(StarsiInstance::jeProgramKvela("/usr/bin/kvelo"));
    EXPECT_TRUE(StarsiInstance::jeProgramKvela("/home/ja/Kvelo-1.2-x86_64.AppImage"));
    // The file name decides, not the folder, and starting with "kvelo" is not enough: kvelo-aec
    // must not be taken for the program.
    EXPECT_FALSE(StarsiInstance::jeProgramKvela("/usr/libexec/kvelo/kvelo-aec"));
    EXPECT_FALSE(StarsiInstance::jeProgramKvela("/usr/bin/python3"));
}

// Sets one modification time on all the files directly in the folder, so no fresher file is left
// to make the record look alive. A failed assertion leaves only this function; the calling test
// goes on.
void nastavCas(const QString& slozka, const QDateTime& cas) {
    for (const QString& nazev : QDir(slozka).entryList(QDir::Files)) {
        QFile f(slozka + "/" + nazev);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(cas, QFileDevice::FileModificationTime));
    }
}

// A record that still says "recording" counts only while its files grow: one
// that a crash left behind no longer blocks the start.
TEST(StarsiInstance, NahravaJenKdyzSouboryRostou) {
    const QDateTime ted = Hodiny::ted();
    // The record starts 400 days back yet counts as recording, because the freshly written files
    // matter and not the start time.
    Seance s = Seance::nova("mac", std::nullopt, std::nullopt, ted.addDays(-400));
    s.uloz();
    {
        QFile f(s.slozka() + "/mic-001.caf");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("data");
    }
    EXPECT_TRUE(StarsiInstance::nahravaPrave(s, ted));
    EXPECT_TRUE(StarsiInstance::nahrava());

    nastavCas(s.slozka(), ted.addSecs(-121));
    EXPECT_FALSE(StarsiInstance::nahravaPrave(s, ted)) << "left by a crash";
    EXPECT_FALSE(StarsiInstance::nahrava());

    nastavCas(s.slozka(), ted.addSecs(-30));
    s.stav = StavSeance::ceka;
    EXPECT_FALSE(StarsiInstance::nahravaPrave(s, ted));
    // The new state was never saved, so a later `nahrava` could still find this record saying it
    // records.
    QDir(s.slozka()).removeRecursively();
}

// The takeover over a simulated older copy and clock.
struct Simulace {
    // Simulated seconds, moved on only by `spi`.
    double t = 0;
    QSet<qint32> zive{4242};
    bool posloucha = true;  // ends on SIGTERM
    std::function<bool(double)> nahravaDo = [](double) { return false; };
    QStringList signaly;
    int odstraneni = 0;
    QStringList chyby;

    // The functions hold `this`, so the object has to stay in place and outlive the returned
    // value.
    StarsiInstance::Okoli okoli() {
        StarsiInstance::Okoli o;
        o.bezici = [this] { return QList<qint32>(zive.begin(), zive.end()); };
        o.nahrava = [this] { return nahravaDo(t); };
        o.signal = [this](qint32 pid, int signal) {
            signaly.append(QString::number(signal));
            if (signal == SIGKILL || (signal == SIGTERM && posloucha)) {
                zive.remove(pid);
            }
            // True means sent, not obeyed: with `posloucha` false a SIGTERM is reported as sent
            // while the copy lives on, so the takeover has to ask again whether it runs.
            return true;
        };
        o.zije = [this](qint32 pid) { return zive.contains(pid); };
        o.odstranAgenta = [this] { ++odstraneni; };
        o.spi = [this](double s) { t += s; };
        o.cas = [this] { return t; };
        o.chyba = [this](const QString& text) { chyby.append(text); };
        return o;
    }
};

TEST(StarsiInstance, NenahravajiciKopieSeUkonci) {
    Simulace sim;
    const test::TestovaciLog log;
    StarsiInstance::pockejAUkonci(sim.okoli());
    EXPECT_TRUE(sim.zive.isEmpty());
    EXPECT_EQ(sim.signaly, QStringList{QString::number(SIGTERM)});
    EXPECT_EQ(sim.odstraneni, 1);
    EXPECT_TRUE(log.nove().contains(
        "Starší verze Kvela (cz.dilna.kvelo) běží a nenahrává: ukončuji ji a nahrazuji"));
}

TEST(StarsiInstance, NeposlusnaKopieSeVynuti) {
    Simulace sim;
    sim.posloucha = false;
    StarsiInstance::pockejAUkonci(sim.okoli());
    EXPECT_TRUE(sim.zive.isEmpty());
    EXPECT_EQ(sim.signaly, (QStringList{QString::number(SIGTERM), QString::number(SIGKILL)}));
    // The polite signal is given 15 seconds before the forced one; the upper bound leaves less
    // than a second for the polling step.
    EXPECT_GE(sim.t, 15);
    EXPECT_LT(sim.t, 16);
}

TEST(StarsiInstance, CekaNaKonecNahravani) {
    Simulace sim;
    sim.nahravaDo = [](double t) { return t < 60; };
    const test::TestovaciLog log;
    StarsiInstance::pockejAUkonci(sim.okoli());
    EXPECT_TRUE(sim.zive.isEmpty());
    EXPECT_GE(sim.t, 60);
    EXPECT_EQ(sim.chyby, QStringList{"Kvelo: starší verze právě nahrává, nová se spustí po konci "
                                     "nahrávání."});
    // The recording goes on for 60 simulated seconds and is asked about repeatedly, but the notice
    // is given once.
    EXPECT_EQ(log.nove().count("Starší verze Kvela (cz.dilna.kvelo, pid 4242) právě nahrává. "
                               "Počkám na konec nahrávání a pak ji nahradím."),
              1);
}

// However long the older copy seems to record, the start goes on after the
// cap and leaves it alone.
TEST(StarsiInstance, CekaniMaStrop) {
    Simulace sim;
    sim.nahravaDo = [](double) { return true; };
    const test::TestovaciLog log;
    StarsiInstance::pockejAUkonci(sim.okoli());
    EXPECT_TRUE(sim.signaly.isEmpty());
    EXPECT_EQ(sim.zive.size(), 1);
    // The upper bound leaves room for the last sleep to run past the cap.
    EXPECT_GE(sim.t, StarsiInstance::maxCekani);
    EXPECT_LT(sim.t, StarsiInstance::maxCekani + 10);
    EXPECT_TRUE(
        log.nove().contains("nahrává už přes 4 hodiny, dál nečekám a spouštím se vedle ní"));
}

TEST(StarsiInstance, BezKopieNicNedela) {
    Simulace sim;
    sim.zive.clear();
    StarsiInstance::pockejAUkonci(sim.okoli());
    EXPECT_EQ(sim.t, 0);
    EXPECT_EQ(sim.odstraneni, 0);
    // A test build never touches an older copy.
    StarsiInstance::pockejAUkonci();
}

}  // namespace
}  // namespace kvelo

namespace kvelo {
namespace {

// A private session bus and an older copy that owns the former identifier on
// it: the takeover finds it, and never signals a process that fails the
// checks.
class StaraKopieNaSbernici : public ::testing::Test {
protected:
    // One bus serves the suite because Qt keeps the session connection it opened first; a fresh
    // bus for each test would go unnoticed.
    static void SetUpTestSuite() {
        slozka = new QString(test::TestovaciDomov::aktualni().novaSlozka("sbernice"));
        sbernice = new QProcess;
        // Without forking, the daemon stays the child of this object, so `kill` in the teardown
        // reaches it.
        sbernice->start("dbus-daemon", {"--session", "--nofork", "--nopidfile",
                                        "--address=unix:path=" + *slozka + "/bus"});
        ASSERT_TRUE(sbernice->waitForStarted());
        // A started process need not be listening yet; the socket file shows that it has got that
        // far.
        ASSERT_TRUE(test::dockej([] { return QFile::exists(*slozka + "/bus"); }));
        // Before this process first asks the session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + *slozka + "/bus").toUtf8());
    }
    static void TearDownTestSuite() {
        sbernice->kill();
        sbernice->waitForFinished();
        delete sbernice;
        delete slozka;
    }

    // Starts the stand-in from `program`, owning the former identifier.
    void spust(QProcess& kopie, const QString& program, const QStringList& navic = {}) {
        kopie.start(program, QStringList{"cz.dilna.kvelo"} + navic);
        ASSERT_TRUE(kopie.waitForStarted());
        ASSERT_TRUE(kopie.waitForReadyRead(30000));
        ASSERT_EQ(kopie.readLine().trimmed(), "ok");
    }

    static QString* slozka;
    static QProcess* sbernice;
};
QString* StaraKopieNaSbernici::slozka = nullptr;
QProcess* StaraKopieNaSbernici::sbernice = nullptr;

TEST_F(StaraKopieNaSbernici, NajdeAUkonci) {
    QProcess kopie;
    spust(kopie, KVELO_STARA_KOPIE);
    const auto okoli = StarsiInstance::skutecneOkoli();
    const qint32 pid = static_cast<qint32>(kopie.processId());
    EXPECT_EQ(okoli.bezici(), QList<qint32>{pid});
    EXPECT_TRUE(okoli.signal(pid, SIGTERM));
    EXPECT_TRUE(kopie.waitForFinished(30000));
    EXPECT_TRUE(okoli.bezici().isEmpty()) << "the name went with it";
}

TEST_F(StaraKopieNaSbernici, CiziProgramNeukonci) {
    const QString jiny = *slozka + "/jiny";
    // The same program under another file name: it owns the bus name just as well, so only the
    // executable check can tell it apart.
    ASSERT_TRUE(QFile::copy(KVELO_STARA_KOPIE, jiny));
    QFile::setPermissions(jiny, QFile::ReadOwner | QFile::ExeOwner);
    QProcess kopie;
    spust(kopie, jiny);
    const auto okoli = StarsiInstance::skutecneOkoli();
    const qint32 pid = static_cast<qint32>(kopie.processId());
    EXPECT_TRUE(okoli.bezici().isEmpty()) << "not a Kvelo executable";
    EXPECT_FALSE(okoli.signal(pid, SIGTERM));
    EXPECT_FALSE(kopie.waitForFinished(500)) << "never signalled";
    kopie.kill();
    // Waited for so that the name is free again: the other tests of this fixture claim the same
    // one.
    kopie.waitForFinished();
}

// The checks run again right before every signal: a copy that ignores the
// polite request is still there, while this process and a copy that has
// ended are never signalled.
TEST_F(StaraKopieNaSbernici, BezJmenaNeukonci) {
    QProcess kopie;
    spust(kopie, KVELO_STARA_KOPIE, {"ignoruj"});
    // Taken while the process runs, since `processId` gives 0 after it has ended.
    const qint32 pid = static_cast<qint32>(kopie.processId());
    const auto okoli = StarsiInstance::skutecneOkoli();
    EXPECT_TRUE(okoli.signal(pid, SIGTERM));
    EXPECT_FALSE(kopie.waitForFinished(500)) << "ignores the polite request";
    EXPECT_FALSE(okoli.signal(static_cast<qint32>(::getpid()), SIGKILL)) << "never itself";
    kopie.kill();
    kopie.waitForFinished();
    // The number may by now belong to another process, so a remembered pid must not be signalled
    // once its owner is gone.
    EXPECT_FALSE(okoli.signal(pid, SIGKILL));
}

}  // namespace
}  // namespace kvelo
