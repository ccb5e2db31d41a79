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

// Why the command line must start nothing, as the line to print before the
// usage; nothing when it may start. `rezim` is the option of the mode that
// the fixed order chose, empty for the application. The application takes
// its own options and Qt's (a session manager's "-session <id>", "-platform
// <name>", "-style <name>", …), each with its value; a mode takes those and
// its own, and the options of the modes it outranks with their values. An
// option Kvelo does not know, a value that is missing or is itself an option,
// an option of a mode other than the chosen one ("--popis" without
// "--hlaseni"), or a word that is no option's value ("--mcp foo") starts
// nothing. Everything after "--simuluj-spolehlivost" is that mode's.
std::optional<QString> chybaPrikazoveRadky(const QStringList& argumenty,
                                           const QString& rezim = {});

// What the command line gets when chybaPrikazoveRadky finds a fault: that
// line and the usage on standard output, and the process ends with status 2.
void vyzadujPrikazovouRadku(const QStringList& argumenty, const QString& rezim);

}  // namespace kvelo::Napoveda
