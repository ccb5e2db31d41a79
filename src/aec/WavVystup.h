#pragma once

#include "aec/WavVstup.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <sys/types.h>

namespace kvelo::aec {

// One output track: a 16 kHz mono 16-bit PCM WAV file with the plain 44-byte
// header. Processed samples come in as floats (±1 full scale); the first
// `zahodit` of them are the run's processing latency and are dropped, and the
// file is cut to `limit` samples, so that output sample i belongs to
// microphone sample i.
class WavVystup {
public:
    // Creates (or truncates) the file and writes a header for 0 samples;
    // throws ChybaAec "výstup nejde vytvořit: <path>".
    WavVystup(const std::string& cesta, int64_t zahodit, int64_t limit);

    // The file this writer created: a path that named nothing before the run
    // and now names a regular file. An existing file (or a device such as
    // /dev/null) is written to but never counts as created.
    struct Vytvoreny {
        std::string cesta;
        dev_t zarizeni = 0;
        ino_t uzel = 0;

        // Removes the file if the path still names the one that was created,
        // so that a failed run never deletes anything it did not make.
        void odstran() const;
    };
    const std::optional<Vytvoreny>& vytvoreny() const { return vytvoreny_; }
    ~WavVystup();
    WavVystup(const WavVystup&) = delete;
    WavVystup& operator=(const WavVystup&) = delete;

    // Output samples that belong to microphone samples inside these
    // stretches (sorted, not overlapping) are written as zeros: where the
    // microphone heard digital silence, the canceller's echo estimate must
    // not come out as sound.
    void nulujUseky(std::vector<WavVstup::Usek> useky) { ticho_ = std::move(useky); }

    // Converts a block, passes it through the gate and writes what the gate
    // accepts with one write. Returns the converted samples of the whole
    // block, dropped ones included, for the statistics.
    std::span<const int16_t> zapis(std::span<const float> blok);

    // Rewrites the header with the number of samples written and closes the
    // file; false when closing failed.
    bool dokonci();

    bool chybaZapisu() const { return chybaZapisu_; }
    int64_t zapsano() const { return zapsano_; }
    int64_t orezano() const { return orezano_; }

    // One processed sample as a 16-bit value; counts a clipped sample.
    static int16_t preved(float vzorek, int64_t& orezano);
    static void zapisHlavicku(std::FILE* soubor, int64_t vzorku);

private:
    std::FILE* soubor_ = nullptr;
    std::optional<Vytvoreny> vytvoreny_;
    int64_t zahodit_;
    int64_t limit_;
    int64_t zapsano_ = 0;
    int64_t orezano_ = 0;
    bool chybaZapisu_ = false;
    std::vector<int16_t> prevedene_;
    std::vector<WavVstup::Usek> ticho_;
    size_t dalsiTicho_ = 0;
};

}  // namespace kvelo::aec
