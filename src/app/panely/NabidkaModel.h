#pragma once

namespace kvelo {

class Nastaveni;
class OvladacNabidky;
class ZverejnenyStav;

// What the call-offer panel shows and answers, without a widget: the
// published offer and countdown, the controller that answers it, and the
// answers that reach past it (offers of an application postponed for an hour
// or turned off for good). Main thread.
class NabidkaModel {
public:
    NabidkaModel(ZverejnenyStav& stav, OvladacNabidky& nabidky);

    ZverejnenyStav& stav() const { return stav_; }
    // Records, declines, always records the application, pauses the
    // countdown.
    OvladacNabidky& nabidky() const { return nabidky_; }

    // The countdown's full length: the setting, at least 3 seconds.
    int delkaOdpoctu() const;

    // Offers of the offered call's application wait an hour; the offer is
    // declined.
    void hodinuNenabizet();
    // The offered call's application is never offered again; the offer is
    // declined.
    void nikdyNenabizet();

private:
    ZverejnenyStav& stav_;
    OvladacNabidky& nabidky_;
    Nastaveni& nastaveni_;
};

}  // namespace kvelo
