#pragma once

#include <QString>

#include <optional>

namespace kvelo {

// A detected call as the rest of the application sees it.
struct ZjistenyHovor {
    QString bundleID;
    QString aplikace;
    qint32 pid = 0;
    QString popis;
    bool jisty = false;
    std::optional<QString> sluzba;
    std::optional<QString> nazevSchuzky;

    // The record's text for the log; never holds the meeting's name.
    QString doLogu() const;

    bool operator==(const ZjistenyHovor&) const = default;
};

}  // namespace kvelo
