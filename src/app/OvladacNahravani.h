#pragma once

#include "detection/DetektorHovoru.h"
#include "recorder/Nahravac.h"
#include "store/Seance.h"

#include <QString>

#include <memory>
#include <optional>

namespace kvelo {

class AppStav;
class CasovacHodin;
class DrzeniSpanku;

// The lifecycle of a recording: it owns the recorder and takes a recording
// from its start (permissions, free space, the record and its folder, the
// recorder, the hold on sleep) through its 0.1 s tick to its end (handed to
// processing, dropped when shorter than 3 s, or thrown away), and keeps which
// recording belongs to a detected call. The tick steps the safeguards
// (HlidaniNahravky) and the silence warning (OvladacUpozorneni). Main thread.
class OvladacNahravani {
public:
    OvladacNahravani(AppStav& stav, std::shared_ptr<ZvukovySystem> zvuk);
    ~OvladacNahravani();

    Nahravac& nahravac() { return *nahravac_; }
    // The recorder on `zvuk`, without the system's sleep notices (tests).
    void nahrad(std::shared_ptr<ZvukovySystem> zvuk);

    // AppStav::zacniNahravat().
    void zacni(const std::optional<ZjistenyHovor>& hovor, const std::optional<QString>& projekt,
               const std::optional<QString>& oznamit, bool zkusebni);
    // AppStav::zastavit().
    void zastavit(std::optional<double> zpracovatDo);
    // Stops a running recording, else records the offered call (or by hand).
    void prepni();
    // AppStav::zahodit().
    void zahodit();
    // The recorder reported a finished file of the running or just-stopped
    // recording.
    void priSegmentu(const Segment& segment);

    // A stopped recording not yet in the processing queue.
    bool dobiha() const { return dobiha_.has_value(); }

    // The recording that belongs to a detected call and ends with it.
    const std::optional<QString>& seanceZDetekce() const { return seanceZDetekce_; }
    void nastavSeanciZDetekce(const std::optional<QString>& id) { seanceZDetekce_ = id; }
    // The user records on after the meeting ended: the running recording no
    // longer ends with its call, until that call starts again (znovuPripoj).
    void odpojOdDetekce();
    // A call started while `s` runs: a recording the user kept after its
    // meeting ended belongs to the meeting again when that meeting resumes.
    void znovuPripoj(const Seance& s, const ZjistenyHovor& hovor);

private:
    // The start once the microphone answered.
    void zacniSPovolenim(bool povoleno, const std::optional<ZjistenyHovor>& hovor,
                         const std::optional<QString>& projekt,
                         const std::optional<QString>& oznamit, bool zkusebni,
                         std::optional<int> pokus);
    std::optional<Seance> ukonci();
    void tik();
    // Seconds from the start of the recording to `ted`.
    double casNahravky() const;

    AppStav& stav_;
    std::shared_ptr<ZvukovySystem> zvuk_;
    std::unique_ptr<Nahravac> nahravac_;
    // The recording's 0.1 s tick.
    std::unique_ptr<CasovacHodin> tikTimer_;
    // Keeps the computer awake while recording; releasing it ends that.
    std::unique_ptr<DrzeniSpanku> aktivitaSpanku_;
    std::optional<QString> seanceZDetekce_;
    // A recording the user continues after its meeting ended.
    std::optional<QString> odpojenaOdDetekce_;
    // A just-stopped recording whose last segments may still be reported.
    std::optional<Seance> dobiha_;
    // The start of the recording in milliseconds since the epoch, for the
    // tick.
    qint64 zacatekMs_ = 0;
};

}  // namespace kvelo
