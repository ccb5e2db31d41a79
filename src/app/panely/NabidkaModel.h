#pragma once

namespace kvelo {

class Nastaveni;
class OvladacNabidky;
class ZverejnenyStav;

// What the call-offer panel shows and answers, without a widget: the
// published offer and countdown, read-only, and the panel's answers, which
// go to the offer's controller, some after a setting of their own (offers of
// an application postponed for an hour or turned off for good). Main thread.
class NabidkaModel {
public:
    NabidkaModel(const ZverejnenyStav& stav, Nastaveni& nastaveni, OvladacNabidky& nabidky);

    const ZverejnenyStav& stav() const { return stav_; }
    // The settings, which choose the participants' sentence's language.
    const Nastaveni& nastaveni() const { return nastaveni_; }

    // The offered call is recorded.
    void prijmout();
    // The offer is declined.
    void odmitnout();
    // The offered call's application is always recorded from now on.
    void vzdyNahravatTutoAplikaci();
    // The countdown stops; the offer stays open.
    void pozastavitOdpocet();

    // The countdown's full length: the setting, at least 3 seconds.
    int delkaOdpoctu() const;

    // Offers of the offered call's application wait an hour; the offer is
    // declined.
    void hodinuNenabizet();
    // The offered call's application is never offered again; the offer is
    // declined.
    void nikdyNenabizet();

private:
    const ZverejnenyStav& stav_;
    OvladacNabidky& nabidky_;
    Nastaveni& nastaveni_;
};

}  // namespace kvelo
