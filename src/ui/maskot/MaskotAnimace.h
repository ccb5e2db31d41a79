#pragma once

#include "brand/Maskot.h"

#include <QEasingCurve>

#include <array>

// The mascot's motion, apart from the widget so it can be stepped by hand:
// a damped spring over the pose's 21 numbers and timed transitions of one
// number along an easing curve.
namespace kvelo {

struct Pruzina {
    double hmotnost = 1;
    double tuhost = 120;
    double tlumeni = 16;

    // A spring given by the time of one undamped swing and the fraction of
    // critical damping, for a mass of 1.
    static Pruzina zOdezvy(double odezva, double pomerTlumeni);
};

class PruzinaPozy {
public:
    explicit PruzinaPozy(const KveloZnacka::MaskotPoza& poza = {});

    // A new target; the current position and speed carry on from where they are.
    void cil(const KveloZnacka::MaskotPoza& cil, const Pruzina& pruzina);
    // Straight to a pose, at rest.
    void skoc(const KveloZnacka::MaskotPoza& poza);
    void krok(double sekundy);
    const KveloZnacka::MaskotPoza& poza() const { return poza_; }
    const KveloZnacka::MaskotPoza& cil() const { return cil_; }
    bool vKlidu() const;

private:
    KveloZnacka::MaskotPoza poza_, cil_;
    KveloZnacka::MaskotPoza::Slozky rychlost_{};
    Pruzina pruzina_;
};

// One number moving from one value to another over a time along a curve.
class Prechod {
public:
    enum class Krivka { easeOut, easeIn, easeInOut };

    explicit Prechod(double hodnota = 0);
    // Starts at `ted` from the value the transition has at that moment.
    void spust(double ted, double cil, double trvani, Krivka krivka);
    void nastav(double hodnota);
    double hodnota(double ted) const;
    double cil() const { return do_; }
    bool bezi(double ted) const { return ted < zacatek_ + trvani_; }

private:
    double od_, do_, zacatek_ = 0, trvani_ = 0;
    QEasingCurve krivka_;
};

}  // namespace kvelo
