/*
 * Runs Xvfb as a child process and asks about its windows through command line clients. The
 * constructor waits for the display number and stores it in displej_, which is what bezi() goes
 * by; on failure displej_ stays empty and chyba_ says why. spust() runs one client to its end with
 * DISPLAY set for that client alone, and okno() builds on it with two xdotool calls, one to find
 * the window and one to read its geometry.
 */
#include "SoukromyXServer.h"

#include "Cekani.h"
#include "KonecSTestem.h"
#include "Uklid.h"

#include <QStandardPaths>

namespace kvelo::test {

SoukromyXServer::SoukromyXServer() {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty()) {
        chyba_ = QStringLiteral("Xvfb není nainstalovaný (scripts/setup)");
        return;
    }
    server_.setProcessChannelMode(QProcess::SeparateChannels);
    skonciSTestem(server_);
    // -displayfd: the server picks a free display and prints its number once
    // it accepts clients. -noreset: by default the server resets when its
    // last client leaves, and a client that connects during that reset is
    // dropped, as when a test starts the application again right after the
    // first one ended.
    server_.start(program,
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                   QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x800x24"),
                   QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    const bool vypsal = dockej([&] {
        // The wait ends on a full line or on the server's exit. If Xvfb quits early, the lambda
        // returns true without a line, and the check below turns that into an error with the
        // server's own complaint.
        server_.waitForReadyRead(50);
        return server_.canReadLine() || server_.state() == QProcess::NotRunning;
    });
    if (!vypsal || !server_.canReadLine()) {
        chyba_ = QStringLiteral("Xvfb nevypsal displej: ") +
                 QString::fromLocal8Bit(server_.readAllStandardError());
        return;
    }
    // The server prints a bare number, so "99" and its line break become ":99".
    displej_ = QLatin1Char(':') + QString::fromLocal8Bit(server_.readLine()).trimmed();
}

SoukromyXServer::~SoukromyXServer() {
    ukonciProces(server_);
}

QProcessEnvironment SoukromyXServer::prostredi(QProcessEnvironment zaklad) const {
    zaklad.insert(QStringLiteral("DISPLAY"), displej_);
    return zaklad;
}

std::optional<QByteArray> SoukromyXServer::spust(const QString& program,
                                                 const QStringList& argumenty) const {
    QProcess klient;
    QProcessEnvironment p = QProcessEnvironment::systemEnvironment();
    p.insert(QStringLiteral("DISPLAY"), displej_);
    klient.setProcessEnvironment(p);
    klient.start(program, argumenty);
    // Covers a program that did not start, one that ran longer than 30 s, a crash and an exit code
    // other than 0. A client still running at that point is killed when klient is destroyed.
    if (!klient.waitForFinished(30000) || klient.exitStatus() != QProcess::NormalExit ||
        klient.exitCode() != 0) {
        return std::nullopt;
    }
    return klient.readAllStandardOutput();
}

std::optional<QRect> SoukromyXServer::okno(const QString& nazev) const {
    // xdotool takes the name as a regular expression that may match anywhere in a title. The
    // anchors keep a search for "Kvelo" from finding "Kvelo 2".
    const auto id = spust(QStringLiteral("xdotool"),
                          {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                           QStringLiteral("--name"), QLatin1Char('^') + nazev + QLatin1Char('$')});
    if (!id || id->trimmed().isEmpty()) {
        return std::nullopt;
    }
    // The search prints one window id per line; when several windows match, the first one is
    // measured.
    const auto g = spust(QStringLiteral("xdotool"),
                         {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"),
                          QString::fromLatin1(id->trimmed().split('\n').first())});
    if (!g) {
        return std::nullopt;
    }
    QRect r;
    for (const QByteArray& radek : g->split('\n')) {
        // The text after "=" is the number: "WIDTH=300" gives 300. Lines with other keys are
        // parsed too, but no branch below uses them.
        const int hodnota = radek.mid(radek.indexOf('=') + 1).toInt();
        if (radek.startsWith("X=")) {
            // moveLeft() and moveTop() keep the size, while setWidth() and setHeight() keep the
            // corner, so the lines may come in whichever order. X=10 with WIDTH=300 gives left 10
            // and right 309 both ways.
            r.moveLeft(hodnota);
        } else if (radek.startsWith("Y=")) {
            r.moveTop(hodnota);
        } else if (radek.startsWith("WIDTH=")) {
            r.setWidth(hodnota);
        } else if (radek.startsWith("HEIGHT=")) {
            r.setHeight(hodnota);
        }
    }
    return r;
}

}  // namespace kvelo::test
