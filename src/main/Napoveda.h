#pragma once

#include "main/Rezim.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the command line gets in place of a mode when it asks for the usage
// or the version, or when the line is not one the chosen mode can run: a
// mistyped option must not start the tray application, whose first start
// opens the guide, and a second mode must not be ignored. All of it comes
// from the table of modes.
namespace kvelo::Napoveda {

// The usage text: how the application starts, its options, and every mode
// with its value, its options and what it does, in the table's order.
QString pouziti();

// "Kvelo" and the build's version.
QString verze();

// A mode's line of the usage: its option, value and options
// ("--import <soubor> [--projekt <název>]").
QString radekPouziti(const Rezim& rezim);

// "Použití: Kvelo " and that line: what a mode that judges its own value
// prints for a value it does not take.
QString pouzitiRezimu(const Rezim& rezim);

// Why the command line must start nothing, as the line to print before the
// usage; nothing when it may start. `rezim` is the row that the fixed order
// chose. The line may hold that row's option with its value, the row's own
// options each with its value, and Qt's options (a session manager's
// "-session <id>", "-platform <name>", "-style <name>", …), each with its
// value. A second mode, an option twice, an option Kvelo does not know, a
// value that is missing, empty for a mode or itself an option, "-" for a
// folder, an option of a mode other than the chosen one ("--popis" without
// "--hlaseni"), or a word that is no option's value ("--mcp foo") starts
// nothing. Everything after "--simuluj-spolehlivost" is that mode's.
std::optional<QString> chybaPrikazoveRadky(const QStringList& argumenty, const Rezim& rezim);

// What the command line gets when chybaPrikazoveRadky finds a fault: that
// line and the usage on standard output, and the process ends with status 2.
void vyzadujPrikazovouRadku(const QStringList& argumenty, const Rezim& rezim);

}  // namespace kvelo::Napoveda
