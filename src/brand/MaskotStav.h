#pragma once

// The value that chooses the mascot's pose. Plain data, so the models below
// the views can say what the mascot does without any drawing.
namespace kvelo::KveloZnacka {

struct KveloMaskotStav {
    enum class Druh { vita, klid, naslouchaJa, naslouchaOstatni, naslouchaObe, hotovo, upozornuje };
    Druh druh = Druh::klid;
    // Live levels of the user's and the others' sound, 0 to 1; read only
    // while listening to both.
    double urovenJa = 0;
    double urovenOstatni = 0;

    static KveloMaskotStav naslouchaObe(double ja, double ostatni) {
        return {Druh::naslouchaObe, ja, ostatni};
    }
    bool operator==(const KveloMaskotStav& jiny) const {
        return druh == jiny.druh &&
               (druh != Druh::naslouchaObe ||
                (urovenJa == jiny.urovenJa && urovenOstatni == jiny.urovenOstatni));
    }
};

}  // namespace kvelo::KveloZnacka
