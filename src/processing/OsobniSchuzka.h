#pragma once

#include "store/Odstavec.h"

#include <QList>
#include <QString>

// A recording made on this computer without a meeting application, in
// which only the microphone spoke, is a meeting in one room: its one voice
// belongs to everybody in the room, not to the user alone.
namespace kvelo::OsobniSchuzka {

// The speaker of an in-person meeting.
inline const QString mluvci = QStringLiteral("Mluvčí");

// Source "mac", not linked to an application, at least one paragraph, and
// every paragraph spoken by "Já".
bool jeOsobni(const QString& zdroj, bool navazana, const QList<Odstavec>& odstavce);

// The paragraphs with every speaker replaced by `mluvci` when jeOsobni holds;
// otherwise unchanged.
QList<Odstavec> uprav(const QList<Odstavec>& odstavce, const QString& zdroj, bool navazana);

}  // namespace kvelo::OsobniSchuzka
