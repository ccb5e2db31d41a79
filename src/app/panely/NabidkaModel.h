#pragma once

namespace kvelo {

class AppStav;
class Nastaveni;

// What the call-offer panel shows and answers, without a widget: the state
// object's offer and countdown with its operations, and the answers that
// reach past it (offers of an application postponed for an hour or turned
// off for good). Main thread.
class NabidkaModel {
public:
    explicit NabidkaModel(AppStav& stav);

    AppStav& stav() const { return stav_; }

    // The countdown's full length: the setting, at least 3 seconds.
    int delkaOdpoctu() const;

    // Offers of the offered call's application wait an hour; the offer is
    // declined.
    void hodinuNenabizet();
    // The offered call's application is never offered again; the offer is
    // declined.
    void nikdyNenabizet();

private:
    AppStav& stav_;
    Nastaveni& nastaveni_;
};

}  // namespace kvelo
