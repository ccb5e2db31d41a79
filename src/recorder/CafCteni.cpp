/*
 * Reads linear PCM from a CAF file as interleaved floats. Opening walks the chunks once, takes the
 * sample layout from "desc" and stops at "data", keeping only the path, the layout, the data
 * offset and the frame count. Each later read opens the file again and seeks straight to the
 * wanted frame, so no file handle is held between calls. It relies on the layout checks made at
 * opening.
 */
#include "recorder/CafCteni.h"

#include <QFile>

#include <bit>
#include <cstring>

namespace kvelo {

namespace {

// Joins big-endian bytes, the order of CAF's own fields, whatever the machine's order: 01 02 gives
// 258. At most 8 bytes fit the result.
std::uint64_t cislo(const char* p, int bajtu) {
    std::uint64_t h = 0;
    for (int i = 0; i < bajtu; ++i) {
        h = (h << 8) | static_cast<unsigned char>(p[i]);
    }
    return h;
}

// Format flags of a linear-PCM description.
constexpr std::uint32_t plovouciVzorky = 1;
constexpr std::uint32_t maleEndianVzorky = 2;

}  // namespace

std::optional<CafCteni> CafCteni::otevri(const QString& cesta) {
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const qint64 velikost = f.size();
    char hlavicka[8];
    if (f.read(hlavicka, 8) != 8 || std::memcmp(hlavicka, "caff", 4) != 0) {
        return std::nullopt;
    }
    CafCteni c;
    c.cesta_ = cesta;
    bool popis = false;
    while (true) {
        char blok[12];
        // Running out of chunk headers before "data" turns up ends the walk with no reader.
        if (f.read(blok, 12) != 12) {
            return std::nullopt;
        }
        const auto delka = static_cast<std::int64_t>(cislo(blok + 4, 8));
        const qint64 zacatek = f.pos();
        if (std::memcmp(blok, "desc", 4) == 0) {
            char d[32];
            if (delka < 32 || f.read(d, 32) != 32 || std::memcmp(d + 8, "lpcm", 4) != 0) {
                return std::nullopt;
            }
            // The rate is stored as the bits of a 64-bit float, so the integer is reinterpreted,
            // not converted.
            c.frekvence_ = std::bit_cast<double>(cislo(d, 8));
            const auto priznaky = static_cast<std::uint32_t>(cislo(d + 12, 4));
            const auto bajtuNaPaket = static_cast<std::int64_t>(cislo(d + 16, 4));
            const auto snimkuNaPaket = cislo(d + 20, 4);
            c.kanaly_ = static_cast<int>(cislo(d + 24, 4));
            const auto bitu = cislo(d + 28, 4);
            c.plovouci_ = (priznaky & plovouciVzorky) != 0;
            c.maleEndian_ = (priznaky & maleEndianVzorky) != 0;
            c.bajtuVzorku_ = static_cast<int>(bitu / 8);
            const bool znamy = c.plovouci_ ? bitu == 32 : (bitu == 16 || bitu == 32);
            // Rates outside what any sound card delivers mark a damaged
            // description; so does a packet that is not one whole frame.
            const bool frekvence = c.frekvence_ >= 1.0 && c.frekvence_ <= 1'000'000.0;
            // Only packets of exactly one frame pass, which lets a frame's position be found by
            // multiplication. For 16-bit stereo the packet must be 2 × 2 = 4 bytes. These checks
            // also keep the frame size from being zero in the division below.
            if (!znamy || snimkuNaPaket != 1 || c.kanaly_ <= 0 || !frekvence ||
                bajtuNaPaket != static_cast<std::int64_t>(c.kanaly_) * c.bajtuVzorku_) {
                return std::nullopt;
            }
            popis = true;
        } else if (std::memcmp(blok, "data", 4) == 0) {
            // Without the layout, the data bytes cannot be counted as frames.
            if (!popis) {
                return std::nullopt;
            }
            // The chunk starts with a four-byte edit count.
            c.zacatekDat_ = zacatek + 4;
            std::int64_t bajtu = velikost - c.zacatekDat_;
            // A size of -1, CAF's mark for an unfinished data chunk, or one reaching past the end
            // of the file leaves the count at the bytes actually present. A valid size of 4004
            // gives 4000 bytes, or 1000 frames of 16-bit stereo.
            if (delka >= 4 && zacatek + delka <= velikost) {
                bajtu = delka - 4;
            }
            c.snimku_ = std::max<std::int64_t>(0, bajtu) / (c.kanaly_ * c.bajtuVzorku_);
            return c;
        }
        // Seeks from the chunk's start, so the unread rest of a longer "desc" is passed over just
        // like an unknown chunk.
        if (delka < 0 || !f.seek(zacatek + delka)) {
            return std::nullopt;
        }
    }
}

// Frames `od` up to `od + pocet`, all or nothing: a range past the end or a short read gives no
// value, while zero frames give an empty vector.
std::optional<std::vector<float>> CafCteni::cti(std::int64_t od, std::int64_t pocet) const {
    if (od < 0 || pocet < 0 || od + pocet > snimku_) {
        return std::nullopt;
    }
    QFile f(cesta_);
    const std::int64_t naSnimek = static_cast<std::int64_t>(kanaly_) * bajtuVzorku_;
    if (!f.open(QIODevice::ReadOnly) || !f.seek(zacatekDat_ + od * naSnimek)) {
        return std::nullopt;
    }
    const QByteArray data = f.read(pocet * naSnimek);
    if (data.size() != pocet * naSnimek) {
        return std::nullopt;
    }
    std::vector<float> vzorky(static_cast<std::size_t>(pocet * kanaly_));
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
    for (std::size_t i = 0; i < vzorky.size(); ++i, p += bajtuVzorku_) {
        std::uint32_t h = 0;
        for (int b = 0; b < bajtuVzorku_; ++b) {
            // Takes the most significant byte first in either order: little-endian 00 40 is read
            // as 40, 00 and becomes 0x4000, which scales to 0.5.
            const int k = maleEndian_ ? bajtuVzorku_ - 1 - b : b;
            h = (h << 8) | p[k];
        }
        if (plovouci_) {
            vzorky[i] = std::bit_cast<float>(h);
        } else if (bajtuVzorku_ == 2) {
            // Narrowing to int16_t restores the sign: 0x8000 becomes -32768 and so -1.0.
            vzorky[i] = static_cast<float>(static_cast<std::int16_t>(h)) / 32768.0f;
        } else {
            vzorky[i] = static_cast<float>(static_cast<double>(static_cast<std::int32_t>(h)) /
                                           2147483648.0);
        }
    }
    return vzorky;
}

}  // namespace kvelo
