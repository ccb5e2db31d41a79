#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace kvelo::test {

// An X server without a screen (Xvfb) for one test, on a display number it
// chose itself, stopped with the test. Programs reach it through DISPLAY in
// prostredi(); it never touches the user's display.
class SoukromyXServer {
public:
    SoukromyXServer();
    ~SoukromyXServer();

    SoukromyXServer(const SoukromyXServer&) = delete;
    SoukromyXServer& operator=(const SoukromyXServer&) = delete;

    bool bezi() const { return !displej_.isEmpty(); }
    const QString& chyba() const { return chyba_; }
    // ":N".
    const QString& displej() const { return displej_; }
    // `zaklad` with DISPLAY naming this server.
    QProcessEnvironment prostredi(QProcessEnvironment zaklad) const;

    // Runs an X client program (xdotool, xwininfo, …) against this server;
    // its standard output, or none when it failed.
    std::optional<QByteArray> spust(const QString& program, const QStringList& argumenty) const;

    // The visible window named exactly `nazev` and where it is now; none
    // when no such window shows.
    std::optional<QRect> okno(const QString& nazev) const;

private:
    QProcess server_;
    QString displej_;
    QString chyba_;
};

}  // namespace kvelo::test
