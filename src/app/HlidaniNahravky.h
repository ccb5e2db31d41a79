#pragma once

#include "recorder/DotazNahravani.h"
#include "recorder/DoznivaniSchuzky.h"
#include "recorder/MistoNaDisku.h"
#include "recorder/OknoZvuku.h"
#include "recorder/PojistkaZapomenute.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kvelo {

class DetektorHovoru;
class OvladacNabidky;
class OvladacNahravani;
class ZkusebniNahravka;
class ZverejnenyStav;
struct ZjistenyHovor;

// The safeguards of a running recording, stepped by its tick, and the
// questions they ask: the disk watch, the forgotten-recording guard ("Pořád
// nahráváš?") and the afterrun of a meeting whose application let go of the
// microphone ("Schůzka asi skončila"), with the answers to those questions.
// Main thread.
class HlidaniNahravky {
public:
    // `nahravani` stops the recording, `nabidky` holds the call detector
    // whose playback the afterrun and the guard read.
    HlidaniNahravky(ZverejnenyStav& stav, ZkusebniNahravka& zkusebni, OvladacNahravani& nahravani,
                    OvladacNabidky& nabidky);

    // A recording started; `varovanoOMistu`: a start warning has told about
    // the disk already, so the running check is due at once and does not
    // repeat the 1 GB warning.
    void novaNahravka(bool varovanoOMistu);
    // The recording ends: the afterrun and the question end with it.
    void konecNahravky();
    // One step of the tick, `cas` seconds into the recording.
    void krok(double cas);

    // The meeting's afterrun: the calls' reactions ask and read it.
    DoznivaniSchuzky& doznivani() { return doznivani_; }
    // The meeting of `hovor` seems over: record on, ask, and wait 5 min for
    // it to go on.
    void zacniDoznivani(const ZjistenyHovor& hovor);

    void zavriDotaz();
    // The answers to the question.
    void odpovedNahravatDal();
    void odpovedZastavit();

private:
    void krokPojistky(double cas);
    void krokDoznivani(double cas);
    void vyhodnotMisto(std::optional<std::int64_t> volno, const QString& id);
    void ukazDotaz(const DotazNahravani& dotaz);

    DetektorHovoru& detektor();

    ZverejnenyStav& stav_;
    ZkusebniNahravka& zkusebni_;
    OvladacNahravani& nahravani_;
    OvladacNabidky& nabidky_;
    HlidacMista hlidacMista_{false};
    PojistkaZapomenute pojistka_{0};
    DoznivaniSchuzky doznivani_;
    OknoZvuku oknoOstatni_;
};

}  // namespace kvelo
