#include "models/FormatModelu.h"

#include "models/Lokalizace.h"

#include <QLocale>

#include <array>
#include <cmath>

namespace kvelo::FormatModelu {

QString velikost(qint64 bajty) {
    const QLocale jazyk;
    if (bajty < 1000) {
        return jazyk.toString(std::max<qint64>(bajty, 0)) + (bajty == 1 ? " bajt" : " bajtů");
    }
    // File sizes count in powers of 1000, with one more decimal from
    // megabytes on and two from gigabytes, as file managers show them.
    static constexpr std::array<const char*, 5> jednotky{"kB", "MB", "GB", "TB", "PB"};
    double hodnota = double(bajty) / 1000.0;
    std::size_t jednotka = 0;
    while (hodnota >= 999.95 && jednotka + 1 < jednotky.size()) {
        hodnota /= 1000.0;
        ++jednotka;
    }
    const int mist = jednotka == 0 ? 0 : (jednotka == 1 ? 1 : 2);
    QString text = jazyk.toString(hodnota, 'f', mist);
    if (mist > 0) {
        const QString desetinna = jazyk.decimalPoint();
        while (text.endsWith('0')) {
            text.chop(1);
        }
        if (text.endsWith(desetinna)) {
            text.chop(desetinna.size());
        }
    }
    return text + " " + jednotky[jednotka];
}

QString cas(double sekundy) {
    if (!(sekundy >= 60.0)) {
        return lokalizuj("whisper.cas.mene.nez.minuta", "méně než minuta");
    }
    const qint64 minut = qint64(std::ceil(sekundy / 60.0));
    if (minut < 60) {
        return QString::number(minut) + " min";
    }
    const qint64 hodin = minut / 60;
    const qint64 zbytek = minut % 60;
    return QString::number(hodin) + " h" +
           (zbytek > 0 ? " " + QString::number(zbytek) + " min" : QString());
}

}  // namespace kvelo::FormatModelu
