#include "detection/DetekceSnimac.h"
#include "detection/DetektorHovoru.h"

#include "SoukromyZvukovyServer.h"
#include "TestovaciDomov.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <thread>

namespace kvelo {
namespace {

using test::SoukromyZvukovyServer;

// Runs the built kvelo --detekce against the private server.
QString detekce(const SoukromyZvukovyServer& server) {
    QProcess proces;
    QProcessEnvironment prostredi = server.prostredi();
    prostredi.insert(QStringLiteral("HOME"), test::TestovaciDomov::aktualni().domov());
    proces.setProcessEnvironment(prostredi);
    proces.start(QStringLiteral(KVELO_PROGRAM), {QStringLiteral("--detekce")});
    EXPECT_TRUE(proces.waitForFinished(30000));
    EXPECT_EQ(proces.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proces.exitCode(), 0);
    EXPECT_EQ(proces.readAllStandardError(), QByteArray());
    return QString::fromUtf8(proces.readAllStandardOutput());
}

// Waits (for the server's work, not for a rule of time) until the scan
// shows the condition.
template <typename F>
std::vector<DetekceProces> az(DetekceSnimac& snimac, F podminka) {
    std::vector<DetekceProces> p;
    for (int i = 0; i < 600; ++i) {
        p = snimac.projdi(false, false);
        if (podminka(p)) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return p;
}

bool ma(const std::vector<DetekceProces>& p, qint64 pid) {
    return std::any_of(p.begin(), p.end(), [&](const DetekceProces& x) { return x.pid == pid; });
}

class ZvukovyServer : public ::testing::TestWithParam<SoukromyZvukovyServer::Druh> {};

// The processes that record from the microphone, as the real sound server
// reports them: a catalogue application by its stream's application id, an
// unknown program by its name; a recording of the computer's sound (a
// monitor source) and this program's own streams are left out.
TEST_P(ZvukovyServer, ProcesySMikrofonem) {
    SoukromyZvukovyServer server(GetParam());
    KVELO_VYZADUJ_SERVER(server);
    QProcess* zoom =
        server.nahravej(QStringLiteral("kvelo_mik"), QStringLiteral("application.id=us.zoom.xos"));
    QProcess* neznamy = server.nahravej(QStringLiteral("kvelo_mik"));
    QProcess* monitor = server.nahravej(QStringLiteral("kvelo_nul.monitor"),
                                        QStringLiteral("application.id=us.zoom.xos"));
    QProcess* prehravani = server.prehravej(QStringLiteral("application.id=us.zoom.xos"));
    ASSERT_TRUE(zoom && neznamy && monitor && prehravani) << server.chyba().toStdString();
    const qint64 zoomPid = zoom->processId();
    const qint64 neznamyPid = neznamy->processId();

    DetekceSnimac snimac;
    const std::vector<DetekceProces> vsechny = az(snimac, [&](const auto& p) {
        return ma(p, zoomPid) && ma(p, neznamyPid) && ma(p, prehravani->processId());
    });
    ASSERT_TRUE(ma(vsechny, zoomPid));
    for (const DetekceProces& p : vsechny) {
        if (p.pid == prehravani->processId()) {
            EXPECT_TRUE(p.vystup);
            EXPECT_FALSE(p.mikrofon);
        }
        EXPECT_NE(p.pid, monitor->processId()) << "nahrávání zvuku počítače není mikrofon";
    }

    // The server lists the streams in an order of its own.
    QStringList radky = detekce(server).split(u'\n');
    radky.sort();
    QStringList ocekavano = {QString(), QString::number(zoomPid) + QStringLiteral("\tus.zoom.xos"),
                             QString::number(neznamyPid) + QStringLiteral("\tparecord")};
    ocekavano.sort();
    EXPECT_EQ(radky, ocekavano);

    // Streams of this program itself never count.
    const auto bezVlastnich =
        DetektorHovoru::procesySMikrofonem(snimac, static_cast<qint32>(zoomPid));
    ASSERT_EQ(bezVlastnich.size(), 1u);
    EXPECT_EQ(bezVlastnich[0].first, neznamyPid);

    for (QProcess* p : {zoom, neznamy}) {
        p->kill();
        p->waitForFinished();
    }
    az(snimac, [&](const auto& p) { return !ma(p, zoomPid) && !ma(p, neznamyPid); });
    EXPECT_EQ(detekce(server), QString());
}

INSTANTIATE_TEST_SUITE_P(Servery, ZvukovyServer, test::obaZvukoveServery(),
                         test::nazevZvukovehoServeru);

}  // namespace
}  // namespace kvelo
