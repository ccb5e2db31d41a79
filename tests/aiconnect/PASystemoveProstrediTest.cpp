/*
 * Runs PASystemoveProstredi against the real operating system, with real processes, signals, files
 * and variables. In the fixture, napisClaude installs a shell script as claude in a temporary
 * home; spravce or the test starts it through prostredi, and the script leaves its arguments,
 * environment or process ids there to be read back. The last two tests query an environment object
 * of their own. Since qputenv changes the whole test process, a ZalohaPromenne is made for each
 * variable before it is set.
 */
#include "aiconnect/PASpravce.h"
#include "aiconnect/PASystemoveProstredi.h"
#include "aiconnect/PATexty.h"

#include "KonecProcesu.h"
#include "TestovaciSoubory.h"
#include "Uklid.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// A permanent, executable path to write into the configuration.
const QString binarka = QStringLiteral("/usr/bin/true");

// A home of its own with the claude program of the test in ~/.local/bin.
class SkutecnyClaude : public ::testing::Test {
protected:
    QString domov() const { return slozka.path(); }
    QString cesta(const QString& relativni) const { return QDir(domov()).filePath(relativni); }

    // The first lines set d to the home folder, so script bodies can write to "$d". The function
    // returns void because the ASSERT macros require it.
    void napisClaude(const QByteArray& skript) {
        const QString program = cesta(QStringLiteral(".local/bin/claude"));
        ASSERT_TRUE(test::zapisSoubor(
            program, "#!/bin/sh\nd=\"" + QFile::encodeName(domov()) + "\"\n" + skript));
        // setPermissions replaces the whole set, so reading is listed beside execution: the shell
        // has to open the script itself.
        ASSERT_TRUE(
            QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // Declaration order matters: prostredi takes its paths from slozka, and spravce takes
    // prostredi. Destruction runs in reverse, so the folder goes last.
    QTemporaryDir slozka;
    PASystemoveProstredi prostredi{cesta(QStringLiteral("zalohy")), binarka, domov()};
    PASpravce spravce{prostredi};
    const PAKlient& claudeCode = PAKatalog::klient(PAKlientID::claudeCode);
};

// Logs its arguments and environment and edits ~/.claude.json as claude does.
const QByteArray zapisujici = R"(printf '%s\n' "$@" > "$d/argumenty"
env > "$d/prostredi"
if [ "$2" = add ]; then
  printf '{"mcpServers":{"kvelo":{"type":"stdio","command":"%s","args":["%s"],"env":{}}}}' "$9" "${10}" > "$d/.claude.json"
else
  printf '{"mcpServers":{}}' > "$d/.claude.json"
fi
)";

// The script relies on the argument positions checked below: $2 is add or remove, $9 the
// executable and ${10} its --mcp. The braces are needed, as $10 would mean $1 followed by a zero.
TEST_F(SkutecnyClaude, RunsWithTheFixedArgumentsPathAndWithoutTheAgentsVariables) {
    // The first three variables must not reach the child; the other five resemble them or belong
    // to the user and must arrive unchanged.
    test::ZalohaPromenne a("CLAUDECODE"), b("CLAUDE_CODE_ENTRYPOINT"), c("CLAUDE_CODE_JINA"),
        d("CLAUDECODEX"), e("CLAUDE_JINA"), f("ANTHROPIC_API_KEY"), g("CLAUDE_PID"),
        h("CLAUDE_EFFORT");
    qputenv("CLAUDECODE", "1");
    qputenv("CLAUDE_CODE_ENTRYPOINT", "cli");
    qputenv("CLAUDE_CODE_JINA", "x");
    qputenv("CLAUDECODEX", "zustava");
    qputenv("CLAUDE_JINA", "zustava");
    // A user signed in to claude through the access key stays signed in.
    qputenv("ANTHROPIC_API_KEY", "zustava");
    qputenv("CLAUDE_PID", "zustava");
    qputenv("CLAUDE_EFFORT", "zustava");
    napisClaude(zapisujici);

    ASSERT_EQ(spravce.pripoj(claudeCode), PAVysledek::uspech(true));
    EXPECT_EQ(test::prectiSoubor(cesta(QStringLiteral("argumenty"))),
              "mcp\nadd\n--scope\nuser\n--transport\nstdio\nkvelo\n--\n/usr/bin/true\n--mcp\n");
    const QStringList prostrediDitete =
        QString::fromUtf8(test::prectiSoubor(cesta(QStringLiteral("prostredi")))).split(u'\n');
    // The equals sign limits the first pattern to that exact name, so CLAUDECODEX passes; the
    // second has none and covers every name with that prefix.
    for (const char* nazev : {"CLAUDECODE=", "CLAUDE_CODE_"}) {
        for (const QString& promenna : prostrediDitete) {
            EXPECT_FALSE(promenna.startsWith(QLatin1String(nazev))) << promenna.toStdString();
        }
    }
    for (const char* nazev :
         {"CLAUDECODEX", "CLAUDE_JINA", "ANTHROPIC_API_KEY", "CLAUDE_PID", "CLAUDE_EFFORT"}) {
        EXPECT_TRUE(prostrediDitete.contains(QString::fromUtf8(nazev) + QStringLiteral("=zustava")))
            << nazev;
    }
    const QString bin = cesta(QStringLiteral(".local/bin"));
    // A whole line has to match, so the child's PATH is exactly this list, with nothing inherited
    // from the test process.
    EXPECT_TRUE(prostrediDitete.contains(
        QStringLiteral("PATH=") + bin +
        QStringLiteral(":/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin:") + bin));

    // Reads back the .claude.json the script has just written, so connecting and detecting must
    // agree on the entry's form.
    EXPECT_EQ(spravce.zjisti(claudeCode).stav.druh, PAStav::Druh::pripojeno);
    ASSERT_EQ(spravce.odpoj(claudeCode), PAVysledek::uspech(true));
    // The script overwrites argumenty on each run, so this shows the last call alone.
    EXPECT_EQ(test::prectiSoubor(cesta(QStringLiteral("argumenty"))),
              "mcp\nremove\n--scope\nuser\nkvelo\n");
}

TEST_F(SkutecnyClaude, ARefusalIsReportedAndNoProgramMeansNothingRuns) {
    // No script has been written yet, so the failure carries the general text and no configuration
    // appears.
    EXPECT_EQ(spravce.pripoj(claudeCode), PAVysledek::selhani(PATexty::chybaCLI()));
    EXPECT_FALSE(QFile::exists(cesta(QStringLiteral(".claude.json"))));

    napisClaude("echo 'Error: config locked' >&2\nexit 1\n");
    // The reason comes from the program's error output, without the newline that echo adds.
    EXPECT_EQ(
        spravce.pripoj(claudeCode),
        PAVysledek::selhani(QStringLiteral("Claude Code připojení odmítl: Error: config locked")));
}

TEST_F(SkutecnyClaude, AProgramThatIgnoresTerminationIsKilledWithItsHelpers) {
    // The helper inherits the ignored SIGTERM; both would live on and could
    // write ~/.claude.json after the failure was reported.
    napisClaude(R"(trap '' TERM
sleep 300 &
echo $! > "$d/pomocnik"
echo $$ > "$d/claude"
wait
)");
    // The script waits for a sleep of 300 seconds, so the 0.5 limit runs out first. That is
    // reported as -2, distinct from -1 for a program that did not start.
    const PAVystupProcesu v = prostredi.spust(cesta(QStringLiteral(".local/bin/claude")), {}, 0.5);
    EXPECT_EQ(v.kod, -2);
    for (const char* soubor : {"claude", "pomocnik"}) {
        SCOPED_TRACE(soubor);
        bool ok = false;
        const pid_t pid =
            test::prectiSoubor(cesta(QString::fromLatin1(soubor))).trimmed().toInt(&ok);
        // An empty or missing file fails here; toInt would otherwise hand on 0, which is neither
        // process.
        ASSERT_TRUE(ok);
        EXPECT_TRUE(test::dockejKonceProcesu(pid));
    }
}

TEST_F(SkutecnyClaude, ReportsAProgramThatDidNotStartAndRepairsItsOutput) {
    const PAVystupProcesu chybi = prostredi.spust(cesta(QStringLiteral("nic")), {}, 5);
    EXPECT_EQ(chybi.kod, -1);
    EXPECT_FALSE(chybi.chyby.isEmpty());

    // The shell's printf turns \377 into the byte 0xFF, which cannot occur in UTF-8. It must
    // become U+FFFD while the letters around it survive.
    napisClaude("printf 'a\\377b'\n");
    const PAVystupProcesu v = prostredi.spust(cesta(QStringLiteral(".local/bin/claude")), {}, 5);
    EXPECT_EQ(v.kod, 0);
    EXPECT_EQ(v.vystup, QStringLiteral("a\uFFFDb"));
}

TEST(PASystemoveProstredi, VariablesAndExecutables) {
    test::ZalohaPromenne prazdna("KVELO_TEST_PRAZDNA");
    qputenv("KVELO_TEST_PRAZDNA", "");
    QTemporaryDir slozka;
    const QString text = slozka.filePath(QStringLiteral("text"));
    ASSERT_TRUE(test::zapisSoubor(text, "x"));
    ASSERT_TRUE(QFile::setPermissions(text, QFile::ReadOwner | QFile::WriteOwner));
    const PASystemoveProstredi p;
    // A variable set to nothing counts as one that is not set.
    EXPECT_EQ(p.promenna(QStringLiteral("KVELO_TEST_PRAZDNA")), std::nullopt);
    EXPECT_TRUE(p.jeSpustitelny(QStringLiteral("/bin/sh")));
    // A folder usually has execute bits too, where they allow entering it, so permissions alone
    // cannot decide.
    EXPECT_FALSE(p.jeSpustitelny(QStringLiteral("/bin")));
    EXPECT_FALSE(p.jeSpustitelny(text));
    EXPECT_EQ(p.aplikace({}), std::nullopt);
    EXPECT_EQ(p.spustenoOd({}), std::nullopt);
}

TEST(PASystemoveProstredi, FindsDesktopEntriesAndTheStartOfARunningProgram) {
    QTemporaryDir slozka;
    test::ZalohaPromenne data("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(slozka.path()));
    ASSERT_TRUE(test::zapisSoubor(slozka.filePath(QStringLiteral("applications/code.desktop")),
                                  "[Desktop Entry]\n"));
    const PASystemoveProstredi p;
    // The first name has no entry, so the search must go on to the second and return its full
    // path.
    EXPECT_EQ(p.aplikace({QStringLiteral("zadna.desktop"), QStringLiteral("code.desktop")}),
              slozka.filePath(QStringLiteral("applications/code.desktop")));

    // A program of a name no other process has.
    const QString program = slozka.filePath(QStringLiteral("kvelo-test-spanek"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    // Two seconds of slack on either side allow for a start time less exact than the clock.
    const QDateTime pred = QDateTime::currentDateTime().addSecs(-2);
    QProcess spanek;
    spanek.start(program, {QStringLiteral("30")});
    ASSERT_TRUE(spanek.waitForStarted());
    const std::optional<QDateTime> start = p.spustenoOd({QStringLiteral("kvelo-test-spanek")});
    // Ended before the result is asserted, because a failed ASSERT leaves the test at once. The
    // query above needs the program still running.
    test::ukonciProces(spanek);
    ASSERT_TRUE(start);
    EXPECT_GE(*start, pred);
    EXPECT_LE(*start, QDateTime::currentDateTime().addSecs(2));
}

}  // namespace
}  // namespace kvelo
