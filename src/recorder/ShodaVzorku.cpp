#include "recorder/ShodaVzorku.h"

#include <algorithm>
#include <cmath>

namespace kvelo::ShodaVzorku {

namespace {

// Appends the first channel of frames `od` … `od + pocet - 1` of a float
// buffer to `cil`; false, appending nothing, for another sample type.
bool pripojPrvniKanal(const BufferPcm& buffer, std::int64_t od, std::int64_t pocet,
                      std::vector<float>& cil) {
    const FormatZvuku& f = buffer.format();
    if (f.vzorek != DruhVzorku::float32 || buffer.bloky().empty() || od < 0 ||
        od + pocet > buffer.delka() || pocet <= 0) {
        return false;
    }
    const float* data = buffer.plovouci(0);
    const auto krok = static_cast<std::int64_t>(f.kanalyBloku());
    const std::size_t zacatek = cil.size();
    cil.resize(zacatek + static_cast<std::size_t>(pocet));
    for (std::int64_t i = 0; i < pocet; ++i) {
        cil[zacatek + static_cast<std::size_t>(i)] = data[(od + i) * krok];
    }
    return true;
}

}  // namespace

std::vector<float> prvniKanal(const BufferPcm& buffer, std::int64_t od, std::int64_t pocet) {
    std::vector<float> v;
    if (pocet > 0) {
        v.reserve(static_cast<std::size_t>(pocet));
    }
    pripojPrvniKanal(buffer, od, pocet, v);
    return v;
}

// Called for every buffer the writer writes: the samples go straight into
// the history, whose room is kept, so that writing allocates nothing.
void Historie::pridej(const BufferPcm& buffer, std::int64_t od, std::int64_t pocet,
                      std::int64_t snimek) {
    if (snimek != konec_) {
        vzorky_.clear();
    }
    const bool pridano = pripojPrvniKanal(buffer, od, pocet, vzorky_);
    if (!pridano) {
        vzorky_.clear();
    }
    konec_ = snimek + (pridano ? pocet : 0);
    // Trimmed in steps, not at every buffer.
    const auto n = static_cast<std::int64_t>(vzorky_.size());
    const auto delka = static_cast<std::int64_t>(buffer.format().frekvence);
    if (n > delka + delka / 2) {
        vzorky_.erase(vzorky_.begin(), vzorky_.begin() + (n - delka));
    }
}

std::optional<std::int64_t> okenko(std::span<const float> vzorky) {
    const auto n = static_cast<std::int64_t>(vzorky.size());
    for (std::int64_t od = 0; od + okno <= n; od += okno) {
        double energie = 0;
        float nejmene = vzorky[od];
        float nejvic = vzorky[od];
        for (std::int64_t k = 0; k < okno; ++k) {
            const float x = vzorky[od + k];
            energie += static_cast<double>(x) * x;
            nejmene = std::min(nejmene, x);
            nejvic = std::max(nejvic, x);
        }
        // Below about −60 dBFS the rounding of quiet samples could match
        // by chance.
        if (energie / okno >= 1e-6 && nejvic - nejmene > 16 * tolerance) {
            return od;
        }
    }
    return std::nullopt;
}

Nalez najdi(std::span<const float> kde, std::span<const float> hledane, std::int64_t od) {
    Nalez nalez;
    if (od < 0 || od + okno > static_cast<std::int64_t>(hledane.size())) {
        return nalez;
    }
    const float* h = hledane.data() + od;
    const auto n = static_cast<std::int64_t>(kde.size());
    for (std::int64_t l = 0; l + okno <= n; ++l) {
        std::int64_t k = 0;
        while (k < okno && std::fabs(kde[l + k] - h[k]) <= tolerance) {
            ++k;
        }
        if (k == okno) {
            if (nalez.druh == Nalez::Druh::jedno) {
                nalez.druh = Nalez::Druh::vice;
                return nalez;
            }
            nalez = {Nalez::Druh::jedno, l};
        }
    }
    return nalez;
}

}  // namespace kvelo::ShodaVzorku
