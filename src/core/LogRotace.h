#pragma once

#include <QString>
#include <QStringList>

// Size-based rotation of the log into numbered files beside it: kvelo.log,
// then kvelo.1.log (the newest) up to kvelo.4.log. Processes that rotate the
// same file at once are serialised by the file's ZamekSouboru lock.
namespace kvelo::LogRotace {

inline constexpr qint64 maxVelikost = 1'500'000;
inline constexpr int pocetSouboru = 5;  // the live file and four predecessors

// Rotates `soubor` when it is larger than `max` bytes; true when a rotation
// was done. The size is tested again under the lock, so a process that
// waited while another rotated does nothing. Never throws.
bool otocPokudTreba(const QString& soubor, qint64 max = maxVelikost, int pocet = pocetSouboru);

// Rotated file n: "kvelo.log" and 2 give "kvelo.2.log", a name without an
// extension gets ".2" at its end; n below 1 gives the file itself.
QString soubor(const QString& soubor, int n);

// The live file and its predecessors 1 to pocet-1 that exist, newest first.
QStringList soubory(const QString& soubor, int pocet = pocetSouboru);

}  // namespace kvelo::LogRotace
