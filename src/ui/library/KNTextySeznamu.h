#pragma once

#include <QString>

namespace kvelo {

struct Prepis;

// The texts of the transcripts list's rows: its model gives them to screen
// readers and tooltips, its painter draws them.
namespace TextySeznamu {

// A row's length; none for a transcript not downloaded yet, whose record
// does not know it.
QString delkaRadku(const Prepis& p);

inline const QString necitelneHlavicka = QStringLiteral("Nejde přečíst");
inline const QString necitelny = QStringLiteral("Soubor nejde přečíst");
QString necitelnyNapoveda(const QString& cesta);
QString duplicitaNapoveda(const QString& cesta);

}  // namespace TextySeznamu

}  // namespace kvelo
