#pragma once

#include "recorder/PojistkaZapomenute.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace kvelo {

// A question shown while recording, answered with keep recording or stop.
struct DotazNahravani {
    enum class Druh {
        poradNahravas,    // is the user still recording
        schuzkaSkoncila,  // the meeting has ended, as far as detection can tell
    };

    Druh druh = Druh::poradNahravas;
    QString titulek;
    QString text;
    // When the recording stops without an answer; absent when it does not
    // stop on its own.
    std::optional<QDateTime> vyprsi;

    bool operator==(const DotazNahravani&) const = default;

    static DotazNahravani poradNahravas(PojistkaZapomenute::Duvod duvod, const QDateTime& ted);
    static DotazNahravani schuzkaSkoncila(const std::optional<QString>& aplikace, bool hraje,
                                          const QDateTime& ted,
                                          std::optional<QDateTime> vyprsi = std::nullopt);
};

}  // namespace kvelo
