#pragma once

#include "core/RezimDetekce.h"
#include "detection/DetektorHovoru.h"

#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace kvelo {

class CasovacHodin;
class HlidaniNahravky;
class Nastaveni;
class OvladacNahravani;
class ZkusebniNahravka;
class ZverejnenyStav;

// What the application does when the detector reports a call starting or
// ending (record at once, offer it, leave it, record on into the same
// recording, fade out, stop, take up another call that still runs), the
// offer with its countdown and the answers of the offer panel, and the
// detection mode switched on or off. It owns the call detector, which reads
// and pauses the offer through it. Main thread.
class OvladacNabidky final : public NabidkaHovoru {
public:
    OvladacNabidky(ZverejnenyStav& stav, Nastaveni& nastaveni, HlidaniNahravky& hlidani,
                   OvladacNahravani& nahravani, ZkusebniNahravka& zkusebni);
    ~OvladacNabidky() override;

    DetektorHovoru& detektor() { return *detektor_; }
    // For tests: `detektor` in place of the one on the user's sound server.
    void nahradDetektor(std::unique_ptr<DetektorHovoru> detektor);

    // The offer, as the detector reads it.
    std::optional<ZjistenyHovor> nabidka() const override;
    std::optional<int> zbyvaOdpocet() const override;

    void hovorZacal(const ZjistenyHovor& hovor);
    void hovorSkoncil(const ZjistenyHovor& hovor);

    void spustOdpocet();
    void prijmout();
    void odmitnout();
    void vzdyNahravatTutoAplikaci();
    // Stops the countdown and leaves the offer open.
    void pozastavitOdpocet() override;
    void zavri();

    // The detection-mode setting has this value now.
    void priRezimu(RezimDetekce rezim);

private:
    // A call started while no recording runs: record it, offer it or leave it.
    void nabidni(const ZjistenyHovor& hovor);

    ZverejnenyStav& stav_;
    Nastaveni& nastaveni_;
    HlidaniNahravky& hlidani_;
    OvladacNahravani& nahravani_;
    ZkusebniNahravka& zkusebni_;
    std::unique_ptr<DetektorHovoru> detektor_;
    // Applications whose offer the user declined, until their call ends.
    QSet<QString> odmitnuto_;
    // The offer's 1 s countdown.
    std::unique_ptr<CasovacHodin> odpocetTimer_;
};

}  // namespace kvelo
