#pragma once

#include "store/Seance.h"

#include <QList>
#include <QString>

// The lines of the popover's processing section, decided without a widget.
namespace kvelo::LiTextyZpracovani {

inline const QString zpracovavaSe = QStringLiteral("Zpracovává se");
inline const QString potrebujePozornost = QStringLiteral("Potřebuje pozornost");
inline const QString cekaNaPrepis = QStringLiteral("Čeká na přepis");
inline const QString pockaNaKonec = QStringLiteral("Přepis počká na konec nahrávání");
inline const QString bezKroku = QStringLiteral("Zpracovává se…");

// The heading: work goes on while any entry has not failed.
QString nadpis(const QList<Seance>& seance);
// The row's title: the application, else a word for the source.
QString titulek(const Seance& seance);
// What a waiting entry waits for: the model for transcribing, or its turn.
// The popover and the library's processing list say the same of one
// recording.
QString cekani(const Seance& seance);
// The step line of a waiting or running entry. `pozastaveno`: a recording
// runs and transcription waits for its end.
QString krok(const Seance& seance, bool pozastaveno);
// 0.375 → "38 %" (halves away from zero).
QString procenta(double postup);

}  // namespace kvelo::LiTextyZpracovani
