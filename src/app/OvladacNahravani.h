#pragma once

#include "detection/DetektorHovoru.h"
#include "recorder/Nahravac.h"
#include "store/Seance.h"

#include <QString>

#include <memory>
#include <optional>

namespace kvelo {

class CasovacHodin;
class DrzeniSpanku;
class HlidaniNahravky;
class OvladacNabidky;
class OvladacUpozorneni;
class SeznamZpracovani;
class ZkusebniNahravka;
class ZverejnenyStav;

// The lifecycle of a recording: it owns the recorder and takes a recording
// from its start (permissions, free space, the record and its folder, the
// recorder, the hold on sleep) through its 0.1 s tick to its end (handed to
// processing, dropped when shorter than 3 s, or thrown away), and keeps which
// recording belongs to a detected call. The tick steps the safeguards
// (HlidaniNahravky) and the silence warning (OvladacUpozorneni). Main thread.
class OvladacNahravani {
public:
    // Why a recording stopped before 3 s leaves nothing behind.
    static const QString zpravaKratka;
    // Why a recording ended when the sound server stopped, what of it stays
    // and what comes next.
    static const QString zpravaServerPrestal;

    // The recorder is made on `zvuk`; a stopped recording is queued through
    // `zpracovani`; a start closes the offer of `nabidky`.
    OvladacNahravani(ZverejnenyStav& stav, std::shared_ptr<ZvukovySystem> zvuk,
                     SeznamZpracovani& zpracovani, OvladacUpozorneni& upozorneni,
                     HlidaniNahravky& hlidani, ZkusebniNahravka& zkusebni, OvladacNabidky& nabidky);
    ~OvladacNahravani();

    Nahravac& nahravac() { return *nahravac_; }
    // The processing queue's owner the finished recordings go to.
    SeznamZpracovani& zpracovani() { return zpracovani_; }
    // The recorder on `zvuk`, without the system's sleep notices (tests).
    void nahrad(std::shared_ptr<ZvukovySystem> zvuk);

    // Starts a recording: of a detected call or by hand (`hovor` none), into
    // a forced project, with a notification titled `oznamit` once it runs,
    // or as the wizard's test recording. The outcome shows in `seance`,
    // `upozorneni` and `chybaStartu`.
    void zacni(const std::optional<ZjistenyHovor>& hovor = std::nullopt,
               const std::optional<QString>& projekt = std::nullopt,
               const std::optional<QString>& oznamit = std::nullopt, bool zkusebni = false);
    // Finishes the recording and hands it to processing; `zpracovatDo`
    // limits processing to that many seconds of recording time. Nothing
    // when not recording. Whether a recording was kept.
    bool zastavit(std::optional<double> zpracovatDo = std::nullopt);
    // What the popover's button and the offer's button and countdown do:
    // closes the offer and records the offered call, else the call the
    // detector sees now, else by hand.
    void nahrajTed();
    // The hot key and the library's toggle: stops a running recording, else
    // records the offered call, else by hand.
    void prepni();
    // Ends the recording and moves its folder to the Trash, unprocessed.
    void zahodit();
    // The recorder reported a finished file of the running or just-stopped
    // recording.
    void priSegmentu(const Segment& segment);
    // The recorder reported a problem. While recording with no sound server
    // answering, neither track's device can come back: the recording ends
    // with what it holds, and one notice says so in place of the tracks' own
    // (a missing output, a silent microphone). Else the problem is told.
    void priProblemu(const QString& text);
    // The periodic check found the sound server stopped: a running
    // recording ends as above.
    void priKonciServeru();

    // A recording that was stopped or is in the queue still waits for its
    // transcript.
    bool cekaNaPrepis() const;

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

    ZverejnenyStav& stav_;
    SeznamZpracovani& zpracovani_;
    OvladacUpozorneni& upozorneni_;
    HlidaniNahravky& hlidani_;
    ZkusebniNahravka& zkusebni_;
    OvladacNabidky& nabidky_;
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
    // The user was told once in this run that notifications are off.
    bool varovanoOznameni_ = false;
};

}  // namespace kvelo
