#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kvelo {

// The receipt of a processed recording: what processing found and where the
// transcript went. Processing fills it in; it lives here because it travels
// inside the recording's meta.json, whose reader and writer are the store's,
// and the store sits below processing.
struct Uctenka {
    double delka = 0;                      // seconds processed
    std::optional<double> zvukJa;          // voice level of the own track
    std::optional<double> zvukOstatni;     // voice level of the other side
    std::optional<double> tichoOstatniOd;  // start of the other side's silence, s
    std::optional<double> tichoOstatniDo;  // its end, s
    qint64 slov = 0;                       // number of words
    std::optional<double> nezpracovano;    // seconds left unprocessed
    QString projekt;
    bool osobni = false;  // an in-person meeting
    QStringList problemy;

    bool operator==(const Uctenka&) const = default;
};

}  // namespace kvelo
