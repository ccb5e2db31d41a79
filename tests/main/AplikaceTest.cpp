#include "Cekani.h"
#include "KonecProcesu.h"
#include "SoukromaSbernice.h"
#include "SpustKvelo.h"
#include "TestovaciDomov.h"
#include "TestovaciLog.h"
#include "TestovaciSoubory.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace kvelo {
namespace {

const QString identifikator = QStringLiteral("com.kvelo.mac.test");
const QString souborZamku = identifikator + QStringLiteral(".lock");

// Where the claim of the running copy lives.
enum class Naroku { sbernice, behovaSlozka, bezBehoveSlozky };

// The application started twice with the same identifier: on a session bus;
// without one, where a lock file in the runtime folder stands in; and
// without a usable runtime folder either, where the lock goes to the support
// folder. Each copy starts in a shared folder where another user planted a
// lock of the same name that never goes stale (another machine's).
class Aplikace : public ::testing::TestWithParam<Naroku> {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(behova));
        ASSERT_TRUE(QFile::setPermissions(
            behova, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        ASSERT_TRUE(test::zapisSoubor(sdilena + u'/' + souborZamku, podvrzenyZamek));
        prostredi.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        prostredi.insert(QStringLiteral("XDG_RUNTIME_DIR"), behova);
        if (GetParam() == Naroku::sbernice) {
            ASSERT_TRUE(sbernice.bezi());
            prostredi.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sbernice.adresa());
        } else {
            prostredi.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                             QStringLiteral("unix:path=") + slozka + QStringLiteral("/zadna"));
        }
        if (GetParam() == Naroku::bezBehoveSlozky) {
            // Without XDG_RUNTIME_DIR Qt falls back to runtime-<user> in the
            // temporary folder; a file in its place leaves no runtime folder.
            const QString tmp = slozka + QStringLiteral("/tmp");
            const passwd* uzivatel = ::getpwuid(::geteuid());
            ASSERT_NE(uzivatel, nullptr);
            ASSERT_TRUE(test::zapisSoubor(
                tmp + QStringLiteral("/runtime-") + QString::fromLocal8Bit(uzivatel->pw_name), {}));
            prostredi.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            prostredi.insert(QStringLiteral("TMPDIR"), tmp);
        }
    }

    void TearDown() override {
        for (QProcess* p : {&prvni, &druha}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                p->waitForFinished(10000);
            }
        }
        EXPECT_EQ(QDir(sdilena).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{souborZamku})
            << "nothing written into the folder the program started in";
        EXPECT_EQ(test::prectiSoubor(sdilena + u'/' + souborZamku), podvrzenyZamek);
    }

    QString zamek() const {
        return (GetParam() == Naroku::behovaSlozka ? behova
                                                   : test::TestovaciDomov::aktualni().podpora()) +
               u'/' + souborZamku;
    }

    // The process holding the identifier now, 0 when none does.
    qint64 drzitel() const {
        if (GetParam() == Naroku::sbernice) {
            return sbernice.vlastnik(identifikator);
        }
        // QLockFile writes its owner's pid on the first line; a lock left by
        // a process that ended counts as held by none.
        const QList<QByteArray> radky = test::prectiSoubor(zamek()).split('\n');
        const qint64 pid = radky.value(0).toLongLong();
        return pid > 0 && !test::procesSkoncil(static_cast<pid_t>(pid)) ? pid : 0;
    }

    void spust(QProcess& proces) {
        proces.setProcessEnvironment(prostredi);
        proces.setWorkingDirectory(sdilena);
        proces.start(QStringLiteral(KVELO_PROGRAM), {});
        ASSERT_TRUE(proces.waitForStarted());
    }

    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("aplikace"));
    const QString behova = slozka + QStringLiteral("/run");
    const QString sdilena = slozka + QStringLiteral("/sdilena");
    const QByteArray podvrzenyZamek = "1\nkvelo\njiny-pocitac\n";
    test::SoukromaSbernice sbernice;
    QProcessEnvironment prostredi = test::oddeleneProstredi();
    QProcess prvni;
    QProcess druha;
};

// While the first copy runs, a second start ends with 0 and says so,
// leaving the first running, and logs why: on the session bus at once, as
// the first copy has shown itself; with a lock, which cannot carry the
// request, after looking again for 10 s.
TEST_P(Aplikace, DruhyStartPockaAKonci) {
    spust(prvni);
    ASSERT_TRUE(test::dockej([&] { return drzitel() == prvni.processId(); }));

    const test::TestovaciLog log;
    spust(druha);
    ASSERT_TRUE(druha.waitForFinished(60000));
    EXPECT_EQ(druha.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(druha.exitCode(), 0);
    EXPECT_EQ(druha.readAllStandardOutput(), QByteArray("Kvelo už běží\n"));
    // Qt tells on standard error that it has no runtime folder.
    QStringList chyby =
        QString::fromUtf8(druha.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    chyby.removeIf(
        [](const QString& r) { return r.startsWith(QStringLiteral("QStandardPaths: ")); });
    EXPECT_EQ(chyby, QStringList());
    EXPECT_EQ(prvni.state(), QProcess::Running);
    EXPECT_EQ(drzitel(), prvni.processId());
    const QString naroku =
        GetParam() == Naroku::sbernice
            ? QStringLiteral("jméno ") + identifikator + QStringLiteral(" na sběrnici sezení")
            : QStringLiteral("zámek ") + zamek();
    const QString radek =
        GetParam() == Naroku::sbernice
            ? QStringLiteral(
                  "Start: Kvelo už běží (%1, drží ho pid %2), ukázal se a tenhle "
                  "start končí")
            : QStringLiteral(
                  "Start: Kvelo už běží a ani po 10 s neskončilo (%1, drží ho pid "
                  "%2), tenhle start končí");
    EXPECT_TRUE(log.nove().contains(radek.arg(naroku).arg(prvni.processId())))
        << log.nove().toStdString();
}

// A start while the first copy is going (it has begun to end, and no
// longer answers) continues as soon as it has gone.
TEST_P(Aplikace, DruhyStartPrevezmePoKonciPrvniho) {
    const test::TestovaciLog log;
    spust(prvni);
    ASSERT_TRUE(test::dockej([&] { return drzitel() == prvni.processId(); }));
    ASSERT_TRUE(
        test::dockej([&] { return log.nove().contains(QStringLiteral("Kvelo spuštěno (")); }));
    prvni.terminate();
    ASSERT_TRUE(test::dockej(
        [&] { return log.nove().contains(QStringLiteral("Signál SIGTERM: ukončuji řádně")); }));
    spust(druha);
    ASSERT_TRUE(prvni.waitForFinished(10000));
    ASSERT_TRUE(test::dockej([&] { return drzitel() == druha.processId(); }));
    EXPECT_EQ(druha.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(, Aplikace,
                         ::testing::Values(Naroku::sbernice, Naroku::behovaSlozka,
                                           Naroku::bezBehoveSlozky),
                         [](const ::testing::TestParamInfo<Naroku>& parametr) {
                             switch (parametr.param) {
                                 case Naroku::sbernice:
                                     return "NaSbernici";
                                 case Naroku::behovaSlozka:
                                     return "SeZamkem";
                                 case Naroku::bezBehoveSlozky:
                                     return "BezBehoveSlozky";
                             }
                             return "";
                         });

}  // namespace
}  // namespace kvelo
