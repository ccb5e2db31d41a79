#pragma once

#include "core/RezimDetekce.h"

#include <QString>

#include <optional>

// The wizard's small value types: states of the sound check, of a step in
// the side panel and of the transcription model, the two speakers and the
// user's choices.
namespace kvelo {

// The computer-sound check of the third step.
enum class PruvodceKontrolaTicha { neprobehla, probiha, zvukDorazil, ticho };

// How the side panel marks a step.
enum class PruvodceStavKroku { aktualni, hotovo, preskoceno, ceka };

// The two speakers of the test recording and the two level tracks: the user
// at the microphone and the others in the computer's sound.
enum class PruvodceMluvci { ja, ostatni };

// The transcription model as the wizard shows it.
struct PruvodceStavModelu {
    enum class Druh {
        stahuje,   // downloading or verifying
        ceka,      // not downloading yet: being determined, missing or paused
        chyba,     // failed; `chyba` is the one-line title to show
        pripraven  // ready
    };
    Druh druh = Druh::pripraven;
    qint64 stazeno = 0;  // bytes, for stahuje and ceka
    qint64 celkem = 0;
    QString chyba;

    static PruvodceStavModelu stahuje(qint64 stazeno, qint64 celkem) {
        return {Druh::stahuje, stazeno, celkem, {}};
    }
    static PruvodceStavModelu ceka(qint64 stazeno, qint64 celkem) {
        return {Druh::ceka, stazeno, celkem, {}};
    }
    static PruvodceStavModelu selhal(const QString& titulek) {
        return {Druh::chyba, 0, 0, titulek};
    }
    static PruvodceStavModelu hotov() { return {}; }

    bool pripraven() const { return druh == Druh::pripraven; }
    // The downloaded share 0 to 1 while downloading or waiting with a known
    // total; none otherwise.
    std::optional<double> podil() const;

    bool operator==(const PruvodceStavModelu&) const = default;
};

// The user's choices in the wizard, saved on every change.
struct VolbyPruvodce {
    // The application's own detection-mode setting, picked in the rules step.
    RezimDetekce rezim = RezimDetekce::zeptat;
    // Informing the others is the user's responsibility; the rules step
    // cannot be left forward without it.
    bool odpovednostPotvrzena = false;
    // The consent to cloud naming; none until the user picks.
    std::optional<bool> pojmenovaniVCloudu;
    // Applied when the wizard finishes.
    bool spoustetPoPrihlaseni = true;
    // The crash-report option is switched off: never stored, never read.
    bool hlaseniOPadech = false;

    bool operator==(const VolbyPruvodce&) const = default;
};

}  // namespace kvelo
