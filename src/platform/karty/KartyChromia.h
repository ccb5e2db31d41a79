#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace kvelo {

// The tabs of a Chromium-family browser through its DevTools endpoint, only
// when the user already runs the browser with remote debugging: the endpoint
// is found through the profile's "DevToolsActivePort" file, reached on
// 127.0.0.1 alone, and asked for its list of targets (GET /json/list) and
// nothing else; nothing is evaluated in a page and debugging is never
// switched on from here.

// The tab text (TextKaret) of a /json/list answer: the pages in the order the
// browser lists them, most recently active first, so the first is the front
// tab. Nothing when the body is not such a list.
std::optional<QString> kartyZSeznamuDevTools(const QByteArray& json);

// The port in a DevToolsActivePort file's bytes (its first line); nothing
// when it is not a port number.
std::optional<quint16> portDevTools(const QByteArray& soubor);

// Asks the first profile folder whose DevToolsActivePort names a port that
// answers; waits at most `limitMs` in all. Nothing when no endpoint answers.
std::optional<QString> kartyChromia(const QStringList& slozkyProfilu, int limitMs);

}  // namespace kvelo
