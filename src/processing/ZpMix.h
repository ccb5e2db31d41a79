#pragma once

#include "processing/ZpSpust.h"
#include "store/Seance.h"
#include "store/Stopa.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The final audio's mix and encodes: one level-matched mono AAC "mix.m4a"
// for playback, and uncompressed segments turned into m4a.
namespace kvelo {

// One input of the mix.
struct ZpVstupMixu {
    QString cesta;
    double offset = 0;  // start in the mix, s
    double ziskDb = 0;  // 0 = unchanged
    // The track it belongs to (a cleaned microphone track is mic); only the
    // timeline and the level matching read it.
    Stopa stopa = Stopa::mic;
    bool operator==(const ZpVstupMixu&) const = default;
};

// A microphone track cleaned of echo for the mix, standing in for the raw
// microphone segments it was made from.
struct ZpCistyMic {
    QString cesta;
    double offset = 0;   // start on the recording's timeline, s
    QStringList zdroje;  // segment file names it replaces
    bool operator==(const ZpCistyMic&) const = default;
};

// The user's speech level as the run measured it: measured (with a level,
// or without one when no speech was found), or not measured in this run.
struct ZpUrovenJa {
    enum class Druh { nezmerena, zmerena };
    Druh druh = Druh::nezmerena;
    std::optional<double> db;  // only when measured

    static ZpUrovenJa zmerena(std::optional<double> db) { return {Druh::zmerena, db}; }
    static ZpUrovenJa nezmerena() { return {}; }
    bool operator==(const ZpUrovenJa&) const = default;
};

// Lays each track's inputs on its own timeline, tracks in the order they
// first appear, so that inputs of one track never overlap in the mix; a
// track whose durations cannot all be read keeps its offsets.
QList<ZpVstupMixu> zpVstupyMixu(const QList<ZpVstupMixu>& vstupy,
                                const std::function<std::optional<double>(const QString&)>& delka);

// Brings the microphone ("Já") and the other side ("Ostatní") to the common
// speech level by setting the gains of their inputs, when both tracks take
// part. The log text ("hlasitost stop: …"), or nothing when they do not.
std::optional<QString> zpZiskyMixu(QList<ZpVstupMixu>& vstupy, const ZpUrovenJa& urovenJa);

// The ffmpeg arguments of the mix.
QStringList zpArgumentyMixu(const QList<ZpVstupMixu>& vstupy, const QString& vystup);

// Writes the mix: with ffmpeg when it is there (3600 s limit), else with the
// audio toolkit. Both write mono AAC at 48 kHz with the index in front.
ZpVystup zpMixuj(const QList<ZpVstupMixu>& vstupy, const QString& vystup);

// Converts one file to mono AAC m4a, the same two ways.
ZpVystup zpPrevedNaM4a(const QString& zdroj, const QString& cil);

}  // namespace kvelo
