#pragma once

#include "models/ChybaModelu.h"

#include <QString>

#include <optional>

namespace kvelo {

// Progress of a running download of one model.
struct PrubehStahovani {
    qint64 stazeno = 0;              // bytes on disk so far
    qint64 celkem = 0;               // bytes expected (the catalogue size)
    std::optional<double> rychlost;  // bytes per second; absent in another process

    // stazeno / celkem within 0…1; 0 when nothing is expected.
    double podil() const;
    // Seconds left; absent without a speed above 1 byte per second.
    std::optional<double> zbyva() const;

    bool operator==(const PrubehStahovani&) const = default;
};

// The share and time left of `stazeno` out of `celkem` at `rychlost`, as
// the progress and the summary both compute them.
double podilZ(qint64 stazeno, qint64 celkem);
std::optional<double> zbyvaZ(qint64 stazeno, qint64 celkem, std::optional<double> rychlost);

// The state of one model.
struct StavModelu {
    enum class Druh { nezjisteno, chybi, stahuje, pozastaveno, overuje, pripraven, chyba };

    Druh druh = Druh::nezjisteno;
    // stahuje: the progress; pozastaveno: stazeno and celkem; chyba: stazeno,
    // the size of the partial file kept.
    PrubehStahovani prubeh;
    QString cesta;                     // pripraven: the complete file
    std::optional<ChybaModelu> chyba;  // chyba

    static StavModelu nezjisteno() { return {}; }
    static StavModelu chybi() { return {Druh::chybi, {}, {}, {}}; }
    static StavModelu stahuje(PrubehStahovani prubeh) { return {Druh::stahuje, prubeh, {}, {}}; }
    static StavModelu pozastaveno(qint64 stazeno, qint64 celkem) {
        return {Druh::pozastaveno, {stazeno, celkem, {}}, {}, {}};
    }
    static StavModelu overuje() { return {Druh::overuje, {}, {}, {}}; }
    static StavModelu pripraven(const QString& cesta) { return {Druh::pripraven, {}, cesta, {}}; }
    static StavModelu chybou(const ChybaModelu& chyba, qint64 stazeno) {
        return {Druh::chyba, {stazeno, 0, {}}, {}, chyba};
    }

    bool operator==(const StavModelu&) const = default;
};

}  // namespace kvelo

namespace kvelo {

// The last sample of a download's size, from which the next report's speed
// is measured.
struct VzorekRychlosti {
    double cas = 0.0;  // Hodiny::monotonni() when it was taken
    qint64 bajty = 0;
};

// The smoothed speed after a report of `n` bytes at `ted`: a sample at least
// half a second after the last one moves the average (0.7 old, 0.3 new) and
// becomes the new sample; an earlier report changes nothing.
std::optional<double> dalsiRychlost(std::optional<double> rychlost, VzorekRychlosti& vzorek,
                                    qint64 n, double ted);

}  // namespace kvelo
