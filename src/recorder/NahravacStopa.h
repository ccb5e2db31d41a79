#pragma once

#include "core/Mutex.h"
#include "recorder/BufferPcm.h"
#include "recorder/FrontaZapisu.h"
#include "recorder/NahravacCas.h"
#include "recorder/NahravacUroven.h"
#include "recorder/NahravacZapis.h"
#include "recorder/ShodaVzorku.h"
#include "store/Seance.h"
#include "store/Stopa.h"

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace kvelo {

// The report of one completed handover between two sources of a track.
struct NahravacPredani {
    Stopa stopa = Stopa::mic;
    std::optional<QString> stary;  // the old source's last segment; absent when it wrote nothing
    QString novy;                  // the segment that took over
    double chybiMs = 0;            // what the old source failed to write up to the handover
    std::optional<double> rozdilHodinMs;  // the new segment's distance from the clock
    // The cut was found by the samples both sources recorded, not only by
    // their timestamps.
    bool podleVzorku = false;

    bool operator==(const NahravacPredani&) const = default;
};

enum class NahravacStavZdroje {
    cekajici,  // pending or prepared
    aktivni,   // writes now
    dobiha,    // runs out up to its handover point
    konec,     // ended, or never registered
};

// Pending or active: a source that still takes part in the track.
inline bool zdrojBezi(NahravacStavZdroje stav) {
    return stav == NahravacStavZdroje::cekajici || stav == NahravacStavZdroje::aktivni;
}

// One capture source as its track sees it. Guarded by the track's lock.
struct NahravacZdroj {
    int id = 0;
    double vznik = 0;  // uptime when created; reset when confirmed
    std::unique_ptr<NahravacZapis> zapis;
    double segOffset = 0;
    double posledniBuffer = -1;
    double posledniZvuk = -1;
    double posledniNeuspech = -100;
    bool chybaZapisuNahlasena = false;
    std::int64_t nezapsano = 0;
    // While running out: the handover point, the time up to which it still
    // writes what it heard.
    HostCas bodPredani = 0;
    double dobihaOd = 0;
    QString predanoDo;
    std::optional<double> rozdilHodin;
    // Frames of this source still to be dropped after its handover: the
    // old source wrote them already. Counted in frames, not by time: the
    // dating of a new stream's later deliveries may still be corrected by
    // tens of milliseconds, and a cut by time would move with it.
    std::int64_t vynechatSnimku = 0;
    // What this source wrote last, for a new source's first frames to be
    // found in.
    ShodaVzorku::Historie historie;
    // A new source's buffers held back until its first frames turn up in
    // what the old source writes.
    struct Drzeny {
        BufferPcm buffer;
        std::optional<HostCas> host;
    };
    std::vector<Drzeny> drzene;
};

// One track of a recording (microphone or computer sound). It takes buffers
// from any of its capture sources, lets exactly one write at a time, writes
// them into numbered segment files ("mic-001.caf", …) and hands over from an
// old source to a new one without a gap or an overlap: the new source takes
// over at a handover point and the old one may still write up to it.
//
// One time reference holds for every position: content time, the host time
// at which a source heard a frame by its own timestamps. The handover point
// is a content time; the old source writes what it heard before it and the
// new one what it heard from it on, so nothing is written twice or left
// out. A segment that continues another is placed at the old segment's
// offset plus the content time from the old segment's start to the handover
// point, which is where the clock puts it too. The frames of a file may run
// up to 0.1 s apart from its content time (the writer closes up small gaps
// and keeps overlapping deliveries); that difference stays inside the file
// and never moves a cut or the next segment.
//
// A source that registers replaces the waiting one only behind the buffers
// already queued: what the waiting source delivered before is received, and
// may still make it take over, before the replacement takes effect.
//
// Made with create(); capture threads call zarad(), which only hands the
// samples to the write queue's ring, without allocating or taking a lock;
// the rest of reception runs in order on the track's write queue. The
// recorder's control queues call the source and query members.
class NahravacStopa : public std::enable_shared_from_this<NahravacStopa> {
public:
    static constexpr double maxDorovnani = 30.0;
    static constexpr double limitMlceni = 0.3;
    // A slow disk may hold the queue for a while at a stop; what the user
    // said before the stop is worth waiting for.
    static constexpr double limitDopsani = 30.0;
    static constexpr double limitDobihani = 0.6;
    // How long a new source's first frames are looked for in what the old
    // one writes before its timestamps decide the handover alone; the old
    // source may deliver this much later than the new one.
    static constexpr double limitDrzeni = 0.35;
    // How far the old source's timestamps may err and still be taken to
    // lag behind the new source's first frames.
    static constexpr double nejistotaCasu = 0.15;
    // The shortest digital silence at the end of an old source that a new
    // source's sound replaces at a handover; shorter runs of zeros occur in
    // any sound.
    static constexpr double minTichoPredani = 0.005;

    struct Zpetna {
        // Told of every new segment file. May run under the track's lock:
        // hand the work to another queue and never call back into the track.
        std::function<void(const Segment&)> ohlas;
        // A problem the user should see, one sentence; runs unlocked.
        std::function<void(const QString&)> chyba;
        // The set or state of the sources changed; runs unlocked.
        std::function<void()> zmena;
        // A completed handover; runs unlocked.
        std::function<void(const NahravacPredani&)> predani;
    };

    static std::shared_ptr<NahravacStopa> create(Stopa stopa, QString slozka, QDateTime zacatek,
                                                 Zpetna zpetna);
    ~NahravacStopa();

    NahravacStopa(const NahravacStopa&) = delete;
    NahravacStopa& operator=(const NahravacStopa&) = delete;

    Stopa stopa() const { return stopa_; }
    NahravacUroven& uroven() { return uroven_; }

    // Registers a new source and returns its id (also when the track is
    // closed, without registering it). nahradit: it becomes the pending
    // source; otherwise a prepared one that waits for confirmation.
    int novyZdroj(bool nahradit = true);
    void potvrdZdroj(int id);
    NahravacStavZdroje stav(int id) const;
    void ukonciZdroj(int id);

    // Called on a capture thread, one at a time per track (a sound server
    // connection delivers all its streams on one thread): notes the uptime
    // and hands `snimku` frames in `format` over to the write queue, which
    // receives them in order. `napln(od, pocet, cil)` writes frames od …
    // od + pocet - 1 at `cil`, the format's blocks one after another; a
    // delivery larger than the ring's largest fragment goes over in parts.
    // Neither allocates nor locks; what finds no room in the ring is dropped
    // and logged.
    template <class Napln>
    void zarad(const FormatZvuku& format, std::int64_t snimku, std::optional<HostCas> hostTime,
               int zdroj, Napln&& napln);
    // The same for samples already in blocks of the format, or in a buffer.
    void zarad(std::span<const BlokZvuku> bloky, const FormatZvuku& format, std::int64_t snimku,
               std::optional<HostCas> hostTime, int zdroj);
    void zarad(const BufferPcm& buffer, std::optional<HostCas> hostTime, int zdroj);
    // The whole reception of one buffer; runs on the write queue (or on the
    // caller's thread for a path that delivers on its own thread).
    void prijmi(const BufferPcm& buffer, std::optional<HostCas> hostTime, int zdroj,
                double ted = nahravacUptime());
    // The same for the active source, made when there is none.
    void prijmi(const BufferPcm& buffer, std::optional<HostCas> hostTime);

    // Ends every source that has been running out for at least `limit` s.
    void vyprsDobihani(double limit = limitDobihani, double ted = nahravacUptime());
    // The same, queued after the buffers already queued.
    void vyprsDobihaniPoZapisu(double limit = limitDobihani);
    // No active source, or it has been without buffers for `limit` s.
    bool aktivniMlci(double limit = limitMlceni, double ted = nahravacUptime()) const;
    // Returns once everything queued before the call has run. Never call it
    // on the write queue.
    void dopis();
    // Starts a new segment by the clock for the active source (made when
    // there is none).
    void zahajSegment(const FormatZvuku& format, HostCas host = NahravacCas::ted());

    // Waits up to `limit` s for the queued buffers, then closes every writer;
    // later buffers are ignored, and how much audio they held is told to
    // `chyba`.
    void zavri(double limit = limitDopsani);

    // Seconds since the active source's last buffer (since its creation when
    // it delivered none); absent without an active source.
    std::optional<double> aktivniBezDat(double ted = nahravacUptime()) const;
    // Of the pending source, else the active one.
    double bezDat(double ted = nahravacUptime()) const;
    double bezZvuku(double ted = nahravacUptime()) const;
    bool slysiZvuk(double limit = 2.5, double ted = nahravacUptime()) const;
    bool dorucila() const;
    // Of the active source's writer.
    std::optional<FormatZvuku> aktualniFormat() const;
    std::optional<QString> aktualniSoubor() const;

    // The write queue, for code that must tell whether it runs on it.
    const FrontaZapisu& zapisFronta() const { return *fronta_; }

    // The write queue's ring holds this much audio of a 48 kHz stereo
    // source: a write thread held up by the disk that long (a sleeping disk
    // spinning up, writeback throttling under a copy of large files) loses
    // nothing. Two sources share it only around a handover, for well under
    // a second.
    static constexpr double sekundFronty = 10;
    // Deliveries come every 0.1 s per source, two sources at a handover;
    // a source that delivers every 10 ms still has the ring's length.
    static constexpr std::size_t fragmentuFronty = 1024;

private:
    using Zdroj = std::shared_ptr<NahravacZdroj>;

    struct Navaz {
        double pozice;
        double delkaRetezu;
        bool spalo;
    };

    // What a step under the lock leaves for after unlocking.
    struct PoOdemceni {
        std::vector<NahravacPredani> predani;
        bool zmena = false;
        // Problems for the user, told once the lock is let go.
        std::vector<QString> chyby;
    };

    NahravacStopa(Stopa stopa, QString slozka, QDateTime zacatek, Zpetna zpetna);

    // zFronty: the buffer was queued by zarad(), so a source replaced after
    // it was queued still takes it.
    void prijmiZdroje(const BufferPcm& buffer, std::optional<HostCas> hostTime, int zdroj,
                      double ted, bool zFronty);
    // Drops a replaced waiting source once the buffers it had queued before
    // it was replaced have been received.
    void dokonciNahrazeni(int id);
    void dokonciNahrazeniBezZamku(int id) KVELO_REQUIRES(zamek_);

    Zdroj novyZdrojBezZamku(double ted) KVELO_REQUIRES(zamek_);
    void nahradCekajici(const Zdroj& novy, PoOdemceni& po) KVELO_REQUIRES(zamek_);
    Zdroj aktivniNeboNovy(double ted) KVELO_REQUIRES(zamek_);
    void zapisAktivni(NahravacZdroj& a, const BufferPcm& buffer, std::optional<HostCas> host,
                      double ted, PoOdemceni& po) KVELO_REQUIRES(zamek_);
    void zkusPredat(Zdroj n, const BufferPcm& buffer, std::optional<HostCas> host, double ted,
                    PoOdemceni& po) KVELO_REQUIRES(zamek_);
    void predej(Zdroj n, const Zdroj& a, std::span<const NahravacZdroj::Drzeny> dalsi,
                const BufferPcm& buffer, std::optional<HostCas> host, double ted, float rms,
                double staryMlci, PoOdemceni& po) KVELO_REQUIRES(zamek_);
    bool drzet(NahravacZdroj& n, const NahravacZdroj& a, const BufferPcm& buffer,
               std::optional<HostCas> host, double staryMlci) KVELO_REQUIRES(zamek_);
    std::optional<std::int64_t> shoda(const NahravacZdroj& a, const BufferPcm& buffer,
                                      bool& vice) const KVELO_REQUIRES(zamek_);
    void dobiha(Zdroj x, const BufferPcm& buffer, std::optional<HostCas> host, double ted,
                PoOdemceni& po) KVELO_REQUIRES(zamek_);
    void zapisDo(NahravacZdroj& z, const BufferPcm& buffer, std::optional<HostCas> host,
                 std::int64_t od, PoOdemceni& po);
    NahravacPredani ukonciDobihajici(Zdroj x) KVELO_REQUIRES(zamek_);
    void zalogujPredani(const NahravacPredani& p) const;
    std::optional<double> zahajBezZamku(NahravacZdroj& z, const FormatZvuku& format, HostCas host,
                                        std::optional<Navaz> navaz) KVELO_REQUIRES(zamek_);
    const NahravacZdroj* sledovany() const KVELO_REQUIRES(zamek_);
    void ohlasChybu(const QString& text) const;
    void dokonci(PoOdemceni& po) const;
    QString nazevStopy() const;

    const Stopa stopa_;
    const QString slozka_;
    const QDateTime zacatek_;
    NahravacUroven uroven_;
    const Zpetna zpetna_;

    mutable Mutex zamek_;
    int cislo_ KVELO_GUARDED_BY(zamek_) = 0;
    bool zavreno_ KVELO_GUARDED_BY(zamek_) = false;
    Zdroj aktivni_ KVELO_GUARDED_BY(zamek_);
    Zdroj cekajici_ KVELO_GUARDED_BY(zamek_);
    Zdroj pripraveny_ KVELO_GUARDED_BY(zamek_);
    // Waiting sources replaced while buffers they had delivered were still
    // queued: what was delivered is received, and the source may still take
    // over with it, before the replacement takes effect on the write queue.
    std::vector<Zdroj> nahrazene_ KVELO_GUARDED_BY(zamek_);
    std::vector<Zdroj> dobihajici_ KVELO_GUARDED_BY(zamek_);
    std::optional<double> kotva_ KVELO_GUARDED_BY(zamek_);
    static std::int64_t mikrosekund(std::int64_t snimku, double frekvence) {
        return std::llround(static_cast<double>(snimku) / frekvence * 1e6);
    }

    // Seconds of audio queued by zarad() and not yet received (in
    // microseconds, to stay a lock-free integer).
    std::atomic<std::int64_t> naFronteUs_{0};

    // Last member: its worker may still run tasks that use the rest.
    std::shared_ptr<FrontaZapisu> fronta_;
};

template <class Napln>
void NahravacStopa::zarad(const FormatZvuku& format, std::int64_t snimku,
                          std::optional<HostCas> hostTime, int zdroj, Napln&& napln) {
    const auto naSnimek = static_cast<std::int64_t>(format.bajtuNaSnimek()) * format.bloku();
    if (snimku <= 0 || naSnimek <= 0 || !(format.frekvence > 0)) {
        return;
    }
    const double ted = nahravacUptime();
    const std::int64_t nejvice =
        std::max<std::int64_t>(1, static_cast<std::int64_t>(fronta_->nejvetsi()) / naSnimek);
    for (std::int64_t od = 0; od < snimku; od += nejvice) {
        const std::int64_t pocet = std::min(nejvice, snimku - od);
        std::optional<HostCas> host = hostTime;
        if (host) {
            *host += static_cast<HostCas>(
                std::llround(static_cast<double>(od) / format.frekvence * 1e9));
        }
        const std::int64_t us = mikrosekund(pocet, format.frekvence);
        naFronteUs_ += us;
        const bool zarazeno = fronta_->zarad(HlavickaFragmentu{format, pocet, host, zdroj, ted},
                                             static_cast<std::size_t>(pocet * naSnimek),
                                             [&](std::byte* cil) { napln(od, pocet, cil); });
        if (!zarazeno) {
            naFronteUs_ -= us;
        }
    }
}

}  // namespace kvelo
