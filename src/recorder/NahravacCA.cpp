/*
 * Answers small questions about sound devices by asking the given ZvukovySystem afresh on each
 * call and keeping nothing. Values that carry no information, such as device 0, an empty name or a
 * zero rate, become an empty optional, so callers test for one kind of absence only. The yes-or-no
 * questions answer false when the device or list can't be read.
 */
#include "recorder/NahravacCA.h"

#include <unistd.h>

namespace kvelo::NahravacCA {

std::optional<quint32> vychoziVstup(ZvukovySystem& zvuk) {
    const std::optional<quint32> id = zvuk.vychoziVstup();
    // An empty optional doesn't compare equal to 0, so it passes through as it is; only a reported
    // 0 is turned into nothing.
    return id == 0U ? std::nullopt : id;
}

std::optional<quint32> vychoziVystup(ZvukovySystem& zvuk) {
    const std::optional<quint32> id = zvuk.vychoziVystup();
    return id == 0U ? std::nullopt : id;
}

std::optional<QString> nazev(ZvukovySystem& zvuk, quint32 zarizeni) {
    const std::optional<ZvukovyPristroj> p = zvuk.pristroj(zarizeni);
    return p && !p->nazev.isEmpty() ? std::optional(p->nazev) : std::nullopt;
}

std::optional<QString> uid(ZvukovySystem& zvuk, quint32 zarizeni) {
    const std::optional<ZvukovyPristroj> p = zvuk.pristroj(zarizeni);
    return p && !p->uid.isEmpty() ? std::optional(p->uid) : std::nullopt;
}

std::optional<PrenosZvuku> typPrenosu(ZvukovySystem& zvuk, quint32 zarizeni) {
    const std::optional<ZvukovyPristroj> p = zvuk.pristroj(zarizeni);
    return p ? std::optional(p->prenos) : std::nullopt;
}

std::optional<double> frekvence(ZvukovySystem& zvuk, quint32 zarizeni) {
    const std::optional<ZvukovyPristroj> p = zvuk.pristroj(zarizeni);
    return p && p->frekvence > 0 ? std::optional(p->frekvence) : std::nullopt;
}

bool vstupZtlumen(ZvukovySystem& zvuk, quint32 zarizeni) {
    const std::optional<ZvukovyPristroj> p = zvuk.pristroj(zarizeni);
    // An output is never reported as a muted input, even when it is muted itself.
    return p && !p->vystup && p->ztlumen;
}

bool zije(ZvukovySystem& zvuk, quint32 zarizeni) {
    // Device 0 is ruled out before the server is asked.
    return zarizeni != 0 && zvuk.pristroj(zarizeni).has_value();
}

bool bezi(ZvukovySystem& zvuk, quint32 zarizeni) {
    const std::optional<ZvukovyPristroj> p = zvuk.pristroj(zarizeni);
    return p && p->bezi;
}

int pocetVstupnichStreamu(ZvukovySystem& zvuk, quint32 zarizeni) {
    const std::optional<ZvukovyPristroj> p = zvuk.pristroj(zarizeni);
    // The count is 0 or 1 only. An output that also has an input counts as 1, although
    // formatVstupu() gives no format for it.
    return p && (!p->vystup || p->sVstupem) ? 1 : 0;
}

bool maSkutecnyVstup(ZvukovySystem& zvuk) {
    const std::optional<quint32> vstup = vychoziVstup(zvuk);
    return vstup && pocetVstupnichStreamu(zvuk, *vstup) > 0;
}

std::optional<FormatVstupu> formatVstupu(ZvukovySystem& zvuk, quint32 zarizeni) {
    const std::optional<ZvukovyPristroj> p = zvuk.pristroj(zarizeni);
    // Written as a negated comparison, the rate test also rejects NaN.
    if (!p || p->vystup || !(p->frekvence > 0) || p->kanaly <= 0) {
        return std::nullopt;
    }
    // All channels go into a single entry: a stereo input at 48000 Hz gives 48000 and {2}.
    return FormatVstupu{p->frekvence, {p->kanaly}};
}

std::optional<quint32> vestavenyVstup(ZvukovySystem& zvuk) {
    const std::optional<std::vector<ZvukovyPristroj>> vse = zvuk.pristroje();
    if (!vse) {
        return std::nullopt;
    }
    // With several built-in inputs, the first in the server's order is taken.
    for (const ZvukovyPristroj& p : *vse) {
        if (p.prenos == PrenosZvuku::vestaveny && !p.vystup) {
            return p.id;
        }
    }
    return std::nullopt;
}

bool jinyProcesPrehrava(ZvukovySystem& zvuk) {
    const std::optional<std::vector<ZvukovyProud>> proudy = zvuk.proudy();
    if (!proudy) {
        // An unreadable list counts as nobody playing, so false doesn't prove silence.
        return false;
    }
    const qint32 ja = static_cast<qint32>(::getpid());
    for (const ZvukovyProud& p : *proudy) {
        // Streams of this process are left out, so its own playback doesn't count.
        if (!p.vstup && p.bezi && p.pid != ja) {
            return true;
        }
    }
    return false;
}

}  // namespace kvelo::NahravacCA
