#include "Cekani.h"
#include "KonecProcesu.h"
#include "SoukromaSbernice.h"
#include "SpustKvelo.h"
#include "TestovaciDomov.h"
#include "TestovaciSoubory.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using test::Beh;
using test::spustKvelo;

const QString identifikator = QStringLiteral("com.kvelo.mac.test");

// The application started twice with the same identifier, once on a session
// bus and once without one, where a lock file in the runtime folder stands in.
class Aplikace : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(behova));
        ASSERT_TRUE(QFile::setPermissions(
            behova, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        prostredi.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        prostredi.insert(QStringLiteral("XDG_RUNTIME_DIR"), behova);
        if (naSbernici()) {
            ASSERT_TRUE(sbernice.bezi());
            prostredi.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sbernice.adresa());
        } else {
            prostredi.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                             QStringLiteral("unix:path=") + slozka + QStringLiteral("/zadna"));
        }
    }

    void TearDown() override {
        for (QProcess* p : {&prvni, &druha}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                p->waitForFinished(10000);
            }
        }
    }

    bool naSbernici() const { return GetParam(); }

    // The process holding the identifier now, 0 when none does.
    qint64 drzitel() const {
        if (naSbernici()) {
            return sbernice.vlastnik(identifikator);
        }
        // QLockFile writes its owner's pid on the first line; a lock left by
        // a process that ended counts as held by none.
        const QList<QByteArray> radky =
            test::prectiSoubor(behova + u'/' + identifikator + QStringLiteral(".lock")).split('\n');
        const qint64 pid = radky.value(0).toLongLong();
        return pid > 0 && !test::procesSkoncil(static_cast<pid_t>(pid)) ? pid : 0;
    }

    void spust(QProcess& proces) {
        proces.setProcessEnvironment(prostredi);
        proces.start(QStringLiteral(KVELO_PROGRAM), {});
        ASSERT_TRUE(proces.waitForStarted());
    }

    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("aplikace"));
    const QString behova = slozka + QStringLiteral("/run");
    test::SoukromaSbernice sbernice;
    QProcessEnvironment prostredi = test::oddeleneProstredi();
    QProcess prvni;
    QProcess druha;
};

// While the first copy runs, a second start looks again for 10 s and then
// ends with 0, leaving the first running.
TEST_P(Aplikace, DruhyStartPockaAKonci) {
    spust(prvni);
    ASSERT_TRUE(test::dockej([&] { return drzitel() == prvni.processId(); }));

    const Beh beh = spustKvelo({}, prostredi);
    EXPECT_EQ(beh.kod, 0);
    EXPECT_EQ(beh.out, QByteArray());
    EXPECT_EQ(beh.err, QByteArray());
    EXPECT_EQ(prvni.state(), QProcess::Running);
    EXPECT_EQ(drzitel(), prvni.processId());
}

// A start while the first copy is going continues as soon as it has gone.
TEST_P(Aplikace, DruhyStartPrevezmePoKonciPrvniho) {
    spust(prvni);
    ASSERT_TRUE(test::dockej([&] { return drzitel() == prvni.processId(); }));
    spust(druha);
    EXPECT_EQ(drzitel(), prvni.processId());

    prvni.terminate();
    ASSERT_TRUE(prvni.waitForFinished(10000));
    ASSERT_TRUE(test::dockej([&] { return drzitel() == druha.processId(); }));
    EXPECT_EQ(druha.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(, Aplikace, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "NaSbernici" : "SeZamkem";
                         });

}  // namespace
}  // namespace kvelo
