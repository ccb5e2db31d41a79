#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the command line gets in place of the application when it asks for
// the usage ("--help", "-h") or the version ("--version"), or names an option
// that Kvelo does not know: a mistyped option must not start the tray
// application, whose first start opens the guide.
namespace kvelo::Napoveda {

// The usage text: how the application starts and the command-line modes.
QString pouziti();

// "Kvelo" and the build's version.
QString verze();

// Why a command line on which no mode's option decided must not start the
// application, as the line to print before the usage; nothing when it may
// start. The application takes its own options and Qt's (a session
// manager's "-session <id>", "-platform <name>", "-style <name>", …), each
// with its value; an option it does not know, one whose value is missing, or
// a word that is no option's value starts nothing.
std::optional<QString> chybaPrikazoveRadky(const QStringList& argumenty);

}  // namespace kvelo::Napoveda
