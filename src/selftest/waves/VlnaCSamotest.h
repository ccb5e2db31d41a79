#pragma once

#include "core/Samotest.h"
#include "store/Prepis.h"

#include <QDateTime>
#include <QStringList>

// Wave C of the built-in self-tests: the naming service's request body and
// answers over a scripted connection, consent and the fair-use pause, the
// naming level, the transcription language, and stored data of older
// versions. In memory only: no file, no setting, no network.
namespace kvelo {

QStringList samotestVlnyC();

namespace VlnaC {

inline QString s(const char* text) {
    return QString::fromUtf8(text);
}

// 2026-11-18 11:06:40 UTC.
QDateTime okamzik();
// A transcript value that is never written: `vek` seconds before the
// instant, from this computer, a minute long, without speakers or body.
Prepis prepis(const QString& id, const QString& nazev, const QString& projekt, qint64 vek);

void pojmenovani(Kontroly& k);
void jazyk(Kontroly& k);
void kompatibilita(Kontroly& k);

}  // namespace VlnaC

}  // namespace kvelo
