#pragma once

#include <QDateTime>
#include <QString>

// The tray views' texts that are decided without a widget: Czech seconds
// and relative dates.
namespace kvelo {

// "1 sekundu", "3 sekundy", "5 sekund" (also 0 and negative numbers).
QString liSekundy(int n);

// When something happened, short: "Dnes 9:05", "Včera 23:59", "Út 3. 2."
// two to six days back, "3. 2." earlier or later in the year of `ted`, and
// "3. 2. 2025" in another year. "Today" is `ted`'s day.
QString liRelativniDatum(const QDateTime& datum, const QDateTime& ted);

}  // namespace kvelo
