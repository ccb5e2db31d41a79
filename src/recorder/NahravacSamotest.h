#pragma once

#include "core/Samotest.h"
#include "recorder/BufferPcm.h"
#include "recorder/NahravacCas.h"
#include "recorder/NahravacStopa.h"
#include "store/Seance.h"

#include <QDateTime>
#include <QDir>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The pieces of the recorder's self-test (Nahravac::samotest): one run's
// shared state and its sections, in the order the suite runs them.
namespace kvelo::NahravacSamotest {

// The synthetic formats of the suite: 32-bit float PCM throughout.
struct Formaty {
    FormatZvuku mono48{48000, 1, DruhVzorku::float32, false};
    FormatZvuku mono16{16000, 1, DruhVzorku::float32, false};
    FormatZvuku mono24{24000, 1, DruhVzorku::float32, false};
    FormatZvuku stereo44prokl{44100, 2, DruhVzorku::float32, true};
    FormatZvuku stereo48{48000, 2, DruhVzorku::float32, false};
    FormatZvuku stereo48prokl{48000, 2, DruhVzorku::float32, true};
    FormatZvuku ctyrkanal48{48000, 4, DruhVzorku::float32, false};
};

// One run of the suite: its failures, its folder, the running phase of its
// 440 Hz tone, and what the handover section leaves for the writer's.
struct Beh {
    Kontroly k;
    QDir slozka;
    Formaty f;
    double faze = 0;
    // Section 7's folder, host-time base and uptime.
    QDir predani;
    HostCas zakladPredani = 0;
    double uptime = 0;

    // A 440 Hz sine continuing the running phase.
    BufferPcm sinus(const FormatZvuku& format, std::int64_t snimku, float amplituda = 0.5F);
    // A tenth of a second: the sine at 0.5, or zeros.
    BufferPcm buf(const FormatZvuku& format, bool nuly = false);
};

// The host time `sekund` before now, by signed arithmetic: on a machine that
// booted less than that ago the value wraps, and every difference the
// recorder takes of host times still comes out right.
HostCas hostPred(double sekund);
// `zaklad` + `sekund`, through the recorder's one conversion to host ticks.
HostCas hostPo(HostCas zaklad, double sekund);
// The wall-clock time `sekund` before now.
QDateTime tedMinus(double sekund);

// A track whose new segments go into `segmenty` and whose handovers go into
// `predani` (either may be absent).
std::shared_ptr<NahravacStopa> stopa(Stopa druh, const QDir& slozka, const QDateTime& zacatek,
                                     std::shared_ptr<std::vector<Segment>> segmenty,
                                     std::shared_ptr<std::vector<NahravacPredani>> predani = {},
                                     std::function<void()> zmena = {});
QStringList nazvy(const std::vector<Segment>& segmenty);
// Frames of a segment file; -1 when it can't be opened.
std::int64_t snimkuSouboru(const QString& cesta);

// Sections 1 to 5: level meter and segment files. False when the first
// segment could not be started, which ends the suite.
void uroven(Beh& b);
bool stopaMikrofonu(Beh& b);
void ctyrkanalovaStopa(Beh& b);
void nuloveBuffery(Beh& b);
// Reads back the segment files that sections 2 to 4 leave in `slozka`.
void souboryZpet(Kontroly& k, const QDir& slozka);

// Sections 7, 8, 12, 13 and 14: handover between sources.
void predaniZdroju(Beh& b);
void frontaADobihani(Beh& b);
void zdrzenaFronta(Beh& b);
void dlouheTicho(Beh& b);
void spousteneZdroje(Beh& b);
// Closing a track whose write queue is held up: within the drain limit it
// waits for the queue, past it it drops the rest and says so.
void zavreniSPlnouFrontou(Beh& b);

// Sections 6, 9, 10, 11 and 15 to 19: buffer conversion, the writer and the
// watchdog rules.
void bufferyTapu(Beh& b);
void zapisSeStropem(Beh& b);
void vyrezy(Beh& b);
void bufferyMikrofonu(Beh& b);
void nulyMikrofonu(Beh& b);
void hlidaniSpanku(Beh& b);
void logovaniSelhani(Beh& b);
void necinnyNahravac(Beh& b);

}  // namespace kvelo::NahravacSamotest
