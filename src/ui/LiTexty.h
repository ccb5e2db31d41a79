#pragma once

#include "store/Seance.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The tray views' texts that are decided without a widget: Czech seconds,
// relative dates and the lines of the processing section.
namespace kvelo {

// "1 sekundu", "3 sekundy", "5 sekund" (also 0 and negative numbers).
QString liSekundy(int n);

// When something happened, short: "Dnes 9:05", "Včera 23:59", "Út 3. 2."
// two to six days back, "3. 2." earlier or later in the year of `ted`, and
// "3. 2. 2025" in another year. "Today" is `ted`'s day.
QString liRelativniDatum(const QDateTime& datum, const QDateTime& ted);

namespace LiTextyZpracovani {

inline const QString zpracovavaSe = QStringLiteral("Zpracovává se");
inline const QString potrebujePozornost = QStringLiteral("Potřebuje pozornost");
inline const QString cekaNaPrepis = QStringLiteral("Čeká na přepis");
inline const QString pockaNaKonec = QStringLiteral("Přepis počká na konec nahrávání");
inline const QString bezKroku = QStringLiteral("Zpracovává se…");

// The heading: work goes on while any entry has not failed.
QString nadpis(const QList<Seance>& seance);
// The row's title: the application, else a word for the source.
QString titulek(const Seance& seance);
// The step line of a waiting or running entry. `pozastaveno`: a recording
// runs and transcription waits for its end.
QString krok(const Seance& seance, bool pozastaveno);
// 0.375 → "38 %" (halves away from zero).
QString procenta(double postup);

}  // namespace LiTextyZpracovani
}  // namespace kvelo
