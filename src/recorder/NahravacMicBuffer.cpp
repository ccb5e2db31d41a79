/*
 * Converts what a capture callback delivers into the buffers a track stores. For the microphone,
 * rozeber() first checks a list against the layout fixed at creation, and prevedDo() then copies
 * or averages the samples; prevezmi() joins both steps and allocates the result, while a capture
 * callback can call the two itself and supply the memory. For computer sound, okno() finds the
 * blocks that belong to the tap and vyber() makes a buffer of them. prevedDo() does no checks of
 * its own, so it must follow a successful rozeber() on the same list.
 */
#include "recorder/NahravacMicBuffer.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace kvelo {

namespace {

using Druh = NahravacMicBuffer::Vysledek::Druh;

NahravacMicBuffer::Vysledek vysledek(Druh druh) {
    return {druh, std::nullopt};
}

}  // namespace

NahravacMicBuffer::NahravacMicBuffer(FormatZvuku format, std::vector<int> kanaly, bool doMona)
    : format_(format), kanaly_(std::move(kanaly)), doMona_(doMona) {}

std::optional<NahravacMicBuffer> NahravacMicBuffer::vytvor(double frekvence,
                                                           std::vector<int> kanaly) {
    if (kanaly.empty() || !(frekvence > 0) ||
        std::any_of(kanaly.begin(), kanaly.end(), [](int k) { return k <= 0; })) {
        return std::nullopt;
    }
    const int celkem = std::accumulate(kanaly.begin(), kanaly.end(), 0);
    // The total over all streams decides: {2} and {1, 1} keep two channels, while {2, 1} and {4}
    // become mono.
    const bool doMona = celkem >= monoOdKanalu;
    const FormatZvuku format{frekvence, doMona ? 1 : celkem, DruhVzorku::float32, false};
    return NahravacMicBuffer(format, std::move(kanaly), doMona);
}

NahravacMicBuffer::Rozbor NahravacMicBuffer::rozeber(std::span<const BlokZvuku> seznam) const {
    if (seznam.size() != kanaly_.size()) {
        return {Druh::nesedi};
    }
    std::int64_t snimku = -1;
    for (std::size_t i = 0; i < seznam.size(); ++i) {
        const int c = kanaly_[i];
        if (seznam[i].kanaly != c) {
            return {Druh::nesedi};
        }
        // Four bytes per float sample: 4800 bytes in a two-channel stream make 600 frames. The
        // division drops an incomplete last frame.
        const auto n =
            static_cast<std::int64_t>(seznam[i].bajtu / (static_cast<std::size_t>(c) * 4));
        if (snimku >= 0 && n != snimku) {
            return {Druh::nesedi};
        }
        // A null pointer is accepted for a stream without frames, which then counts as empty
        // rather than as a mismatch.
        if (n >= 1 && seznam[i].data == nullptr) {
            return {Druh::nesedi};
        }
        snimku = n;
    }
    if (snimku <= 0) {
        return {Druh::prazdny};
    }
    return {Druh::buffer, snimku};
}

void NahravacMicBuffer::prevedDo(std::span<const BlokZvuku> seznam, std::int64_t od,
                                 std::int64_t pocet, float* cil) const {
    if (doMona_) {
        const int celkem = std::accumulate(kanaly_.begin(), kanaly_.end(), 0);
        // Each channel weighs the same across all streams. With streams of 2 and 1 channels every
        // sample counts for a third, whichever stream it came from.
        const float podil = 1.0f / static_cast<float>(celkem);
        std::fill(cil, cil + pocet, 0.0f);
        for (std::size_t i = 0; i < seznam.size(); ++i) {
            const int c = kanaly_[i];
            // Source samples are interleaved, so skipping `od` frames means skipping c * od
            // floats.
            const auto* z = reinterpret_cast<const float*>(seznam[i].data) + c * od;
            for (std::int64_t k = 0; k < pocet; ++k) {
                float soucet = 0;
                for (int l = 0; l < c; ++l) {
                    soucet += z[c * k + l];
                }
                cil[k] += soucet * podil;
            }
        }
        return;
    }
    std::int64_t index = 0;
    for (std::size_t i = 0; i < seznam.size(); ++i) {
        const int c = kanaly_[i];
        const auto* z = reinterpret_cast<const float*>(seznam[i].data) + c * od;
        for (int l = 0; l < c; ++l) {
            // `index` counts the channels of the streams already done, so each channel gets its
            // own run of `pocet` floats. With two mono streams and 480 frames, the second starts
            // at float 480.
            float* kanal = cil + (index + l) * pocet;
            for (std::int64_t k = 0; k < pocet; ++k) {
                kanal[k] = z[c * k + l];
            }
        }
        index += c;
    }
}

NahravacMicBuffer::Vysledek NahravacMicBuffer::prevezmi(std::span<const BlokZvuku> seznam) const {
    const Rozbor r = rozeber(seznam);
    if (r.druh != Druh::buffer) {
        return vysledek(r.druh);
    }
    auto vystup = BufferPcm::novy(format_, r.snimku);
    // A buffer that could not be made is reported as empty, not as a mismatch, so the caller does
    // not take it for a changed format.
    if (!vystup) {
        return vysledek(Druh::prazdny);
    }
    vystup->nastavDelku(r.snimku);
    // A new buffer keeps its channels one after another, as prevedDo writes
    // them.
    prevedDo(seznam, 0, r.snimku, vystup->plovouci(0));
    return {Druh::buffer, std::move(vystup)};
}

std::optional<BufferPcm> NahravacMicBuffer::mono(const BufferPcm& buffer) {
    const FormatZvuku& f = buffer.format();
    const std::int64_t n = buffer.delka();
    const int c = f.kanaly;
    if (c < monoOdKanalu || n <= 0 || f.vzorek != DruhVzorku::float32 ||
        static_cast<int>(buffer.bloky().size()) != f.bloku()) {
        return std::nullopt;
    }
    // Every block is checked for the full n frames before anything is read, because the mixing
    // loop below has no bounds checks.
    const std::size_t potreba = static_cast<std::size_t>(n) * f.bajtuNaSnimek();
    for (const BlokZvuku& b : buffer.bloky()) {
        if (b.data == nullptr || b.bajtu < potreba) {
            return std::nullopt;
        }
    }
    auto vystup = BufferPcm::novy({f.frekvence, 1, DruhVzorku::float32, false}, n);
    if (!vystup) {
        return std::nullopt;
    }
    vystup->nastavDelku(n);
    float* cil = vystup->plovouci(0);
    const float podil = 1.0f / static_cast<float>(c);
    for (std::int64_t k = 0; k < n; ++k) {
        float soucet = 0;
        for (int l = 0; l < c; ++l) {
            // Interleaved data sits in one block with the channels side by side; otherwise each
            // channel has its own block.
            soucet += f.prokladany ? buffer.plovouci(0)[k * c + l] : buffer.plovouci(l)[k];
        }
        cil[k] = soucet * podil;
    }
    return vystup;
}

namespace NahravacSystemBuffer {

std::optional<std::span<const BlokZvuku>> okno(std::span<const BlokZvuku> seznam,
                                               const FormatZvuku& format) {
    const std::size_t n = static_cast<std::size_t>(std::max(format.bloku(), 0));
    const int e = format.kanalyBloku();
    if (n == 0 || seznam.size() < n) {
        return std::nullopt;
    }
    if (seznam.size() == n) {
        return seznam;
    }
    // Searches from the end, so the last fitting run wins. With 3 blocks and n = 1 the start goes
    // 2, 1, 0; the decrement inside the condition keeps the unsigned index from wrapping before
    // the loop ends.
    for (std::size_t zacatek = seznam.size() - n + 1; zacatek-- > 0;) {
        const auto okno = seznam.subspan(zacatek, n);
        if (!std::all_of(okno.begin(), okno.end(),
                         [e](const BlokZvuku& b) { return b.kanaly == e; })) {
            continue;
        }
        const auto naSnimek = static_cast<std::size_t>(format.bajtuNaSnimek());
        // Once a run fits by channels, too little data in it ends the search; an earlier run is
        // not tried, since it would belong to another stream.
        if (naSnimek == 0 || okno[0].bajtu < naSnimek) {
            return std::nullopt;
        }
        return okno;
    }
    return std::nullopt;
}

std::optional<BufferPcm> vyber(std::span<const BlokZvuku> seznam, const FormatZvuku& format) {
    const std::optional<std::span<const BlokZvuku>> o = okno(seznam, format);
    if (!o) {
        return std::nullopt;
    }
    // okno() returns a run as long as the whole list only when it is the list itself, so there is
    // nothing to cut out and no copy is made.
    if (o->size() == seznam.size()) {
        return BufferPcm::obal(format, {seznam.begin(), seznam.end()});
    }
    const auto naSnimek = static_cast<std::size_t>(format.bajtuNaSnimek());
    // The first block of the run sets the frame count for all of them.
    auto vystup = BufferPcm::novy(format, static_cast<std::int64_t>((*o)[0].bajtu / naSnimek));
    if (!vystup) {
        return std::nullopt;
    }
    vystup->nastavDelku(vystup->kapacita());
    for (std::size_t i = 0; i < o->size(); ++i) {
        const BlokZvuku& cil = vystup->bloky()[i];
        if ((*o)[i].data == nullptr || cil.data == nullptr) {
            return std::nullopt;
        }
        // Copies the shorter of the two sizes, so neither block is overrun when their lengths
        // differ.
        std::memcpy(cil.data, (*o)[i].data, std::min((*o)[i].bajtu, cil.bajtu));
    }
    return vystup;
}

}  // namespace NahravacSystemBuffer
BlokZvuku blokZaznamu(const DataZaznamu& data) {
    // The block type holds a writable pointer, hence the cast; the converters here only read
    // through it. 4800 frames of 2 channels give 38400 bytes.
    return {data.kanaly, reinterpret_cast<std::byte*>(const_cast<float*>(data.vzorky)),
            static_cast<std::size_t>(data.snimku) * static_cast<std::size_t>(data.kanaly) *
                sizeof(float)};
}

}  // namespace kvelo
