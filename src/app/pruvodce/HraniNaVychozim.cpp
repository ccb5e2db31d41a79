/*
 * Hands the samples to the sound layer and passes on the playback only if it was both created and
 * started; otherwise the message carries the numeric status.
 */
#include "app/pruvodce/HraniNaVychozim.h"

namespace kvelo {

std::unique_ptr<ZvukoveOvladani::Prehravani> hrajNaVychozim(std::vector<float> vzorky,
                                                            double frekvence, QString& chyba) {
    ZvukoveOvladani::StartPrehravani start =
        ZvukoveOvladani::prehraj({}, frekvence, 2, std::move(vzorky), true);
    if (!start.vytvoreno || !start.spusteno) {
        chyba = QStringLiteral("zvukový server přehrávání odmítl (") + QString::number(start.stav) +
                QStringLiteral(")");
        return nullptr;
    }
    return std::move(start.prehravani);
}

}  // namespace kvelo
