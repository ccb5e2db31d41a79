#pragma once

#include "core/Zkratky.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kvelo {
class Nastaveni;
}

// The sentence that tells the other participants of a meeting that the user
// records it, in the meeting's language: chosen, copied to the clipboard for
// the meeting's chat; the views add its announcement and its language menu.
namespace kvelo::VetaProUcastniky {

// The supported codes, in the order the language menu lists them.
const QStringList& podporovane();

inline const QString nazevTlacitka = QStringLiteral("Upozornit účastníky");
inline const QString poZkopirovani = QStringLiteral("Věta zkopírována. Vlož ji do chatu (") +
                                     Zkratky::text(Zkratky::vlozit) + QStringLiteral(").");

// "cs", "sk", "de" and "pl" give their sentence, every other code the
// English one.
QString text(const QString& kod);
// "Česky", …; any other code "Anglicky".
QString nazevJazyka(const QString& kod);

// The transcription language when it is supported, else the first supported
// system language, else "en".
QString kod(const QString& jazykPrepisu, const QStringList& jazykySystemu);
// The code for the settings and the desktop's languages now.
QString aktualniKod(const Nastaveni& nastaveni);
QString aktualni(const Nastaveni& nastaveni);
// The button's tooltip, quoting the sentence it would copy now.
QString napoveda(const Nastaveni& nastaveni);

// Puts the sentence of `kod` on the clipboard, logs it and returns it.
QString zkopiruj(const QString& kod);

}  // namespace kvelo::VetaProUcastniky
