#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kvelo::test {

// A substitute for the claude program at the path KVELO_CLAUDE names for
// the whole test program (the path is fixed once per process). It records
// its arguments, working folder and standard input beside itself and answers
// from scenario files there.
namespace NahradniClaude {

QString slozka();

// Puts the script in place with a scenario: what it prints and its status.
void nainstaluj(const QString& vystup, const QString& chyby = {}, int status = 0,
                std::optional<double> spanek = {});  // a run that never answers
// A shell command the next run carries out once, before it answers.
void pridejBehem(const QString& prikaz);
// Removes it, so that claude counts as not installed.
void odinstaluj();

// What the last run received; nothing when it did not run since
// nainstaluj().
std::optional<QStringList> argumenty();
QString pracovniSlozka();
QString vstup();

}  // namespace NahradniClaude
}  // namespace kvelo::test
