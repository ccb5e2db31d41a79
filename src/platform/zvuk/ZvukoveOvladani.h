#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// What the audio device test tools do to the sound server beyond capture:
// change its default devices and play a fixed sound on one output. Each call
// opens a connection of its own (PULSE_SERVER, else the user's server), so a
// short-lived tool needs nothing else of the sound system for them.
namespace kvelo::ZvukoveOvladani {

// Makes the output (`vystup`) or input with that server name the default.
// False when the server refused or could not be asked.
bool nastavVychozi(const QString& uid, bool vystup);

// One sound playing on one output until destroyed.
class Prehravani {
public:
    virtual ~Prehravani() = default;
};

// The result of starting playback: the playback, or why not. `vytvoreno`
// says whether the stream was made (else `stav` is the server's error of
// making it) and `spusteno` whether it then started on the device.
struct StartPrehravani {
    std::unique_ptr<Prehravani> prehravani;
    bool vytvoreno = false;
    bool spusteno = false;
    std::int32_t stav = 0;
};

// Plays the mono samples on every channel of the output `uid`, once, then
// silence, at `frekvence` with `kanaly` channels. The stream is tied to that
// output: when the default output changes, it stays where it is. With
// `sVychozim` it plays on the default output instead, as a call application
// does, and the server moves it along whenever the default output changes.
StartPrehravani prehraj(const QString& uid, double frekvence, int kanaly,
                        std::vector<float> vzorky, bool sVychozim = false);

}  // namespace kvelo::ZvukoveOvladani
