#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace kvelo::aec {

// One input track: a 16 kHz mono 16-bit PCM WAV file opened for the whole run.
// Samples are read on demand through a cache, so memory does not grow with the
// length of the recording; the alignment and the run both read around a moving
// position, slightly backwards as well as forwards.
class WavVstup {
public:
    // Opens and checks the file; throws ChybaAec with the reader's message.
    explicit WavVstup(const std::string& cesta);

    int64_t pocetVzorku() const { return pocet_; }

    // The sample at index `i`, or 0 outside the track.
    int16_t vzorek(int64_t i) {
        if (i < 0 || i >= pocet_) {
            return 0;
        }
        if (i < zacatekCache_ || i >= zacatekCache_ + platnychVCache_) {
            naplnCache(i);
            if (platnychVCache_ == 0) {
                return 0;
            }
        }
        return cache_[static_cast<size_t>(i - zacatekCache_)];
    }

    // The `n` samples from index `i` on, straight from the cache, when they
    // all lie inside the track; nullptr otherwise (or when the file cannot be
    // read there), and the caller reads them one by one.
    const int16_t* vzorky(int64_t i, int n) {
        if (i < 0 || i + n > pocet_) {
            return nullptr;
        }
        if (i < zacatekCache_ || i + n > zacatekCache_ + platnychVCache_) {
            naplnCache(i);
            if (i + n > zacatekCache_ + platnychVCache_) {
                return nullptr;
            }
        }
        return cache_.data() + (i - zacatekCache_);
    }

    // The `n` samples from index `od` on, as floats, into `cil`; zeros
    // outside the track.
    void ctiDo(int64_t od, int64_t n, float* cil);

    // The stretches [od, po) of at least `nejmene` samples that are all exact
    // zeros: digital silence, such as the gaps the pipeline fills between
    // segments. Reads the track once, front to back.
    struct Usek {
        int64_t od = 0;
        int64_t po = 0;
    };
    std::vector<Usek> digitalniTicho(int64_t nejmene);

private:
    void naplnCache(int64_t i);

    struct ZavriSoubor {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, ZavriSoubor> soubor_;
    int64_t posunDat_ = 0;
    int64_t pocet_ = 0;
    std::vector<int16_t> cache_;
    int64_t zacatekCache_ = 0;
    int64_t platnychVCache_ = 0;
};

}  // namespace kvelo::aec
