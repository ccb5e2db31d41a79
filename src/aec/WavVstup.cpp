/*
 * Checks a WAV file's header and then serves its samples through one sliding cache. The
 * constructor walks the chunks until it finds the data and fixes where the samples start and how
 * many there are. Later reads go through vzorek or vzorky, which call naplnCache when the index
 * falls outside the cached stretch. That cache is shared, so a pointer from vzorky holds only
 * until a later read refills it.
 */
#include "aec/WavVstup.h"

#include "aec/ChybaAec.h"
#include "aec/ZvukovyFormat.h"

#include <sys/stat.h>
#include <algorithm>
#include <bit>
#include <cstring>

namespace kvelo::aec {

static_assert(std::endian::native == std::endian::little,
              "WAV samples are read straight into memory as little-endian values");

namespace {

constexpr int64_t velikostCache = 65536;
// A refill for sample 100000 covers 95904 up to, but not including, 161440. That leaves 61440
// samples from the requested one on, the longest stretch vzorky can count on getting in one piece.
constexpr int64_t cacheZpet = 4096;

uint32_t cti32(const unsigned char* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

uint16_t cti16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// A short read counts as failure, so the caller never parses a partly filled buffer.
bool prectiNa(std::FILE* f, int64_t pozice, unsigned char* cil, size_t delka) {
    return ::fseeko(f, static_cast<off_t>(pozice), SEEK_SET) == 0 &&
           std::fread(cil, 1, delka, f) == delka;
}

}  // namespace

WavVstup::WavVstup(const std::string& cesta) : cache_(velikostCache) {
    auto chyba = [&cesta](const char* zprava) { return ChybaAec(zprava + cesta); };

    soubor_.reset(std::fopen(cesta.c_str(), "rb"));
    if (!soubor_) {
        throw chyba("soubor nejde otevřít: ");
    }
    std::FILE* f = soubor_.get();

    unsigned char riff[12];
    if (std::fread(riff, 1, sizeof riff, f) != sizeof riff || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        throw chyba("není WAV: ");
    }

    struct stat info {};
    if (::fstat(::fileno(f), &info) != 0) {
        throw chyba("soubor nejde otevřít: ");
    }
    const int64_t velikost = info.st_size;

    bool maFormat = false;
    int64_t pozice = 12;
    for (;;) {
        unsigned char hlavicka[8];
        // Each pass moves on by at least the 8 header bytes, even over an empty chunk, so the walk
        // ends at the data or at the end of the file.
        if (pozice + 8 > velikost || !prectiNa(f, pozice, hlavicka, sizeof hlavicka)) {
            throw chyba("WAV nemá blok data: ");
        }
        const uint32_t delka = cti32(hlavicka + 4);
        const int64_t telo = pozice + 8;

        if (std::memcmp(hlavicka, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (delka < sizeof fmt || !prectiNa(f, telo, fmt, sizeof fmt)) {
                throw chyba("poškozená hlavička: ");
            }
            const uint16_t znacka = cti16(fmt);
            // Tag 1 is plain PCM and 0xFFFE the extensible form; both must show the same rate,
            // channel count and sample width.
            if ((znacka != 1 && znacka != 0xFFFE) || cti16(fmt + 2) != 1 ||
                cti32(fmt + 4) != vzorkovani || cti16(fmt + 14) != 8 * bajtuNaVzorek) {
                throw chyba("čekám 16 kHz mono 16 bit PCM: ");
            }
            maFormat = true;
        } else if (std::memcmp(hlavicka, "data", 4) == 0) {
            if (!maFormat) {
                throw chyba("blok data před fmt: ");
            }
            // Recorders that are killed mid-write leave 0 or 0xFFFFFFFF, or a
            // size from before the last samples were lost: the file's own end
            // is then the better bound.
            int64_t bajtu = delka;
            if (delka == 0 || delka == 0xFFFFFFFFu || telo + bajtu > velikost) {
                bajtu = velikost - telo;
            }
            posunDat_ = telo;
            // An odd last byte is half a sample and is dropped by the division.
            pocet_ = bajtu / 2;
            return;
        }
        // Chunks are padded to an even length: a body of 5 bytes puts the next header 6 bytes
        // after its start.
        pozice = telo + delka + (delka & 1u);
    }
}

std::vector<WavVstup::Usek> WavVstup::digitalniTicho(int64_t nejmene) {
    std::vector<Usek> useky;
    int64_t od = -1;
    // The loop runs one step past the last sample so that a silence reaching the end of the track
    // is closed and recorded as well.
    for (int64_t i = 0; i <= pocet_; ++i) {
        if (i < pocet_ && vzorek(i) == 0) {
            if (od < 0) {
                od = i;
            }
            continue;
        }
        if (od >= 0 && i - od >= nejmene) {
            useky.push_back({od, i});
        }
        od = -1;
    }
    return useky;
}

void WavVstup::ctiDo(int64_t od, int64_t n, float* cil) {
    // Pieces that fit the cache after the stretch it keeps behind.
    constexpr int64_t kus = 4096;
    for (int64_t i = 0; i < n; i += kus) {
        const int m = static_cast<int>(std::min(kus, n - i));
        // A piece that crosses either end of the track gets nullptr here and is read singly below,
        // where indices outside give 0.
        if (const int16_t* v = vzorky(od + i, m)) {
            std::copy_n(v, m, cil + i);
            continue;
        }
        for (int j = 0; j < m; ++j) {
            cil[i + j] = vzorek(od + i + j);
        }
    }
}

void WavVstup::naplnCache(int64_t i) {
    zacatekCache_ = std::max<int64_t>(i - cacheZpet, 0);
    // Emptied before the seek, so that after a failed one the readers see no valid samples instead
    // of old ones under the new start. Callers pass an index inside the track, which keeps chci at
    // 1 or more.
    platnychVCache_ = 0;
    const int64_t chci = std::min(velikostCache, pocet_ - zacatekCache_);
    if (::fseeko(soubor_.get(), static_cast<off_t>(posunDat_ + 2 * zacatekCache_), SEEK_SET) != 0) {
        return;
    }
    const size_t precteno =
        std::fread(cache_.data(), sizeof(int16_t), static_cast<size_t>(chci), soubor_.get());
    // What the file could not deliver becomes silence, and the whole stretch counts as valid, so
    // the same place is not read again for each sample.
    std::fill(cache_.begin() + static_cast<int64_t>(precteno), cache_.begin() + chci, int16_t{0});
    platnychVCache_ = chci;
}

}  // namespace kvelo::aec
