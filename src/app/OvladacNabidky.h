#pragma once

#include "core/RezimDetekce.h"
#include "detection/DetektorHovoru.h"

#include <QSet>
#include <QString>

#include <memory>

namespace kvelo {

class AppStav;
class CasovacHodin;

// What the application does when the detector reports a call starting or
// ending (record at once, offer it, leave it, record on into the same
// recording, fade out, stop, take up another call that still runs), the
// offer with its countdown and the answers of the offer panel, and the
// detection mode switched on or off. Main thread.
class OvladacNabidky {
public:
    explicit OvladacNabidky(AppStav& stav);
    ~OvladacNabidky();

    void hovorZacal(const ZjistenyHovor& hovor);
    void hovorSkoncil(const ZjistenyHovor& hovor);

    void spustOdpocet();
    void prijmout();
    void odmitnout();
    void vzdyNahravatTutoAplikaci();
    // Stops the countdown and leaves the offer open.
    void pozastavitOdpocet();
    void zavri();

    // The detection-mode setting has this value now.
    void priRezimu(RezimDetekce rezim);

private:
    // A call started while no recording runs: record it, offer it or leave it.
    void nabidni(const ZjistenyHovor& hovor);

    AppStav& stav_;
    // Applications whose offer the user declined, until their call ends.
    QSet<QString> odmitnuto_;
    // The offer's 1 s countdown.
    std::unique_ptr<CasovacHodin> odpocetTimer_;
};

}  // namespace kvelo
