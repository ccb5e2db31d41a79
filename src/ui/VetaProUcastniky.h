#pragma once

#include "core/Zkratky.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QMenu;

// The sentence that tells the other participants of a meeting that the user
// records it, in the meeting's language: chosen, copied to the clipboard for
// the meeting's chat, and announced.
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
QString aktualniKod();
QString aktualni();
// The button's tooltip, quoting the sentence it would copy now.
QString napoveda();

// Puts the sentence of `kod` (the current language when none) on the
// clipboard, logs it and returns it.
QString zkopiruj(const std::optional<QString>& kod = std::nullopt);
// zkopiruj, then the confirmation announced to a screen reader.
QString zkopirujAOhlas(const std::optional<QString>& kod = std::nullopt);

// One action per supported language: copies and announces that language's
// sentence, then runs `potom`.
void nabidkaJazyku(QMenu& menu, std::function<void()> potom);

}  // namespace kvelo::VetaProUcastniky
