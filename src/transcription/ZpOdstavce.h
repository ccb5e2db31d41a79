#pragma once

#include "store/Odstavec.h"
#include "store/Stopa.h"
#include "transcription/ZpUsek.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kvelo {

// The speaker of a track: "Já", "Ostatní" or "Mluvčí".
QString zpMluvci(Stopa stopa);

// Joins the segments of all tracks into paragraphs, one speaker each: a
// speaker's paragraph runs on across short pauses up to about 700 characters,
// and an unfinished sentence across pauses of up to 8 s up to 1200.
std::vector<Odstavec> zpSlozOdstavce(const std::vector<ZpUsek>& useky);

// The distinct non-empty speakers in order of first appearance.
QStringList zpPoradiMluvcich(const std::vector<Odstavec>& odstavce);

struct ZpOdstavceSMluvcimi {
    std::vector<Odstavec> odstavce;
    QStringList mluvci;

    friend bool operator==(const ZpOdstavceSMluvcimi&, const ZpOdstavceSMluvcimi&) = default;
};

// When a recording is transcribed again, gives back the name the user had
// given to a speaker: only when exactly one earlier name is gone and exactly
// one new name appeared, the new one is replaced by the earlier one.
ZpOdstavceSMluvcimi zpPrevezmiJmenaMluvcich(std::vector<Odstavec> odstavce, QStringList mluvci,
                                            const QStringList& puvodni);

}  // namespace kvelo
