/*
 * Checks how permission states are worked out from four sources: a test text, the cached answer
 * about notifications, a read that runs off the main thread, and the connection to a sound server.
 * The first test fixes how text becomes a state and which permissions then count as missing, and
 * the later tests use that same parser to build expected values. The notification cache and the
 * environment belong to the whole process, so the tests reset or set them before asking. The sound
 * tests talk to real PulseAudio servers and steer the client through PULSE_SERVER.
 */
#include "permissions/KontrolaPovoleni.h"

#include "Cekani.h"
#include "SoukromyZvukovyServer.h"
#include "TestovaciLog.h"
#include "Uklid.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using P = PruvodcePovoleni;
using KontrolaPovoleni::Stav;

// The table pins the defaults: a text that says nothing leaves the microphone and the sound
// granted and the notifications nullopt. An entry counts only with a known key and value, so
// "Mikrofon" with a capital letter and "mikrofon=a=b" change nothing. When a key repeats, its last
// valid value stands: "zvuk=zamitnuto,zvuk=hmm" remains zamitnuto.
TEST(KontrolaPovoleni, ZTextu) {
    struct Pripad {
        const char* text;
        Stav stav;
        // Waiting, refused and undetermined microphone or sound belong here. Sound that is "nelze"
        // becomes nullopt and is not listed, and refused notifications are not listed either.
        QList<PruvodceOpravneni> chybi;
    };
    // QList compares element by element, so the order matters: the microphone has to come before
    // the sound.
    const QList<PruvodceOpravneni> oba{PruvodceOpravneni::mikrofon, PruvodceOpravneni::zvukSystemu};
    const std::vector<Pripad> pripady{
        {"mikrofon=nezjisteno,zvuk=zamitnuto", {P::nezjisteno, P::zamitnuto, std::nullopt}, oba},
        {"mikrofon=povoleno", {P::povoleno, P::povoleno, std::nullopt}, {}},
        {"zvuk=nelze", {P::povoleno, std::nullopt, std::nullopt}, {}},
        {"oznameni=zamitnuto", {P::povoleno, P::povoleno, P::zamitnuto}, {}},
        {"zvuk=ceka", {P::povoleno, P::ceka, std::nullopt}, {PruvodceOpravneni::zvukSystemu}},
        {" mikrofon \t= zamitnuto ,oznameni= povoleno",
         {P::zamitnuto, P::povoleno, P::povoleno},
         {PruvodceOpravneni::mikrofon}},
        {"Mikrofon=zamitnuto,mikrofon,=,,", {P::povoleno, P::povoleno, std::nullopt}, {}},
        {"zvuk=zamitnuto,zvuk=hmm",
         {P::povoleno, P::zamitnuto, std::nullopt},
         {PruvodceOpravneni::zvukSystemu}},
        {"mikrofon=zamitnuto,mikrofon=ceka",
         {P::ceka, P::povoleno, std::nullopt},
         {PruvodceOpravneni::mikrofon}},
        {"mikrofon=a=b,oznameni=ano", {P::povoleno, P::povoleno, std::nullopt}, {}},
        {"", {P::povoleno, P::povoleno, std::nullopt}, {}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.text);
        const Stav stav = KontrolaPovoleni::zTextu(QString::fromUtf8(p.text));
        EXPECT_EQ(stav, p.stav);
        EXPECT_EQ(stav.chybi(), p.chybi);
    }
}

// Outside the production build the override text is the whole answer.
TEST(KontrolaPovoleni, OverrideDecidesNotificationsOutsideTheProductionBuild) {
    // The cached answer outlives a single test. Without this reset, an answer stored earlier could
    // decide the last three checks, which expect that nothing has been read.
    KontrolaPovoleni::zapomenProTesty();
    QProcessEnvironment prostredi;
    prostredi.insert(QStringLiteral("KVELO_TEST_POVOLENI"), QStringLiteral("oznameni=zamitnuto"));
    EXPECT_TRUE(KontrolaPovoleni::oznameniNedorazi(prostredi));
    EXPECT_TRUE(KontrolaPovoleni::oznameniZakazana(prostredi));
    // Refused notifications block no recording permission, so the list of missing ones stays empty
    // even though both notification checks above answer true.
    EXPECT_TRUE(KontrolaPovoleni::aktualni(prostredi).chybi().isEmpty());

    // Waiting separates the two questions: notices do not arrive yet, but nobody has refused them.
    prostredi.insert(QStringLiteral("KVELO_TEST_POVOLENI"), QStringLiteral("oznameni=ceka"));
    EXPECT_TRUE(KontrolaPovoleni::oznameniNedorazi(prostredi));
    EXPECT_FALSE(KontrolaPovoleni::oznameniZakazana(prostredi));

    // The production build never reads it; an empty value is none.
    EXPECT_EQ(KontrolaPovoleni::textPrepisu(prostredi, true), std::nullopt);
    EXPECT_EQ(KontrolaPovoleni::textPrepisu(prostredi, false), QStringLiteral("oznameni=ceka"));
    prostredi.insert(QStringLiteral("KVELO_TEST_POVOLENI"), QString());
    EXPECT_EQ(KontrolaPovoleni::textPrepisu(prostredi, false), std::nullopt);

    // Not read yet counts as arriving and not refused.
    const QProcessEnvironment prazdne;
    // With no override text in the environment the answer comes from the cache, which is still
    // empty here because the override answers above were not stored in it.
    EXPECT_FALSE(KontrolaPovoleni::oznameniNedorazi(prazdne));
    EXPECT_FALSE(KontrolaPovoleni::oznameniZakazana(prazdne));
    EXPECT_EQ(KontrolaPovoleni::stavOznameni(), std::nullopt);
}

// The cache takes each answer; a change away from granted is logged once.
TEST(KontrolaPovoleni, CacheLogsEachChangeOnce) {
    KontrolaPovoleni::zapomenProTesty();
    const test::TestovaciLog log;
    const QString radek = QStringLiteral(
        "Povolení: oznámení nejsou povolená (nezjisteno), důležité hlášky ukážu vlastním panelem");
    // A server that does not answer gives nezjisteno, not a refusal. Taking the same answer twice
    // must leave one line in the log.
    KontrolaPovoleni::prevezmiOznameni(KontrolaPovoleni::zeServeru(false));
    KontrolaPovoleni::prevezmiOznameni(KontrolaPovoleni::zeServeru(false));
    EXPECT_EQ(KontrolaPovoleni::stavOznameni(), P::nezjisteno);
    // An empty environment carries no override, so this reads what was just cached.
    EXPECT_TRUE(KontrolaPovoleni::oznameniNedorazi(QProcessEnvironment()));
    EXPECT_EQ(log.nove().count(radek), 1);

    KontrolaPovoleni::prevezmiOznameni(KontrolaPovoleni::zeServeru(true));
    EXPECT_EQ(KontrolaPovoleni::stavOznameni(), P::povoleno);
    EXPECT_FALSE(KontrolaPovoleni::oznameniNedorazi(QProcessEnvironment()));
    // This is a second change away from granted, but its line names zamitnuto. The count of the
    // nezjisteno line therefore stays at 1, while the new line is looked for separately.
    KontrolaPovoleni::prevezmiOznameni(P::zamitnuto);
    EXPECT_TRUE(KontrolaPovoleni::oznameniZakazana(QProcessEnvironment()));
    EXPECT_EQ(log.nove().count(radek), 1);
    EXPECT_TRUE(log.nove().contains(QStringLiteral("oznámení nejsou povolená (zamitnuto)")));

    // Outside the production run a refresh leaves the cache and answers at once.
    bool potom = false;
    KontrolaPovoleni::obnovOznameni([&] { potom = true; });
    EXPECT_TRUE(potom);
    EXPECT_EQ(KontrolaPovoleni::stavOznameni(), P::zamitnuto);
    // Leaves the cache empty, so that a test running later does not start from zamitnuto.
    KontrolaPovoleni::zapomenProTesty();
}

// The state read off the main thread comes back on it, each answer in the
// order it was asked and read after it was asked.
TEST(KontrolaPovoleni, ZjistiAnswersOnTheMainThreadInOrder) {
    const test::ZalohaPromenne puvodni("KVELO_TEST_POVOLENI");
    QList<Stav> odpovedi;
    // The callback appends without a lock. That holds because it runs on the main thread, the same
    // one that reads the list below.
    const auto zapis = [&](const Stav& stav) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        odpovedi.append(stav);
    };
    qputenv("KVELO_TEST_POVOLENI", "mikrofon=zamitnuto");
    KontrolaPovoleni::zjisti(zapis);
    // The variable changes right after the first request. The first answer must still say
    // zamitnuto, so a request may not pick up a value set after it.
    qputenv("KVELO_TEST_POVOLENI", "mikrofon=povoleno,zvuk=nelze");
    KontrolaPovoleni::zjisti(zapis);
    // The answers arrive through this thread's event loop, so the wait has to process events. The
    // assertion also guards the two index reads that follow.
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return odpovedi.size() == 2; }));
    EXPECT_EQ(odpovedi[0], KontrolaPovoleni::zTextu(QStringLiteral("mikrofon=zamitnuto")));
    EXPECT_EQ(odpovedi[1],
              KontrolaPovoleni::zTextu(QStringLiteral("mikrofon=povoleno,zvuk=nelze")));
}

// An answering server grants the microphone only together with an input; without one the state is
// nezjisteno. A refusal gives zamitnuto even when the second argument is true.
TEST(KontrolaPovoleni, MikrofonZeSpojeni) {
    EXPECT_EQ(KontrolaPovoleni::mikrofonZeSpojeni(SpojeniZvuku::odpovida, true), P::povoleno);
    EXPECT_EQ(KontrolaPovoleni::mikrofonZeSpojeni(SpojeniZvuku::odpovida, false), P::nezjisteno);
    EXPECT_EQ(KontrolaPovoleni::mikrofonZeSpojeni(SpojeniZvuku::odmitnuto, true), P::zamitnuto);
    EXPECT_EQ(KontrolaPovoleni::mikrofonZeSpojeni(SpojeniZvuku::nikdo, false), P::nezjisteno);
}

// A real server with a real input grants the microphone; with no server
// answering it is not determined.
TEST(KontrolaPovoleni, MikrofonFromTheSoundServer) {
    {
        test::SoukromyZvukovyServer server(test::SoukromyZvukovyServer::Druh::pulseaudio);
        KVELO_VYZADUJ_SERVER(server);
        const auto zvuk = otevriZvukovySystem();
        EXPECT_EQ(zvuk->spojeni(), SpojeniZvuku::odpovida);
        EXPECT_EQ(KontrolaPovoleni::mikrofon(*zvuk), P::povoleno);
    }
    const test::ZalohaPromenne puvodni("PULSE_SERVER");
    // Nothing listens at a path that does not exist, so the client finds nobody. The server above
    // has already left its scope.
    qputenv("PULSE_SERVER", "unix:/nonexistent/kvelo/pulse/native");
    const auto zvuk = otevriZvukovySystem();
    EXPECT_EQ(zvuk->spojeni(), SpojeniZvuku::nikdo);
    EXPECT_EQ(KontrolaPovoleni::mikrofon(*zvuk), P::nezjisteno);
}

// A server that admits only other addresses refuses this program: the
// microphone is refused, not merely undetermined.
TEST(KontrolaPovoleni, MikrofonRefusedByTheServer) {
    if (!test::SoukromyZvukovyServer::vTomtoSestaveni()) {
        GTEST_SKIP() << "this build starts no sound servers";
    }
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    ASSERT_FALSE(program.isEmpty());
    // Listening on port 0 lets the system pick an unused port. The socket is closed again so that
    // pulseaudio can bind the same number.
    QTcpServer volny;
    ASSERT_TRUE(volny.listen(QHostAddress::LocalHost));
    const quint16 port = volny.serverPort();
    volny.close();
    QTemporaryDir koren;
    QFile::setPermissions(koren.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The server gets its own home, configuration and runtime folders, so the user's PulseAudio
    // setup does not affect it. This copy is made before PULSE_SERVER is set below, which
    // therefore reaches the client in this process but not the child.
    QProcessEnvironment prostredi = QProcessEnvironment::systemEnvironment();
    for (const char* promenna : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"}) {
        prostredi.insert(QString::fromLatin1(promenna), koren.path());
    }
    prostredi.insert(QStringLiteral("PULSE_RUNTIME_PATH"), koren.filePath(QStringLiteral("pulse")));
    prostredi.remove(QStringLiteral("PULSE_SERVER"));
    QProcess server;
    server.setProcessEnvironment(prostredi);
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With -n no default script is loaded, so the server has just the two modules named here.
    // Anonymous and cookie logins are off and the one admitted address is reserved for
    // documentation, so a client on the loopback interface is turned away.
    server.start(
        program,
        {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
         QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--system=false"),
         QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-target=stderr"),
         QStringLiteral("--log-level=error"), QStringLiteral("-L"),
         QStringLiteral("module-native-protocol-tcp listen=127.0.0.1 port=") +
             QString::number(port) +
             QStringLiteral(" auth-anonymous=0 auth-cookie-enabled=0 "
                            "auth-ip-acl=192.0.2.1"),
         QStringLiteral("-L"), QStringLiteral("module-null-source source_name=kvelo_mik")});
    const test::ZalohaPromenne puvodni("PULSE_SERVER");
    qputenv("PULSE_SERVER", "tcp:127.0.0.1:" + QByteArray::number(port));
    const auto zvuk = otevriZvukovySystem();
    // Until the server listens nobody answers; then it refuses.
    EXPECT_TRUE(test::dockej([&] { return zvuk->spojeni() == SpojeniZvuku::odmitnuto; }));
    EXPECT_EQ(KontrolaPovoleni::mikrofon(*zvuk), P::zamitnuto);
    test::ukonciProces(server);
}

}  // namespace
}  // namespace kvelo
