#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace kvelo {

// What the library's player needs of an audio player: one recording at a
// time, started, paused and moved on request. The system's form wraps Qt's
// media player; tests use one that runs on the test clock. Main thread only;
// the callbacks arrive there too.
class PrehravacZvuku {
public:
    virtual ~PrehravacZvuku() = default;

    // Opens the file, paused at its start. The length follows through
    // priDelce once it is known.
    virtual void otevri(const QString& soubor) = 0;
    // Stops and closes the file.
    virtual void zavri() = 0;
    // Starts at once at the rate, without waiting for buffering.
    virtual void hraj(float rychlost) = 0;
    virtual void pozastav() = 0;
    virtual void nastavRychlost(float rychlost) = 0;
    // An exact move, seconds from the start.
    virtual void skoc(double sekundy) = 0;
    // The position in seconds.
    virtual double pozice() const = 0;

    // The recording played to its end and the player paused there; with the
    // position it ended at.
    std::function<void(double)> priKonci;
    // The recording's length in seconds, once known.
    std::function<void(double)> priDelce;
};

// Qt's media player with an audio output to the default device.
std::unique_ptr<PrehravacZvuku> systemovyPrehravacZvuku();

}  // namespace kvelo
