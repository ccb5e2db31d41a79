#include "platform/zvuk/ZvukovySystem.h"

#include "core/Hodiny.h"
#include "core/Mutex.h"
#include "platform/zvuk/DatovaniZaznamu.h"

#include <pulse/pulseaudio.h>

#include <poll.h>
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace kvelo {

namespace {

// How long one question to the server may take before it counts as
// unanswered; it only bounds a hung server.
constexpr int limitDotazuMs = 1500;

// The latency (s) that a stream on the default output's monitor asks for.
constexpr double fragmentVychozihoVystupu = 0.02;
// On PipeWire, the fragment a recording stream asks for, in deliveries.
constexpr double dodavekNaFragmentPipeWire = 1.5;

QString vlastnost(const pa_proplist* p, const char* klic) {
    const char* hodnota = p ? pa_proplist_gets(p, klic) : nullptr;
    return hodnota ? QString::fromUtf8(hodnota) : QString();
}

// Pulse-side facts of one stream, gathered before the monitor sources are
// known.
struct Surovy {
    ZvukovyProud proud;
    quint32 zdroj = PA_INVALID_INDEX;
};

ZvukovyProud zProplistu(const pa_proplist* p, bool vstup, int korkovany) {
    ZvukovyProud proud;
    bool ok = false;
    const qint32 pid = vlastnost(p, PA_PROP_APPLICATION_PROCESS_ID).toInt(&ok);
    proud.pid = ok && pid > 0 ? pid : 0;
    proud.aplikaceId = vlastnost(p, PA_PROP_APPLICATION_ID);
    if (proud.aplikaceId.isEmpty()) {
        // PipeWire names the sandboxed client's application here; PulseAudio
        // leaves it out and the process facts find the Flatpak id instead.
        proud.aplikaceId = vlastnost(p, "pipewire.access.portal.app_id");
    }
    proud.vstup = vstup;
    proud.bezi = korkovany == 0;
    return proud;
}

// Sinks and sources have index spaces of their own; one id tells them apart
// and is never 0.
quint32 idVystupu(quint32 index) {
    return index * 2 + 2;
}
quint32 idVstupu(quint32 index) {
    return index * 2 + 1;
}

PrenosZvuku prenos(const pa_proplist* p, const char* ovladac, bool hardware) {
    const QString driver = ovladac ? QString::fromUtf8(ovladac) : QString();
    if (driver.contains(QLatin1String("combine"))) {
        return PrenosZvuku::kombinovany;
    }
    const QString sbernice = vlastnost(p, PA_PROP_DEVICE_BUS);
    const QString api = vlastnost(p, PA_PROP_DEVICE_API);
    if (sbernice == QLatin1String("bluetooth") || api == QLatin1String("bluez5") ||
        api == QLatin1String("bluez")) {
        return PrenosZvuku::bluetooth;
    }
    const QString trida = vlastnost(p, PA_PROP_DEVICE_CLASS);
    if (!hardware || trida == QLatin1String("filter") || trida == QLatin1String("abstract")) {
        return PrenosZvuku::virtualni;
    }
    if (sbernice == QLatin1String("usb")) {
        return PrenosZvuku::usb;
    }
    if (sbernice == QLatin1String("pci") || sbernice == QLatin1String("isa") ||
        sbernice == QLatin1String("platform") ||
        vlastnost(p, PA_PROP_DEVICE_FORM_FACTOR) == QLatin1String("internal")) {
        return PrenosZvuku::vestaveny;
    }
    return PrenosZvuku::neznamy;
}

// The facts that sinks and sources share.
template <typename Info>
ZvukovyPristroj fakta(const Info& i, quint32 id, bool hardware, bool bezi) {
    ZvukovyPristroj p;
    p.id = id;
    p.uid = QString::fromUtf8(i.name);
    p.nazev = QString::fromUtf8(i.description ? i.description : "");
    p.vystup = std::is_same_v<Info, pa_sink_info>;
    p.frekvence = i.sample_spec.rate;
    p.kanaly = i.sample_spec.channels;
    p.ztlumen = i.mute != 0;
    // Rounded: the server keeps volumes in steps of 1/65536 of the nominal
    // level, so "2 %" set by a volume control reads back as 1.9999 %.
    pa_volume_t nejhlasitejsi = 0;
    for (std::uint8_t k = 0; k < i.volume.channels && k < PA_CHANNELS_MAX; ++k) {
        nejhlasitejsi = std::max(nejhlasitejsi, i.volume.values[k]);
    }
    p.hlasitost =
        static_cast<int>(std::lround(100.0 * nejhlasitejsi / static_cast<double>(PA_VOLUME_NORM)));
    p.bezi = bezi;
    p.prenos = prenos(i.proplist, i.driver, hardware);
    return p;
}

// libpulse's main loop on a thread of its own, under a lock that is taken
// as the library's threaded loop takes its own: the loop's thread holds it
// except while it waits, and callbacks run under it.
//
// Unlike the library's threaded loop it does not wake for every message.
// While a call application plays with a short latency the server hands each
// recording stream a fragment every few milliseconds, hundreds a second, and
// even an idle output's monitor tens a second; each wake-up costs the
// library several system calls and the thread a switch. Once it has read everything that was there, this loop lets at
// least `mezera` pass since its last wake-up before it waits again, so one
// wake-up reads all the fragments that came meanwhile (through shared
// memory, as PulseAudio hands them over). Nothing that reads them needs them
// sooner: the streams gather them into deliveries of 100 ms, and of a batch
// read late the last fragment still bounds the dating as tightly as before.
// The pause is taken only while fragments come that often: PipeWire hands
// over the fragment size asked for, and a pause there would only date one
// track's deliveries consistently late when both come in the same cycle.
// Whoever takes the lock from outside (a question, a new stream, a stop)
// cuts the pause short for as long as it holds the lock, so control stays as
// prompt as before; only the server's change events may wait out one pause.
//
// What a fragment still costs is the library's own and does not depend on
// the pauses: each read and drop of a fragment checks for a fork with a
// system call, and each dropped fragment is handed back to the server's
// shared memory with a message that wakes the server. How often fragments
// come is the player's choice: the monitor hands over each block the output
// renders, whatever fragment size, latency flags or early requests the
// recording stream asks for.
//
// The streams' watches for fragments that stopped coming are the loop's own
// deadlines, not the library's timers: setting one of those writes to the
// library's wake-up pipe, which costs a system call and the loop another
// turn to read it, and each stream sets its watch with every delivery.
class SmyckaZvuku {
public:
    // A delivery then reaches its track at most this much later than it
    // would have, far within the 0.3 s of silence after which the track
    // takes a source for stopped. Half as long cost the capture about a third
    // more; longer pauses saved little more.
    static constexpr std::chrono::milliseconds mezera{60};
    // Fragments a second (of all streams) from which the loop pauses. A
    // recording on PulseAudio reaches it with nothing playing too: the
    // default output's monitor, asked for a short latency, hands over 50
    // fragments a second and the microphone 10. PipeWire's streams hand over
    // their 150 ms fragments, about 13 a second for both.
    static constexpr int fragmentuZaSekunduNaPauzu = 40;

    SmyckaZvuku() : smycka_(pa_mainloop_new()) {
        if (smycka_) {
            pa_mainloop_set_poll_func(smycka_, &SmyckaZvuku::cekejNaServer, this);
            vlakno_ = std::thread([this] { bez(); });
            ::pthread_setname_np(vlakno_.native_handle(), "kvelo.zvuk");
        }
    }

    ~SmyckaZvuku() {
        if (!smycka_) {
            return;
        }
        zamkni();
        pa_mainloop_quit(smycka_, 0);
        odemkni();
        vlakno_.join();
        pa_mainloop_free(smycka_);
    }

    SmyckaZvuku(const SmyckaZvuku&) = delete;
    SmyckaZvuku& operator=(const SmyckaZvuku&) = delete;

    bool bezi() const { return smycka_ != nullptr; }
    pa_mainloop_api* api() const { return pa_mainloop_get_api(smycka_); }
    bool veVlakne() const { return std::this_thread::get_id() == vlakno_.get_id(); }

    // Off the loop's thread. The lock may be taken again by its holder.
    void zamkni() {
        {
            Zamek z(pauza_);
            ++naleha_;
        }
        budic_.notify_all();
        zamek_.lock();
    }
    void odemkni() {
        zamek_.unlock();
        Zamek z(pauza_);
        --naleha_;
    }

    // On the loop's thread: a stream took `pocet` fragments.
    void fragmenty(int pocet) { fragmentu_ += pocet; }

    // A deadline kept by the loop: once its host time (Hodiny::monotonniNs)
    // has come, the loop calls it back on its thread, under the lock. Set
    // on the loop's thread only: the loop reads the deadlines before it
    // waits.
    class Hlidka {
    public:
        explicit Hlidka(std::function<void()> naVyprseni) : naVyprseni_(std::move(naVyprseni)) {}
        void nastav(std::int64_t kdy) { kdy_ = kdy; }
        bool nastavena() const { return kdy_.has_value(); }

    private:
        friend class SmyckaZvuku;
        std::optional<std::int64_t> kdy_;
        std::function<void()> naVyprseni_;
    };
    // Under the lock.
    void pridej(Hlidka* hlidka) { hlidky_.push_back(hlidka); }
    void odeber(Hlidka* hlidka) { std::erase(hlidky_, hlidka); }

    // Under the lock, off the loop's thread: lets the lock go until the
    // loop signals.
    void cekej() { signal_.wait(zamek_); }
    void signal() { signal_.notify_all(); }

private:
    void bez() {
        std::lock_guard<std::recursive_mutex> z(zamek_);
        int vysledek = 0;
        pa_mainloop_run(smycka_, &vysledek);
    }

    // The library's wait for its descriptors, called on the loop's thread
    // under the lock; `limit` is the time to its next timer (-1: none).
    //
    // The watches that fell due run before the wait, once the library has
    // handed over everything the last wake-up read: a watch that fell due
    // during a pause then finds the fragments that came meanwhile. The
    // server sends a fragment larger than the size asked for in two, the
    // size asked for and a few frames more, so each of the microphone's
    // 100 ms fragments left a remainder that a watch would otherwise hand
    // over alone at the next wake-up, just before the fragment that
    // continues it: a write thread's wake-up more per delivery.
    static int cekejNaServer(pollfd* deskriptory, unsigned long pocet, int limit, void* data) {
        auto* s = static_cast<SmyckaZvuku*>(data);
        s->spustVyprsele();
        return s->pockejNaDeskriptory(deskriptory, pocet, s->doHlidky(limit));
    }

    // `limit` shortened to the nearest watch's deadline.
    int doHlidky(int limit) const {
        const std::int64_t ted = Hodiny::monotonniNs();
        for (const Hlidka* h : hlidky_) {
            if (h->kdy_) {
                const auto ms = static_cast<int>(
                    std::max<std::int64_t>(0, (*h->kdy_ - ted + 999'999) / 1'000'000));
                limit = limit < 0 ? ms : std::min(limit, ms);
            }
        }
        return limit;
    }

    void spustVyprsele() {
        const std::int64_t ted = Hodiny::monotonniNs();
        // By index: a callback may set watches, though not add or drop one.
        for (std::size_t i = 0; i < hlidky_.size(); ++i) {
            Hlidka* h = hlidky_[i];
            if (h->kdy_ && *h->kdy_ <= ted) {
                h->kdy_.reset();
                h->naVyprseni_();
            }
        }
    }

    // Lets the lock go while it waits for the descriptors, pausing first
    // while fragments come often; holds the lock again when it returns.
    int pockejNaDeskriptory(pollfd* deskriptory, unsigned long pocet, int limit) {
        using Cas = std::chrono::steady_clock;
        zamek_.unlock();
        // What is there already is read at once: over a plain socket the
        // library reads one piece of a message per wake-up, and a pause
        // between those would let the server's queue overflow.
        int vysledek = poll(deskriptory, pocet, 0);
        if (vysledek != 0 || limit == 0) {
            if (vysledek > 0) {
                probuzeni_ = Cas::now();
            }
            zamek_.lock();
            return vysledek;
        }
        const Cas::time_point od = Cas::now();
        if (od - zacatekPocitani_ >= std::chrono::seconds(1)) {
            pausuje_ = fragmentu_ >= fragmentuZaSekunduNaPauzu;
            fragmentu_ = 0;
            zacatekPocitani_ = od;
        }
        // A deadline that falls due within the pause waits for its end: the
        // streams' watches only look for a delivery's length of silence, and
        // each would otherwise cut the pause short, several times a second
        // per stream.
        const Cas::time_point konecPauzy = pausuje_ ? probuzeni_ + mezera : od;
        {
            Zamek z(pauza_);
            for (Cas::time_point ted = od; naleha_ == 0 && ted < konecPauzy; ted = Cas::now()) {
                z.cekejNejdele(budic_, konecPauzy - ted);
            }
        }
        if (limit > 0) {
            const auto uplynulo =
                std::chrono::duration_cast<std::chrono::milliseconds>(Cas::now() - od);
            limit = static_cast<int>(std::max<std::int64_t>(0, limit - uplynulo.count()));
        }
        vysledek = poll(deskriptory, pocet, limit);
        probuzeni_ = Cas::now();
        zamek_.lock();
        return vysledek;
    }

    pa_mainloop* smycka_;
    // Recursive, as the library's: a stream may be dropped while its
    // maker holds the lock.
    std::recursive_mutex zamek_;
    std::condition_variable_any signal_;
    std::thread vlakno_;
    // The loop's thread only.
    std::chrono::steady_clock::time_point probuzeni_{};
    int fragmentu_ = 0;
    std::chrono::steady_clock::time_point zacatekPocitani_{};
    bool pausuje_ = false;
    // Under the lock.
    std::vector<Hlidka*> hlidky_;
    // How many holders of the lock (or callers waiting for it) there are
    // off the loop's thread; while any, the loop does not pause.
    Mutex pauza_;
    std::condition_variable budic_;
    int naleha_ KVELO_GUARDED_BY(pauza_) = 0;
};

// The connection to the server and its thread. Streams and subscriptions
// keep it alive for as long as they exist, so they may outlive the object
// that made them.
class Jadro {
public:
    Jadro() = default;

    ~Jadro() {
        if (!smycka_.bezi()) {
            return;
        }
        Zamek z(*this);
        odpoj();
    }

    Jadro(const Jadro&) = delete;
    Jadro& operator=(const Jadro&) = delete;

    // Holds the loop's lock; callbacks run under it on the loop's thread, so
    // while it is held none runs. On the loop's thread itself the lock is
    // already held.
    class Zamek {
    public:
        explicit Zamek(Jadro& j) : j_(j), drzi_(j.smycka_.bezi() && !j.smycka_.veVlakne()) {
            if (drzi_) {
                j_.smycka_.zamkni();
            }
        }
        ~Zamek() {
            if (drzi_) {
                j_.smycka_.odemkni();
            }
        }
        Zamek(const Zamek&) = delete;
        Zamek& operator=(const Zamek&) = delete;

    private:
        Jadro& j_;
        bool drzi_;
    };

    bool naSmycce() const { return smycka_.bezi() && smycka_.veVlakne(); }
    pa_mainloop_api* api() const { return smycka_.api(); }
    // Under the lock: the error of the last failed connection, 0 after a
    // good one.
    int chybaSpojeni() const { return chybaSpojeni_; }
    pa_context* kontext() const { return kontext_; }

    // Under the lock, off the loop's thread: a ready connection, made anew
    // when the old one broke.
    bool pripoj() {
        if (!smycka_.bezi()) {
            return false;
        }
        if (kontext_ && pa_context_get_state(kontext_) == PA_CONTEXT_READY) {
            return true;
        }
        odpoj();
        pa_proplist* vlastnosti = pa_proplist_new();
        pa_proplist_sets(vlastnosti, PA_PROP_APPLICATION_NAME, "Kvelo");
        pa_proplist_sets(vlastnosti, PA_PROP_APPLICATION_ID, "com.kvelo.mac");
        kontext_ = pa_context_new_with_proplist(smycka_.api(), "Kvelo", vlastnosti);
        pa_proplist_free(vlastnosti);
        if (!kontext_) {
            return false;
        }
        pa_context_set_state_callback(kontext_, &Jadro::naStav, this);
        pa_context_set_subscribe_callback(kontext_, &Jadro::naUdalost, this);
        if (pa_context_connect(kontext_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            chybaSpojeni_ = pa_context_errno(kontext_);
            odpoj();
            return false;
        }
        const bool ok = cekej([&] {
            const pa_context_state_t s = pa_context_get_state(kontext_);
            return s == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(s);
        });
        if (!ok || pa_context_get_state(kontext_) != PA_CONTEXT_READY) {
            chybaSpojeni_ = ok ? pa_context_errno(kontext_) : PA_ERR_TIMEOUT;
            odpoj();
            return false;
        }
        chybaSpojeni_ = 0;
        if (!odbery_.empty()) {
            prihlasOdbery();
        }
        return true;
    }

    // Under the lock: waits on the loop's signal until `hotovo` holds, the
    // connection breaks or the time runs out; false in the last two cases.
    template <typename Podminka>
    bool cekej(Podminka hotovo) {
        bool vyprselo = false;
        pa_mainloop_api* api = smycka_.api();
        timeval kdy{};
        pa_gettimeofday(&kdy);
        pa_timeval_add(&kdy, static_cast<pa_usec_t>(limitDotazuMs) * PA_USEC_PER_MSEC);
        struct Budik {
            Jadro* j;
            bool* vyprselo;
        } budik{this, &vyprselo};
        pa_time_event* udalost = api->time_new(
            api, &kdy,
            [](pa_mainloop_api*, pa_time_event*, const timeval*, void* data) {
                auto* b = static_cast<Budik*>(data);
                *b->vyprselo = true;
                b->j->signal();
            },
            &budik);
        bool ok = true;
        while (!hotovo()) {
            if (vyprselo || !kontext_ || !PA_CONTEXT_IS_GOOD(pa_context_get_state(kontext_))) {
                ok = false;
                break;
            }
            smycka_.cekej();
        }
        api->time_free(udalost);
        return ok;
    }

    // Under the lock: runs the operations to their end.
    bool dokonci(std::initializer_list<pa_operation*> operace) {
        bool ok = true;
        for (pa_operation* op : operace) {
            ok = ok && op;
        }
        if (ok) {
            ok = cekej([&] {
                for (pa_operation* op : operace) {
                    if (pa_operation_get_state(op) == PA_OPERATION_RUNNING) {
                        return false;
                    }
                }
                return true;
            });
        }
        for (pa_operation* op : operace) {
            if (op) {
                if (pa_operation_get_state(op) == PA_OPERATION_RUNNING) {
                    pa_operation_cancel(op);
                }
                pa_operation_unref(op);
            }
        }
        // A cancelled operation calls back no more, so a question that ran
        // out of time leaves the connection usable. Dropping it would also
        // end every recording stream that runs on it.
        return ok;
    }

    void signal() { smycka_.signal(); }
    void fragmenty(int pocet) { smycka_.fragmenty(pocet); }
    // Under the lock.
    void pridej(SmyckaZvuku::Hlidka* hlidka) { smycka_.pridej(hlidka); }
    void odeber(SmyckaZvuku::Hlidka* hlidka) { smycka_.odeber(hlidka); }

    // Subscriptions: under the lock.
    int pridejOdber(ZvukovySystem::NaZmenu naZmenu) {
        const int cislo = dalsiOdber_++;
        const bool prvni = odbery_.empty();
        odbery_.emplace(cislo, std::move(naZmenu));
        if (prvni) {
            prihlasOdbery();
        }
        return cislo;
    }
    void odeberOdber(int cislo) { odbery_.erase(cislo); }

private:
    void prihlasOdbery() {
        const auto maska = static_cast<pa_subscription_mask_t>(
            PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SERVER);
        if (pa_operation* op = pa_context_subscribe(kontext_, maska, nullptr, nullptr)) {
            pa_operation_unref(op);
        }
    }

    void odpoj() {
        if (kontext_) {
            pa_context_set_state_callback(kontext_, nullptr, nullptr);
            pa_context_set_subscribe_callback(kontext_, nullptr, nullptr);
            pa_context_disconnect(kontext_);
            pa_context_unref(kontext_);
            kontext_ = nullptr;
        }
    }

    static void naStav(pa_context*, void* data) { static_cast<Jadro*>(data)->signal(); }

    static void naUdalost(pa_context*, pa_subscription_event_type_t typ, quint32 index,
                          void* data) {
        auto* j = static_cast<Jadro*>(data);
        const unsigned zarizeni = typ & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
        const unsigned druh = typ & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
        ZmenaZvuku zmena;
        if (zarizeni == PA_SUBSCRIPTION_EVENT_SERVER) {
            zmena.druh = ZmenaZvuku::Druh::vychozi;
        } else {
            zmena.id = zarizeni == PA_SUBSCRIPTION_EVENT_SINK ? idVystupu(index) : idVstupu(index);
            zmena.druh = druh == PA_SUBSCRIPTION_EVENT_NEW      ? ZmenaZvuku::Druh::pridano
                         : druh == PA_SUBSCRIPTION_EVENT_REMOVE ? ZmenaZvuku::Druh::odebrano
                                                                : ZmenaZvuku::Druh::zmeneno;
        }
        for (const auto& [cislo, naZmenu] : j->odbery_) {
            naZmenu(zmena);
        }
    }

    SmyckaZvuku smycka_;
    pa_context* kontext_ = nullptr;
    int chybaSpojeni_ = 0;
    std::map<int, ZvukovySystem::NaZmenu> odbery_;
    int dalsiOdber_ = 1;
};

class PulseOdber final : public OdberZvuku {
public:
    PulseOdber(std::shared_ptr<Jadro> jadro, int cislo) : jadro_(std::move(jadro)), cislo_(cislo) {}
    ~PulseOdber() override {
        Jadro::Zamek z(*jadro_);
        jadro_->odeberOdber(cislo_);
    }

private:
    std::shared_ptr<Jadro> jadro_;
    int cislo_;
};

// One recording stream. Its callbacks run on the loop's thread under the
// lock, so the destructor, which takes the lock, never races one.
class PulseZaznam final : public ZaznamZvuku {
public:
    PulseZaznam(std::shared_ptr<Jadro> jadro, quint32 zarizeni, bool monitor, pa_sample_spec spec,
                ZvukovySystem::NaData naData)
        : jadro_(std::move(jadro)),
          zarizeni_(zarizeni),
          monitor_(monitor),
          spec_(spec),
          naData_(std::move(naData)),
          velikostSnimku_(pa_frame_size(&spec)),
          datovani_(spec.rate) {}

    ~PulseZaznam() override {
        Jadro::Zamek z(*jadro_);
        dober();
        zavri();
    }

    quint32 cislo() const override { return cislo_; }
    quint32 zarizeni() const override { return zarizeni_; }
    double frekvence() const override { return spec_.rate; }
    int kanaly() const override { return spec_.channels; }
    bool bezi() const override {
        Jadro::Zamek z(*jadro_);
        return proud_ && pa_stream_get_state(proud_) == PA_STREAM_READY && !mimoCil_;
    }

    // Under the lock: connects and waits for the stream to run. 0 or the
    // failure's status. `dohanetVychozi`: the stream records the default
    // output's monitor and is moved to the new one's by this stream itself,
    // on a server that does not move it along. `snimkuFragmentu`: the
    // latency asked of the server, up to one and a half `naDodavku`.
    std::int32_t otevri(const char* zdroj, bool drzetZarizeni, bool dohanetVychozi,
                        std::int64_t naDodavku, std::int64_t snimkuFragmentu,
                        const QString& nazev) {
        jadro_->pridej(&hlidka_);
        pa_proplist* vlastnosti = pa_proplist_new();
        pa_proplist_sets(vlastnosti, PA_PROP_MEDIA_ROLE, "production");
        proud_ = pa_stream_new_with_proplist(jadro_->kontext(), nazev.toUtf8().constData(), &spec_,
                                             nullptr, vlastnosti);
        pa_proplist_free(vlastnosti);
        if (!proud_) {
            return pa_context_errno(jadro_->kontext());
        }
        pa_stream_set_state_callback(proud_, &PulseZaznam::naStav, this);
        pa_stream_set_read_callback(proud_, &PulseZaznam::naCteni, this);
        if (!drzetZarizeni) {
            pa_stream_set_moved_callback(proud_, &PulseZaznam::naPresun, this);
        }
        pa_buffer_attr atributy{};
        atributy.maxlength = static_cast<quint32>(-1);
        atributy.fragsize = static_cast<quint32>(snimkuFragmentu *
                                                 static_cast<std::int64_t>(pa_frame_size(&spec_)));
        naDodavku_ = naDodavku;
        // Room for a whole delivery and one more fragment of its size:
        // gathering never allocates on the loop's thread.
        blok_.reserve(static_cast<std::size_t>(2 * naDodavku * spec_.channels));
        // No timing updates: they would wake both sides ten times a second
        // per stream, and the deliveries themselves date the frames.
        int vlajky = PA_STREAM_ADJUST_LATENCY;
        if (drzetZarizeni) {
            // A stream that the server moves elsewhere when its device goes
            // would go on recording another device (or a monitor) under the
            // old device's name; it should end with its device instead.
            vlajky |= PA_STREAM_DONT_MOVE;
        }
        if (pa_stream_connect_record(proud_, zdroj, &atributy,
                                     static_cast<pa_stream_flags_t>(vlajky)) < 0) {
            return chyba();
        }
        const bool ok = jadro_->cekej([&] {
            const pa_stream_state_t s = pa_stream_get_state(proud_);
            return s == PA_STREAM_READY || !PA_STREAM_IS_GOOD(s);
        });
        if (!ok || pa_stream_get_state(proud_) != PA_STREAM_READY) {
            return chyba();
        }
        cislo_ = pa_stream_get_index(proud_);
        if (dohanetVychozi) {
            odber_ = jadro_->pridejOdber([this](const ZmenaZvuku& zmena) {
                if (zmena.druh == ZmenaZvuku::Druh::vychozi) {
                    zjistiVychoziVystup();
                }
            });
        }
        return 0;
    }

private:
    std::int32_t chyba() {
        const int e = pa_context_errno(jadro_->kontext());
        // A device that vanished between the question and the stream, or a
        // server that is rebuilding its graph: worth another try soon.
        return e == PA_ERR_NOENTITY ? stavBezZarizeni : e == 0 ? stavBezObjektu : e;
    }

    // Under the lock: a stream that is closed still hands over everything
    // captured up to the close, so that the end of a recording (or of a
    // device, at a switch) is not cut off: what it gathered towards its next
    // delivery, and what the server already sent but the loop has not read
    // yet, which while the loop pauses is up to a pause's worth. The server
    // answers a question only after everything it sent before it, and the
    // library hands each fragment to the read callback as it reads it; once
    // the answer is in, the callback has taken all of it. Meanwhile the
    // callbacks run on the loop's thread as before.
    void dober() {
        if (proud_ && pa_stream_get_state(proud_) == PA_STREAM_READY && !mimoCil_) {
            if (!jadro_->naSmycce()) {
                jadro_->dokonci(
                    {pa_stream_update_timing_info(proud_, &PulseZaznam::naOdpoved, jadro_.get())});
            }
            const std::size_t zbyva = pa_stream_readable_size(proud_);
            if (zbyva != static_cast<std::size_t>(-1)) {
                precti(proud_, zbyva);
            }
        }
        posli();
    }

    static void naOdpoved(pa_stream*, int, void* jadro) { static_cast<Jadro*>(jadro)->signal(); }

    void zavri() {
        if (odber_) {
            jadro_->odeberOdber(*odber_);
        }
        zrusDotaz(dotaz_);
        zrusDotaz(dotazVystupu_);
        jadro_->odeber(&hlidka_);
        if (proud_) {
            // Every callback that names this object goes: the library keeps
            // a disconnected stream until the server confirms the end, and
            // a move the server made meanwhile (a change of the default
            // input) still reaches the stream's moved callback.
            pa_stream_set_state_callback(proud_, nullptr, nullptr);
            pa_stream_set_read_callback(proud_, nullptr, nullptr);
            pa_stream_set_moved_callback(proud_, nullptr, nullptr);
            if (PA_STREAM_IS_GOOD(pa_stream_get_state(proud_))) {
                pa_stream_disconnect(proud_);
            }
            pa_stream_unref(proud_);
            proud_ = nullptr;
        }
    }

    // A stream that follows a default device is moved by the server (or by
    // itself) when the default changes or the device goes. The server may
    // also move it somewhere that does not sound like what it records: with
    // no microphone left it moves the default input's stream to a monitor,
    // whose sound is not the user's voice, and a monitor stream whose output
    // went may be rescued to an input. Such a stream counts as stopped and
    // delivers nothing until it is moved back to its kind of source.
    static void naPresun(pa_stream* s, void* data) {
        auto* z = static_cast<PulseZaznam*>(data);
        // What was gathered came from the source the stream leaves.
        z->posli();
        // Until the server says what the new source is, the usual move is
        // assumed for the output's monitor (to the new default output's
        // monitor, whose first sound must not be lost) and the safe one for
        // the input (to a monitor, whose sound must not reach the track).
        z->mimoCil_ = !z->monitor_;
        zrusDotaz(z->dotaz_);
        z->dotaz_ = pa_context_get_source_info_by_index(
            z->jadro_->kontext(), pa_stream_get_device_index(s), &PulseZaznam::naZdroj, z);
    }

    // Under the lock: a question still under way must not call back into a
    // stream that is gone.
    static void zrusDotaz(pa_operation*& dotaz) {
        if (dotaz) {
            if (pa_operation_get_state(dotaz) == PA_OPERATION_RUNNING) {
                pa_operation_cancel(dotaz);
            }
            pa_operation_unref(dotaz);
            dotaz = nullptr;
        }
    }

    static void naZdroj(pa_context*, const pa_source_info* i, int eol, void* data) {
        if (eol == 0 && i) {
            auto* z = static_cast<PulseZaznam*>(data);
            z->mimoCil_ = (i->monitor_of_sink != PA_INVALID_INDEX) != z->monitor_;
        }
    }

    // On the loop's thread, at a change of the server's defaults: a server
    // that leaves a monitor stream where it was while it moves the
    // applications' streams to the new default output at once is asked for
    // that output, and the stream follows it. Whatever the new output plays
    // before the stream arrives is lost, so the stream asks straight from
    // the loop; a restart of the whole source would take several questions
    // more.
    void zjistiVychoziVystup() {
        zrusDotaz(dotazVystupu_);
        dotazVystupu_ =
            pa_context_get_server_info(jadro_->kontext(), &PulseZaznam::naVychoziVystup, this);
    }

    static void naVychoziVystup(pa_context* k, const pa_server_info* i, void* data) {
        auto* z = static_cast<PulseZaznam*>(data);
        if (!i || !i->default_sink_name || !z->proud_ ||
            pa_stream_get_state(z->proud_) != PA_STREAM_READY) {
            return;
        }
        // PulseAudio names every output's monitor after the output.
        const QByteArray monitor = QByteArray(i->default_sink_name) + ".monitor";
        const char* ted = pa_stream_get_device_name(z->proud_);
        if (ted && monitor == ted) {
            return;
        }
        if (pa_operation* op = pa_context_move_source_output_by_name(
                k, pa_stream_get_index(z->proud_), monitor.constData(), nullptr, nullptr)) {
            pa_operation_unref(op);
        }
    }

    static void naStav(pa_stream* s, void* data) {
        auto* z = static_cast<PulseZaznam*>(data);
        // A stream the server ended (its device went) still hands over what
        // it gathered before.
        if (!PA_STREAM_IS_GOOD(pa_stream_get_state(s))) {
            z->posli();
        }
        z->jadro_->signal();
    }

    // Hands the gathered frames over as one delivery.
    void posli() {
        if (blok_.empty()) {
            return;
        }
        naData_({blok_.data(), static_cast<std::int64_t>(blok_.size()) / spec_.channels,
                 spec_.channels, static_cast<std::uint64_t>(datovani_.cas(blokSnimek_))});
        blok_.clear();
    }

    // PulseAudio hands over what its device produced, which is a few
    // milliseconds at a time while some program plays with a short latency,
    // whatever fragment size was asked for. Each delivery costs the recorder
    // a copy into the track's ring, a wake-up of its write thread and a disk
    // write, so the fragments are gathered here into deliveries of the size
    // asked for.
    //
    // Only what the callback announces is taken: asking for more would cost
    // one more call into the library per fragment, and whatever arrives
    // meanwhile announces itself with the next callback.
    static void naCteni(pa_stream* s, size_t ohlaseno, void* data) {
        auto* z = static_cast<PulseZaznam*>(data);
        z->jadro_->fragmenty(z->precti(s, ohlaseno));
        if (static_cast<std::int64_t>(z->blok_.size()) >= z->naDodavku_ * z->spec_.channels) {
            z->posli();
        } else if (!z->blok_.empty()) {
            z->hlidejZbytek();
        }
    }

    // Under the lock: gathers what the library holds, up to `ohlaseno`
    // bytes; the number of fragments taken.
    int precti(pa_stream* s, std::size_t ohlaseno) {
        int fragmentu = 0;
        while (ohlaseno > 0) {
            const void* vzorky = nullptr;
            std::size_t bajtu = 0;
            if (pa_stream_peek(s, &vzorky, &bajtu) < 0 || bajtu == 0) {
                break;
            }
            ohlaseno -= std::min(ohlaseno, bajtu);
            ++fragmentu;
            const auto snimku = static_cast<std::int64_t>(bajtu / velikostSnimku_);
            posledniFragment_ = Hodiny::monotonniNs();
            const std::int64_t predFragmentem = datovani_.snimku();
            datovani_.prislo(snimku, posledniFragment_);
            if (vzorky && !mimoCil_) {
                const auto* f = static_cast<const float*>(vzorky);
                const auto vzorku = static_cast<std::size_t>(snimku * spec_.channels);
                if (blok_.size() + vzorku > blok_.capacity()) {
                    posli();
                }
                if (vzorku > blok_.capacity()) {
                    // Larger than a delivery (what a paused loop left to
                    // read): handed over straight from the library's memory.
                    naData_({f, snimku, spec_.channels,
                             static_cast<std::uint64_t>(datovani_.cas(predFragmentem))});
                } else {
                    if (blok_.empty()) {
                        blokSnimek_ = predFragmentem;
                    }
                    blok_.insert(blok_.end(), f, f + vzorku);
                }
            } else {
                // A hole (no data) ends the delivery; it still took its
                // time, and counting it keeps the times of what follows
                // right.
                posli();
            }
            pa_stream_drop(s);
        }
        return fragmentu;
    }

    // A stream whose device stops delivering (it is being replaced, or the
    // output went quiet) must not hold back what it already gathered: the
    // track waits for exactly those frames up to a handover. They go out
    // once no fragment has come for a delivery's length. The watch is set
    // once per delivery, not moved at every fragment: a monitor of an output
    // that a call application plays to hands over hundreds of fragments a
    // second.
    void hlidejZbytek() {
        if (!hlidka_.nastavena()) {
            hlidka_.nastav(posledniFragment_ + delkaDodavkyNs());
        }
    }

    std::int64_t delkaDodavkyNs() const {
        return naDodavku_ * 1'000'000'000LL / static_cast<std::int64_t>(spec_.rate);
    }

    void naHlidku() {
        if (blok_.empty()) {
            return;
        }
        const std::int64_t ticho = posledniFragment_ + delkaDodavkyNs();
        if (Hodiny::monotonniNs() >= ticho) {
            posli();
        } else {
            hlidka_.nastav(ticho);
        }
    }

    std::shared_ptr<Jadro> jadro_;
    const quint32 zarizeni_;
    // Records an output's monitor rather than an input.
    const bool monitor_;
    const pa_sample_spec spec_;
    const ZvukovySystem::NaData naData_;
    const std::size_t velikostSnimku_;
    pa_stream* proud_ = nullptr;
    quint32 cislo_ = 0;
    DatovaniZaznamu datovani_;
    std::int64_t naDodavku_ = 1;
    std::vector<float> blok_;
    std::int64_t blokSnimek_ = 0;
    SmyckaZvuku::Hlidka hlidka_{[this] { naHlidku(); }};
    // Host time of the last fragment.
    std::int64_t posledniFragment_ = 0;
    // Under the loop's lock: the stream was moved to a source of the wrong
    // kind.
    bool mimoCil_ = false;
    pa_operation* dotaz_ = nullptr;
    pa_operation* dotazVystupu_ = nullptr;
    // The subscription by which the stream follows the default output.
    std::optional<int> odber_;
};

class PulseZvukovySystem final : public ZvukovySystem {
public:
    PulseZvukovySystem() : jadro_(std::make_shared<Jadro>()) {}

    std::optional<std::vector<ZvukoveZarizeni>> zarizeni() override {
        Dotaz d;
        if (jadro_->naSmycce()) {
            return std::nullopt;
        }
        d.jadro = jadro_.get();
        Jadro::Zamek zamek(*jadro_);
        if (!jadro_->pripoj()) {
            return std::nullopt;
        }
        pa_operation* op = pa_context_get_source_info_list(jadro_->kontext(), &naZdroj, &d);
        if (!jadro_->dokonci({op}) || d.chyba) {
            return std::nullopt;
        }
        std::vector<ZvukoveZarizeni> vysledek;
        for (const Zdroj& z : d.zdroje) {
            if (!z.monitor) {
                vysledek.push_back({z.index, z.fakta.bezi});
            }
        }
        return vysledek;
    }

    SpojeniZvuku spojeni() override {
        if (jadro_->naSmycce()) {
            return SpojeniZvuku::nikdo;
        }
        Jadro::Zamek zamek(*jadro_);
        if (jadro_->pripoj()) {
            return SpojeniZvuku::odpovida;
        }
        // A server that checks who connects answers a stranger with an
        // access or cookie error; anything else means nobody answered.
        const int chyba = jadro_->chybaSpojeni();
        return chyba == PA_ERR_ACCESS || chyba == PA_ERR_AUTHKEY ? SpojeniZvuku::odmitnuto
                                                                 : SpojeniZvuku::nikdo;
    }

    std::optional<std::vector<ZvukovyProud>> proudy() override {
        Dotaz d;
        if (jadro_->naSmycce()) {
            return std::nullopt;
        }
        d.jadro = jadro_.get();
        Jadro::Zamek zamek(*jadro_);
        if (!jadro_->pripoj()) {
            return std::nullopt;
        }
        pa_context* k = jadro_->kontext();
        pa_operation* zdroje = pa_context_get_source_info_list(k, &naZdroj, &d);
        pa_operation* nahravani = pa_context_get_source_output_info_list(k, &naNahravani, &d);
        pa_operation* prehravani = pa_context_get_sink_input_info_list(k, &naPrehravani, &d);
        if (!jadro_->dokonci({zdroje, nahravani, prehravani}) || d.chyba) {
            return std::nullopt;
        }
        std::unordered_set<quint32> monitory;
        for (const Zdroj& z : d.zdroje) {
            if (z.monitor) {
                monitory.insert(z.index);
            }
        }
        std::vector<ZvukovyProud> vysledek;
        vysledek.reserve(d.proudy.size());
        for (const Surovy& s : d.proudy) {
            if (s.proud.vstup && monitory.count(s.zdroj)) {
                continue;
            }
            vysledek.push_back(s.proud);
        }
        return vysledek;
    }

    std::optional<std::vector<ZvukovyPristroj>> pristroje() override {
        Dotaz d;
        if (!nactiVse(d)) {
            return std::nullopt;
        }
        return seznam(d);
    }

    std::optional<quint32> vychoziVstup() override { return vychozi(true); }
    std::optional<quint32> vychoziVystup() override { return vychozi(false); }

    std::optional<StavPristroju> stavPristroju() override {
        Dotaz d;
        if (!nactiVse(d)) {
            return std::nullopt;
        }
        return StavPristroju{seznam(d), vychoziZ(d, true), vychoziZ(d, false)};
    }

    std::unique_ptr<OdberZvuku> sleduj(NaZmenu naZmenu) override {
        Jadro::Zamek z(*jadro_);
        if (jadro_->naSmycce() || !jadro_->pripoj()) {
            return nullptr;
        }
        return std::make_unique<PulseOdber>(jadro_, jadro_->pridejOdber(std::move(naZmenu)));
    }

    StartZaznamu zaznamenej(const PozadavekZaznamu& pozadavek, NaData naData) override {
        Dotaz d;
        if (!nactiVse(d)) {
            return {nullptr, stavBezObjektu};
        }
        Jadro::Zamek zamek(*jadro_);
        // Which server source to record, its format, and whether the stream
        // must stay with it.
        QByteArray nazevZdroje;
        const pa_sample_spec* spec = nullptr;
        const bool sledovat = pozadavek.zarizeni == 0;
        const quint32 zarizeni =
            sledovat ? vychoziZ(d, !pozadavek.monitor).value_or(0) : pozadavek.zarizeni;
        if (pozadavek.monitor) {
            for (const Vystup& v : d.vystupy) {
                if (v.fakta.id == zarizeni) {
                    nazevZdroje = v.monitor;
                    spec = &v.spec;
                }
            }
        } else {
            for (const Zdroj& s : d.zdroje) {
                if (!s.monitor && s.fakta.id == zarizeni) {
                    nazevZdroje = s.fakta.uid.toUtf8();
                    spec = &s.spec;
                }
            }
        }
        if (!spec || nazevZdroje.isEmpty()) {
            return {nullptr, stavBezZarizeni};
        }
        const pa_sample_spec format{PA_SAMPLE_FLOAT32LE, spec->rate, spec->channels};
        auto zaznam = std::make_unique<PulseZaznam>(jadro_, zarizeni, pozadavek.monitor, format,
                                                    std::move(naData));
        if (!jadro_->pripoj()) {
            return {nullptr, stavBezObjektu};
        }
        // A stream that follows the default input is connected to no device
        // and the server moves it along. One on the default output's monitor
        // is connected to that monitor: PipeWire's server then moves it
        // with the default output, in the same cycle as the applications'
        // streams; PulseAudio does not promise to, so there the stream
        // follows by itself.
        const char* cil = sledovat && !pozadavek.monitor ? nullptr : nazevZdroje.constData();
        const bool vychoziVystup = sledovat && pozadavek.monitor;
        const std::int64_t naDodavku = std::max<std::int64_t>(pozadavek.snimkuNaDodavku, 1);
        // On PulseAudio the latency a monitor stream asks for is how far
        // ahead the output renders, and the silence an output rendered
        // ahead before a moved stream arrived stays in its monitor: the
        // default output's monitor asks for a short one. A call application
        // playing asks for shorter still, so it costs the capture nothing
        // then. PipeWire hands over fragments of the size asked for, each a
        // wake-up of this loop and of the track's write queue, and moves a
        // stream within a cycle or two of its graph whatever this stream
        // asks for. There a fragment of one and a half deliveries, handed
        // over whole, saves a third of those wake-ups. Its frames reach the
        // track at most 150 ms apart, as PulseAudio's do with the loop's
        // pause: half the silence after which a track takes a source for
        // stopped. A closed stream loses what PipeWire still holds towards
        // its next fragment: up to one fragment of a recording's end.
        std::int64_t fragment = naDodavku;
        if (d.pipewire) {
            fragment = std::llround(static_cast<double>(naDodavku) * dodavekNaFragmentPipeWire);
        } else if (vychoziVystup) {
            fragment = std::min<std::int64_t>(naDodavku,
                                              std::llround(spec->rate * fragmentVychozihoVystupu));
        }
        const std::int32_t stav =
            zaznam->otevri(cil, !sledovat, vychoziVystup && !d.pipewire, naDodavku, fragment,
                           pozadavek.nazev.isEmpty() ? QStringLiteral("Kvelo") : pozadavek.nazev);
        if (stav != 0) {
            return {nullptr, stav};
        }
        return {std::move(zaznam), 0};
    }

private:
    struct Zdroj {
        ZvukovyPristroj fakta;
        quint32 index = 0;
        quint32 karta = PA_INVALID_INDEX;
        bool monitor = false;
        pa_sample_spec spec{};
    };
    struct Vystup {
        ZvukovyPristroj fakta;
        quint32 karta = PA_INVALID_INDEX;
        QByteArray monitor;
        pa_sample_spec spec{};
    };

    struct Dotaz {
        bool chyba = false;
        std::vector<Zdroj> zdroje;
        std::vector<Vystup> vystupy;
        std::vector<Surovy> proudy;
        QByteArray vychoziVstup;
        QByteArray vychoziVystup;
        // The server is PipeWire's PulseAudio server.
        bool pipewire = false;
        Jadro* jadro = nullptr;
    };

    // Off the loop's thread only: the loop's callbacks must never wait for
    // the loop.
    bool nactiVse(Dotaz& d) {
        if (jadro_->naSmycce()) {
            return false;
        }
        d.jadro = jadro_.get();
        Jadro::Zamek z(*jadro_);
        if (!jadro_->pripoj()) {
            return false;
        }
        pa_context* k = jadro_->kontext();
        pa_operation* info = pa_context_get_server_info(k, &naServer, &d);
        pa_operation* vystupy = pa_context_get_sink_info_list(k, &naVystup, &d);
        pa_operation* zdroje = pa_context_get_source_info_list(k, &naZdroj, &d);
        return jadro_->dokonci({info, vystupy, zdroje}) && !d.chyba;
    }

    std::vector<ZvukovyPristroj> seznam(const Dotaz& d) const {
        std::unordered_set<quint32> kartySeVstupem;
        for (const Zdroj& z : d.zdroje) {
            if (!z.monitor && z.karta != PA_INVALID_INDEX) {
                kartySeVstupem.insert(z.karta);
            }
        }
        std::vector<ZvukovyPristroj> vysledek;
        for (const Vystup& v : d.vystupy) {
            ZvukovyPristroj p = v.fakta;
            p.sVstupem = v.karta != PA_INVALID_INDEX && kartySeVstupem.count(v.karta);
            vysledek.push_back(p);
        }
        for (const Zdroj& z : d.zdroje) {
            if (!z.monitor) {
                vysledek.push_back(z.fakta);
            }
        }
        return vysledek;
    }

    static std::optional<quint32> vychoziZ(const Dotaz& d, bool vstup) {
        if (vstup) {
            for (const Zdroj& z : d.zdroje) {
                // With no microphone the server falls back to a monitor:
                // then there is no input at all.
                if (z.fakta.uid.toUtf8() == d.vychoziVstup) {
                    return z.monitor ? std::nullopt : std::optional(z.fakta.id);
                }
            }
            return std::nullopt;
        }
        for (const Vystup& v : d.vystupy) {
            if (v.fakta.uid.toUtf8() == d.vychoziVystup) {
                return v.fakta.id;
            }
        }
        return std::nullopt;
    }

    std::optional<quint32> vychozi(bool vstup) {
        Dotaz d;
        if (!nactiVse(d)) {
            return std::nullopt;
        }
        return vychoziZ(d, vstup);
    }

    static void hotovo(Dotaz* d, int eol) {
        if (eol < 0) {
            d->chyba = true;
        }
        d->jadro->signal();
    }

    static void naServer(pa_context*, const pa_server_info* i, void* data) {
        auto* d = static_cast<Dotaz*>(data);
        if (i) {
            d->vychoziVstup = i->default_source_name ? i->default_source_name : "";
            d->vychoziVystup = i->default_sink_name ? i->default_sink_name : "";
            d->pipewire = i->server_name && std::strstr(i->server_name, "PipeWire");
        } else {
            d->chyba = true;
        }
        d->jadro->signal();
    }

    static void naZdroj(pa_context*, const pa_source_info* i, int eol, void* data) {
        auto* d = static_cast<Dotaz*>(data);
        if (eol != 0) {
            hotovo(d, eol);
            return;
        }
        Zdroj z;
        z.index = i->index;
        z.karta = i->card;
        z.monitor = i->monitor_of_sink != PA_INVALID_INDEX;
        z.spec = i->sample_spec;
        z.fakta = fakta(*i, idVstupu(i->index), (i->flags & PA_SOURCE_HARDWARE) != 0,
                        i->state == PA_SOURCE_RUNNING);
        d->zdroje.push_back(std::move(z));
    }

    static void naVystup(pa_context*, const pa_sink_info* i, int eol, void* data) {
        auto* d = static_cast<Dotaz*>(data);
        if (eol != 0) {
            hotovo(d, eol);
            return;
        }
        Vystup v;
        v.karta = i->card;
        v.monitor = i->monitor_source_name ? i->monitor_source_name : "";
        v.spec = i->sample_spec;
        v.fakta = fakta(*i, idVystupu(i->index), (i->flags & PA_SINK_HARDWARE) != 0,
                        i->state == PA_SINK_RUNNING);
        d->vystupy.push_back(std::move(v));
    }

    static void naNahravani(pa_context*, const pa_source_output_info* i, int eol, void* data) {
        auto* d = static_cast<Dotaz*>(data);
        if (eol != 0) {
            hotovo(d, eol);
            return;
        }
        d->proudy.push_back({zProplistu(i->proplist, true, i->corked), i->source});
    }

    static void naPrehravani(pa_context*, const pa_sink_input_info* i, int eol, void* data) {
        auto* d = static_cast<Dotaz*>(data);
        if (eol != 0) {
            hotovo(d, eol);
            return;
        }
        d->proudy.push_back({zProplistu(i->proplist, false, i->corked), PA_INVALID_INDEX});
    }

    std::shared_ptr<Jadro> jadro_;
};

}  // namespace

std::unique_ptr<ZvukovySystem> otevriZvukovySystem() {
    return std::make_unique<PulseZvukovySystem>();
}

std::shared_ptr<ZvukovySystem> sdilenyZvukovySystem() {
    static const std::shared_ptr<ZvukovySystem> sdileny = otevriZvukovySystem();
    return sdileny;
}

}  // namespace kvelo
