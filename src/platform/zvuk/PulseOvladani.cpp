/*
 * Changes the sound server's default sink or source, and plays a buffer of single-channel samples
 * on a named output or on the default one. Each call opens its own connection with its own loop
 * thread, issues its request under the loop's lock, then lets the lock go and polls for the
 * outcome. The connection for a default change lasts only as long as the call. For playback, the
 * connection, stream and samples move into the returned object, and destroying it ends the sound.
 */
#include "platform/zvuk/ZvukoveOvladani.h"

#include <pulse/pulseaudio.h>

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>

namespace kvelo::ZvukoveOvladani {

namespace {

// How long connecting or one request may take before it counts as failed;
// it only bounds a server that hangs.
constexpr int limitMs = 3000;

// A connection on a threaded main loop of its own, which also serves the
// callbacks of its streams.
class Spojeni {
public:
    Spojeni() : smycka_(pa_threaded_mainloop_new()) {}

    // The lock is released before the stop, because stopping joins the loop's thread, which needs
    // the lock to leave its loop. The context goes before the loop whose API it was made with.
    ~Spojeni() {
        if (!smycka_) {
            return;
        }
        {
            Zamek z(*this);
            if (kontext_) {
                pa_context_disconnect(kontext_);
            }
        }
        pa_threaded_mainloop_stop(smycka_);
        if (kontext_) {
            pa_context_unref(kontext_);
        }
        pa_threaded_mainloop_free(smycka_);
    }

    Spojeni(const Spojeni&) = delete;
    Spojeni& operator=(const Spojeni&) = delete;

    // Not for use inside a callback: the loop's thread already holds the lock there, and the
    // library forbids taking it again from that thread.
    struct Zamek {
        explicit Zamek(Spojeni& s) : s_(s.smycka_) { pa_threaded_mainloop_lock(s_); }
        ~Zamek() { pa_threaded_mainloop_unlock(s_); }
        Zamek(const Zamek&) = delete;
        Zamek& operator=(const Zamek&) = delete;
        pa_threaded_mainloop* s_;
    };

    // Call it once per object, since it sets kontext_ without looking at an earlier one. The
    // connect call only begins the handshake; the loop's thread carries it on, so the result has
    // to be polled.
    bool pripoj() {
        if (!smycka_) {
            return false;
        }
        {
            Zamek z(*this);
            kontext_ = pa_context_new(pa_threaded_mainloop_get_api(smycka_), "Kvelo");
            if (!kontext_ ||
                pa_context_connect(kontext_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
                return false;
            }
        }
        if (pa_threaded_mainloop_start(smycka_) < 0) {
            return false;
        }
        return cekej([this] {
            const pa_context_state_t s = pa_context_get_state(kontext_);
            return s == PA_CONTEXT_READY ? 1 : PA_CONTEXT_IS_GOOD(s) ? 0 : -1;
        });
    }

    // Polls `stav` under the loop's lock until it answers 1 (true) or -1
    // (false), or the time runs out (false).
    template <typename F>
    bool cekej(F stav) {
        const QDeadlineTimer limit(limitMs);
        while (true) {
            {
                Zamek z(*this);
                const int s = stav();
                if (s != 0) {
                    return s > 0;
                }
            }
            // Tested after the state, so an answer that arrives during the last sleep still
            // counts.
            if (limit.hasExpired()) {
                return false;
            }
            // Sleeps without the lock; this gap is where the loop's thread gets to run and change
            // the state.
            QThread::msleep(5);
        }
    }

    // Waits for an operation to finish; false when it could not be made.
    bool dokonci(pa_operation* op) {
        if (!op) {
            return false;
        }
        // A cancelled operation also counts as finished, so true does not mean that the server
        // agreed; that comes through the operation's own callback.
        const bool hotovo =
            cekej([op] { return pa_operation_get_state(op) == PA_OPERATION_RUNNING ? 0 : 1; });
        Zamek z(*this);
        pa_operation_unref(op);
        return hotovo;
    }

    pa_threaded_mainloop* smycka_;
    pa_context* kontext_ = nullptr;
};

// Leaves 0 to mean that no answer came, so a caller testing for more than 0 treats a refusal and a
// missing answer alike.
void naUspech(pa_context*, int uspech, void* vysledek) {
    *static_cast<int*>(vysledek) = uspech ? 1 : -1;
}

// The playback stream and what its write callback reads; the callback runs
// on the connection's loop thread and is the only one to touch `pozice`.
class PulsePrehravani final : public Prehravani {
public:
    // Runs before the members are destroyed, so the loop still exists here. Clearing the callback
    // under the lock ensures that zapis is not running and will not start again with a pointer to
    // this object.
    ~PulsePrehravani() override {
        if (proud_) {
            {
                Spojeni::Zamek z(spojeni_);
                pa_stream_set_write_callback(proud_, nullptr, nullptr);
                pa_stream_disconnect(proud_);
                pa_stream_unref(proud_);
            }
            proud_ = nullptr;
        }
    }

    static void zapis(pa_stream* s, size_t bajtu, void* ja) {
        auto* p = static_cast<PulsePrehravani*>(ja);
        const std::size_t naSnimek = sizeof(float) * static_cast<std::size_t>(p->kanaly_);
        void* data = nullptr;
        // The call may change bajtu to the size of the block it provides, so the frames are
        // counted only afterwards.
        if (pa_stream_begin_write(s, &data, &bajtu) < 0 || !data) {
            return;
        }
        const std::size_t snimku = bajtu / naSnimek;
        auto* cil = static_cast<float*>(data);
        for (std::size_t i = 0; i < snimku; ++i) {
            // One sample serves every channel of a frame. Past the end the stream is fed silence
            // and keeps running until its owner drops it.
            const float v = p->pozice_ < p->vzorky_.size() ? p->vzorky_[p->pozice_] : 0.0f;
            ++p->pozice_;
            std::fill_n(cil + i * static_cast<std::size_t>(p->kanaly_), p->kanaly_, v);
        }
        // Only whole frames are written: with two channels a frame takes 8 bytes, so 4096 bytes
        // hold 512 frames.
        pa_stream_write(s, data, snimku * naSnimek, nullptr, 0, PA_SEEK_RELATIVE);
    }

    // Declared first and so destroyed last, after the samples.
    Spojeni spojeni_;
    pa_stream* proud_ = nullptr;
    std::vector<float> vzorky_;
    std::size_t pozice_ = 0;
    int kanaly_ = 1;
};

}  // namespace

bool nastavVychozi(const QString& uid, bool vystup) {
    Spojeni s;
    if (!s.pripoj()) {
        return false;
    }
    int vysledek = 0;
    pa_operation* op = nullptr;
    {
        Spojeni::Zamek z(s);
        const QByteArray jmeno = uid.toUtf8();
        op = vystup
                 ? pa_context_set_default_sink(s.kontext_, jmeno.constData(), &naUspech, &vysledek)
                 : pa_context_set_default_source(s.kontext_, jmeno.constData(), &naUspech,
                                                 &vysledek);
    }
    // The wait takes the lock itself between sleeps, so the block above must have released it
    // first.
    return s.dokonci(op) && vysledek > 0;
}

StartPrehravani prehraj(const QString& uid, double frekvence, int kanaly, std::vector<float> vzorky,
                        bool sVychozim) {
    StartPrehravani start;
    auto p = std::make_unique<PulsePrehravani>();
    p->vzorky_ = std::move(vzorky);
    // The lower bound keeps the frame size in zapis from being zero, the upper one is the
    // library's limit: 0 becomes 1 and 40 becomes 32.
    p->kanaly_ = std::clamp(kanaly, 1, static_cast<int>(PA_CHANNELS_MAX));
    if (!p->spojeni_.pripoj()) {
        // Reported for any failed connection, a timeout included.
        start.stav = PA_ERR_CONNECTIONREFUSED;
        return start;
    }
    const pa_sample_spec format{PA_SAMPLE_FLOAT32LE, static_cast<std::uint32_t>(frekvence),
                                static_cast<std::uint8_t>(p->kanaly_)};
    {
        Spojeni::Zamek z(p->spojeni_);
        if (!pa_sample_spec_valid(&format)) {
            start.stav = PA_ERR_INVALID;
            // On this and the later early returns the lock is released before p is destroyed, as
            // it belongs to the inner block.
            return start;
        }
        p->proud_ = pa_stream_new(p->spojeni_.kontext_, "Kvelo – zkušební zvuk", &format, nullptr);
        if (!p->proud_) {
            start.stav = pa_context_errno(p->spojeni_.kontext_);
            return start;
        }
        start.vytvoreno = true;
        // Set before connecting, so the server's first request for data finds it. The pointer
        // stays valid when p is moved into the result, because only ownership changes hands.
        pa_stream_set_write_callback(p->proud_, &PulsePrehravani::zapis, p.get());
        const QByteArray jmeno = uid.toUtf8();
        // Tied to this output, so a change of the default does not move it;
        // or, named no output, a stream the server keeps on the default.
        // A short buffer, so that the sound starts right after the launch.
        pa_buffer_attr atributy;
        atributy.maxlength = static_cast<std::uint32_t>(-1);
        // At 48000 Hz in stereo, 50 ms are 2400 frames, or 19200 bytes. The fields set to -1 leave
        // the choice to the server.
        atributy.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(50'000, &format));
        atributy.prebuf = static_cast<std::uint32_t>(-1);
        atributy.minreq = static_cast<std::uint32_t>(-1);
        atributy.fragsize = static_cast<std::uint32_t>(-1);
        const int vlajky = PA_STREAM_START_UNMUTED | PA_STREAM_ADJUST_LATENCY |
                           (sVychozim ? 0 : PA_STREAM_DONT_MOVE);
        if (pa_stream_connect_playback(p->proud_, sVychozim ? nullptr : jmeno.constData(),
                                       &atributy, static_cast<pa_stream_flags_t>(vlajky), nullptr,
                                       nullptr) < 0) {
            start.stav = pa_context_errno(p->spojeni_.kontext_);
            return start;
        }
    }
    pa_stream* proud = p->proud_;
    start.spusteno = p->spojeni_.cekej([proud] {
        const pa_stream_state_t s = pa_stream_get_state(proud);
        return s == PA_STREAM_READY ? 1 : PA_STREAM_IS_GOOD(s) ? 0 : -1;
    });
    // Otherwise p keeps the stream and the return tears it down with its connection.
    if (start.spusteno) {
        start.prehravani = std::move(p);
    }
    return start;
}

}  // namespace kvelo::ZvukoveOvladani
