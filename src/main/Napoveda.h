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

// The first argument after the program's name that has the form of an
// option ("-x", "--xyz", "--volba=hodnota") and is none of Kvelo's.
std::optional<QString> neznamaVolba(const QStringList& argumenty);

}  // namespace kvelo::Napoveda
