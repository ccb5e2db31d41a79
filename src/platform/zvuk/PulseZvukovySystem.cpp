#include "platform/zvuk/ZvukovySystem.h"

#include <pulse/pulseaudio.h>

#include <chrono>
#include <unordered_set>

namespace kvelo {

namespace {

// How long one question to the server may take before it counts as unanswered.
constexpr auto limitDotazu = std::chrono::milliseconds(1500);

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

class PulseZvukovySystem final : public ZvukovySystem {
public:
    PulseZvukovySystem() : smycka_(pa_mainloop_new()) {}

    ~PulseZvukovySystem() override {
        odpoj();
        if (smycka_) {
            pa_mainloop_free(smycka_);
        }
    }

    PulseZvukovySystem(const PulseZvukovySystem&) = delete;
    PulseZvukovySystem& operator=(const PulseZvukovySystem&) = delete;

    std::optional<std::vector<ZvukoveZarizeni>> zarizeni() override {
        Dotaz d;
        if (!pripoj()) {
            return std::nullopt;
        }
        d.cekajici = 1;
        pa_operation* op =
            pa_context_get_source_info_list(kontext_, &PulseZvukovySystem::naZdroj, &d);
        if (!dokonci({op}, d)) {
            return std::nullopt;
        }
        std::vector<ZvukoveZarizeni> vysledek;
        for (const Zdroj& z : d.zdroje) {
            if (!z.monitor) {
                vysledek.push_back({z.id, z.bezi});
            }
        }
        return vysledek;
    }

    std::optional<std::vector<ZvukovyProud>> proudy() override {
        Dotaz d;
        if (!pripoj()) {
            return std::nullopt;
        }
        d.cekajici = 3;
        pa_operation* zdroje =
            pa_context_get_source_info_list(kontext_, &PulseZvukovySystem::naZdroj, &d);
        pa_operation* nahravani =
            pa_context_get_source_output_info_list(kontext_, &PulseZvukovySystem::naNahravani, &d);
        pa_operation* prehravani =
            pa_context_get_sink_input_info_list(kontext_, &PulseZvukovySystem::naPrehravani, &d);
        if (!dokonci({zdroje, nahravani, prehravani}, d)) {
            return std::nullopt;
        }
        std::unordered_set<quint32> monitory;
        for (const Zdroj& z : d.zdroje) {
            if (z.monitor) {
                monitory.insert(z.id);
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

private:
    struct Zdroj {
        quint32 id = 0;
        bool monitor = false;
        bool bezi = false;
    };

    struct Dotaz {
        int cekajici = 0;
        bool chyba = false;
        std::vector<Zdroj> zdroje;
        std::vector<Surovy> proudy;
    };

    static void hotovo(Dotaz* d, int eol) {
        if (eol < 0) {
            d->chyba = true;
        }
        --d->cekajici;
    }

    static void naZdroj(pa_context*, const pa_source_info* i, int eol, void* data) {
        auto* d = static_cast<Dotaz*>(data);
        if (eol != 0) {
            hotovo(d, eol);
            return;
        }
        d->zdroje.push_back(
            {i->index, i->monitor_of_sink != PA_INVALID_INDEX, i->state == PA_SOURCE_RUNNING});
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

    // Runs the main loop until `hotovo` holds, the connection fails or the
    // limit passes; false in the last two cases.
    template <typename Podminka>
    bool tocDokud(Podminka hotovo) {
        const auto konec = std::chrono::steady_clock::now() + limitDotazu;
        while (!hotovo()) {
            if (!kontext_ || !PA_CONTEXT_IS_GOOD(pa_context_get_state(kontext_))) {
                return false;
            }
            const auto zbyva = std::chrono::duration_cast<std::chrono::microseconds>(
                konec - std::chrono::steady_clock::now());
            if (zbyva.count() <= 0) {
                return false;
            }
            if (pa_mainloop_prepare(smycka_, static_cast<int>(zbyva.count())) < 0 ||
                pa_mainloop_poll(smycka_) < 0 || pa_mainloop_dispatch(smycka_) < 0) {
                return false;
            }
        }
        return true;
    }

    bool dokonci(std::initializer_list<pa_operation*> operace, Dotaz& d) {
        bool ok = true;
        for (pa_operation* op : operace) {
            if (!op) {
                ok = false;
            }
        }
        if (ok) {
            ok = tocDokud([&] { return d.cekajici <= 0; }) && !d.chyba;
        }
        for (pa_operation* op : operace) {
            if (op) {
                if (pa_operation_get_state(op) == PA_OPERATION_RUNNING) {
                    pa_operation_cancel(op);
                }
                pa_operation_unref(op);
            }
        }
        if (!ok) {
            // A half-answered connection may still deliver the old answers
            // later; a fresh one is cleaner than sorting them out.
            odpoj();
        }
        return ok;
    }

    bool pripoj() {
        if (!smycka_) {
            return false;
        }
        if (kontext_ && pa_context_get_state(kontext_) == PA_CONTEXT_READY) {
            return true;
        }
        odpoj();
        pa_proplist* vlastnosti = pa_proplist_new();
        pa_proplist_sets(vlastnosti, PA_PROP_APPLICATION_NAME, "Kvelo");
        pa_proplist_sets(vlastnosti, PA_PROP_APPLICATION_ID, "com.kvelo.mac.detekce");
        kontext_ = pa_context_new_with_proplist(pa_mainloop_get_api(smycka_), "Kvelo", vlastnosti);
        pa_proplist_free(vlastnosti);
        if (!kontext_ ||
            pa_context_connect(kontext_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            odpoj();
            return false;
        }
        if (!tocDokud([&] { return pa_context_get_state(kontext_) == PA_CONTEXT_READY; })) {
            odpoj();
            return false;
        }
        return true;
    }

    void odpoj() {
        if (kontext_) {
            pa_context_disconnect(kontext_);
            pa_context_unref(kontext_);
            kontext_ = nullptr;
        }
    }

    pa_mainloop* smycka_ = nullptr;
    pa_context* kontext_ = nullptr;
};

}  // namespace

std::unique_ptr<ZvukovySystem> otevriZvukovySystem() {
    return std::make_unique<PulseZvukovySystem>();
}

}  // namespace kvelo
