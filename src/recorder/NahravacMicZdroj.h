#pragma once

#include "platform/zvuk/ZvukovySystem.h"
#include "recorder/BufferPcm.h"

#include <QString>

#include <atomic>
#include <memory>
#include <vector>

namespace kvelo {

// One running microphone source. A device source records one input through
// its own stream and watches that device; an engine source (the fallback)
// records whatever the default input is and follows it when it changes.
// Touched only on the microphone's control queue; its streams call back on
// the sound server's thread.
struct NahravacMicZdroj {
    // The id the track gave it.
    int id = 0;
    // The input device; 0 for an engine source when there was no default
    // input.
    quint32 zarizeni = 0;
    // The device's name; empty when it can't be read.
    QString nazev;
    // The format of the buffers handed to the track.
    FormatZvuku format;
    // The device channels taken (device sources); empty for engine sources.
    std::vector<int> kanaly;
    // Uptime when the source was created.
    double spusten = 0;
    // An engine source rather than a device source; fixed at creation.
    bool presEngine = false;

    // The device stream, until stopped.
    std::unique_ptr<ZaznamZvuku> ioProc;
    // The listeners on the device (gone, rate, channels), until stopped.
    std::unique_ptr<OdberZvuku> posluchaci;
    // The stream of an engine source, until stopped.
    std::unique_ptr<ZaznamZvuku> engine;
    // The engine's watch on the default input, until stopped.
    std::unique_ptr<OdberZvuku> pozorovatel;

    // Set by the capture callback the first time the delivered buffers did
    // not fit the expected layout.
    std::shared_ptr<std::atomic_bool> nesediNahlaseno = std::make_shared<std::atomic_bool>(false);
};

}  // namespace kvelo
