#include "aiconnect/PAPohledNaProcesy.h"

#include "Cekani.h"
#include "Uklid.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// Real processes of programs whose names no other process has, looked at
// on a clock that only the test moves.
class PAPohledNaProcesyTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* jmeno : {"kvelo-test-a", "kvelo-test-b"}) {
            ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program(jmeno)));
        }
        ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sh"), program("kvelo-test-obal")));
    }

    void TearDown() override {
        for (QProcess* p : {&a, &b}) {
            test::ukonciProces(*p);
        }
    }

    QString program(const char* jmeno) const { return slozka.filePath(QString::fromLatin1(jmeno)); }

    static void spust(QProcess& p, const QString& program, const QStringList& argumenty) {
        p.start(program, argumenty);
        ASSERT_TRUE(p.waitForStarted());
    }

    // When kvelo-test-a, kvelo-test-b and kvelo-test-obal started, in that
    // order.
    std::vector<std::optional<QDateTime>> pohled() {
        return procesy.spustenoOd({{QStringLiteral("kvelo-test-a")},
                                   {QStringLiteral("kvelo-test-b")},
                                   {QStringLiteral("kvelo-test-obal")}});
    }

    static void jeNedavno(const std::optional<QDateTime>& start) {
        ASSERT_TRUE(start);
        const QDateTime ted = QDateTime::currentDateTime();
        EXPECT_GE(*start, ted.addSecs(-120));
        EXPECT_LE(*start, ted.addSecs(2));
    }

    QTemporaryDir slozka;
    double ted = 1000;
    PAPohledNaProcesy procesy{[this] { return ted; }};
    QProcess a;
    QProcess b;
};

// A look lists the whole table only now and then; in between it finds the
// processes that started since the last look and notices the end of those
// asked for: one that ran already at the first look, one that started
// after it, and one that started after more processes than a look reads one
// by one (found by listing the table).
TEST_F(PAPohledNaProcesyTest, SeesAProcessAppearAndEnd) {
    enum class Kdy { predPrvnim, poPrvnim, poMnohaJinych };
    struct Pripad {
        const char* nazev;
        Kdy kdy;
    };
    for (const Pripad& pripad : {Pripad{"running at the first look", Kdy::predPrvnim},
                                 Pripad{"started after it", Kdy::poPrvnim},
                                 Pripad{"started after many others", Kdy::poMnohaJinych}}) {
        SCOPED_TRACE(pripad.nazev);
        PAPohledNaProcesy procesy{[this] { return ted; }};
        const auto pohledA = [&procesy] {
            return procesy.spustenoOd({{QStringLiteral("kvelo-test-a")}})[0];
        };
        if (pripad.kdy == Kdy::predPrvnim) {
            spust(a, program("kvelo-test-a"), {QStringLiteral("60")});
        } else {
            EXPECT_EQ(pohledA(), std::nullopt);
        }
        if (pripad.kdy == Kdy::poMnohaJinych) {
            for (int i = 0; i <= PAPohledNaProcesy::nejviceNovych; ++i) {
                ASSERT_EQ(QProcess::execute(QStringLiteral("/bin/true"), {}), 0);
            }
        }
        if (pripad.kdy != Kdy::predPrvnim) {
            spust(a, program("kvelo-test-a"), {QStringLiteral("60")});
        }
        const std::optional<QDateTime> start = pohledA();
        jeNedavno(start);
        EXPECT_EQ(pohledA(), start) << "a later look gives the same start";

        test::ukonciProces(a);
        EXPECT_EQ(pohledA(), std::nullopt);
    }
}

// The kernel gives the ended process's number to the next one when told so
// (as checkpoint-restore tools do): a look that knew the number must not
// take the newcomer for the old program.
TEST_F(PAPohledNaProcesyTest, APidTakenOverByAnotherProgramIsReadAgain) {
    spust(a, program("kvelo-test-a"), {QStringLiteral("60")});
    const qint64 pid = a.processId();
    const std::optional<QDateTime> startA = pohled()[0];
    jeNedavno(startA);
    test::ukonciProces(a);

    QFile posledni(QStringLiteral("/proc/sys/kernel/ns_last_pid"));
    // Other programs on the machine may take the number first: a few tries.
    for (int pokus = 0; pokus < 50 && b.processId() != pid; ++pokus) {
        test::ukonciProces(b);
        if (!posledni.open(QIODevice::WriteOnly) ||
            posledni.write(QByteArray::number(pid - 1)) <= 0) {
            GTEST_SKIP() << "this process may not choose the next process id";
        }
        posledni.close();
        spust(b, program("kvelo-test-b"), {QStringLiteral("60")});
    }
    ASSERT_EQ(b.processId(), pid) << "the process id was never free for the test";

    const auto starty = pohled();
    EXPECT_EQ(starty[0], std::nullopt);
    jeNedavno(starty[1]);
    EXPECT_GE(*starty[1], *startA);
}

// A launcher that replaces itself with the application: seen as the
// application at once when a look found it lately, and at the latest after
// the interval of checks when it ran already before the first look.
TEST_F(PAPohledNaProcesyTest, AProcessThatExecsAnotherProgramIsSeenAsIt) {
    struct Pripad {
        const char* nazev;
        bool nalezenNedavno;
        double poExecu;
    };
    for (const Pripad& pripad :
         {Pripad{"found before the first look", false, PAPohledNaProcesy::overeni},
          Pripad{"found lately", true, 0}}) {
        SCOPED_TRACE(pripad.nazev);
        if (pripad.nalezenNedavno) {
            pohled();
            ted += PAPohledNaProcesy::mlady / 2;
        }
        spust(a, program("kvelo-test-obal"),
              {QStringLiteral("-c"),
               QStringLiteral("read x; exec \"$0\" 60"), program("kvelo-test-b")});
        const auto pred = pohled();
        jeNedavno(pred[2]);
        EXPECT_EQ(pred[1], std::nullopt);

        a.write("\n");
        ASSERT_TRUE(a.waitForBytesWritten());
        const QString exe = QStringLiteral("/proc/%1/exe").arg(a.processId());
        ASSERT_TRUE(test::dockej(
            [&] { return QFile::symLinkTarget(exe) == program("kvelo-test-b"); }));
        ted += pripad.poExecu;
        const auto po = pohled();
        EXPECT_EQ(po[2], std::nullopt);
        EXPECT_EQ(po[1], pred[2]) << "the same process, started when the launcher did";
        test::ukonciProces(a);
    }
}

}  // namespace
}  // namespace kvelo
