/*
 * Turns a number of seconds into a short text.
 */
#include "models/FormatModelu.h"

#include "core/Lokalizace.h"

#include <cmath>

namespace kvelo::FormatModelu {

QString cas(double sekundy) {
    // Written as a negation so that NaN ends here, before the integer cast.
    if (!(sekundy >= 60.0)) {
        return lokalizuj("whisper.cas.mene.nez.minuta", "méně než minuta");
    }
    // 3541 s round up to 60 minutes, shown as "1 h".
    const qint64 minut = qint64(std::ceil(sekundy / 60.0));
    if (minut < 60) {
        return QString::number(minut) + "\u00A0min";
    }
    const qint64 hodin = minut / 60;
    const qint64 zbytek = minut % 60;
    return QString::number(hodin) + "\u00A0h" +
           (zbytek > 0 ? " " + QString::number(zbytek) + "\u00A0min" : QString());
}

}  // namespace kvelo::FormatModelu
