#include "recorder/NahravacZapis.h"

#include "core/Log.h"
#include "core/Zaokrouhleni.h"
#include "recorder/NahravacChyba.h"

#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <system_error>

namespace kvelo {

namespace {

// The CAF layout this writer produces: file header, audio description, and
// the data chunk whose size field sits at a fixed place.
constexpr std::size_t velikostHlavicky = 8 + 12 + 32 + 12 + 4;
constexpr off_t poziceVelikostiDat = 8 + 12 + 32 + 4;

void zapisBE(std::byte* cil, std::uint64_t hodnota, int bajtu) {
    for (int i = 0; i < bajtu; ++i) {
        cil[i] = static_cast<std::byte>(hodnota >> (8 * (bajtu - 1 - i)));
    }
}

std::array<std::byte, velikostHlavicky> hlavicka(const FormatZvuku& format) {
    std::array<std::byte, velikostHlavicky> h{};
    std::byte* p = h.data();
    std::memcpy(p, "caff", 4);
    zapisBE(p + 4, 1, 2);  // version
    zapisBE(p + 6, 0, 2);  // flags
    p += 8;
    std::memcpy(p, "desc", 4);
    zapisBE(p + 4, 32, 8);
    p += 12;
    zapisBE(p, std::bit_cast<std::uint64_t>(format.frekvence), 8);
    std::memcpy(p + 8, "lpcm", 4);
    zapisBE(p + 12, 2, 4);  // integer samples, little-endian
    zapisBE(p + 16, static_cast<std::uint32_t>(2 * format.kanaly), 4);
    zapisBE(p + 20, 1, 4);
    zapisBE(p + 24, static_cast<std::uint32_t>(format.kanaly), 4);
    zapisBE(p + 28, 16, 4);
    p += 32;
    std::memcpy(p, "data", 4);
    zapisBE(p + 4, ~std::uint64_t{0}, 8);  // -1: the data runs to the end of the file
    p += 12;
    zapisBE(p, 0, 4);  // edit count
    return h;
}

// Full scale ±1 to 16 bits, halves to even, clipped; a sample that is not a
// number (a broken driver buffer) is written as silence rather than as a
// click. Clipping before rounding gives the same as after it, since both
// bounds are whole numbers.
std::int16_t naCele(float x) {
    if (std::isnan(x)) {
        return 0;
    }
    return static_cast<std::int16_t>(zaokrouhli(std::clamp(x * 32768.0f, -32768.0f, 32767.0f)));
}

// Converts `pocet` samples that lie one after another as naCele does, into
// every `krok`-th place of `cil`: a block of interleaved channels is one run
// with step 1, a channel of a non-interleaved buffer one with the file's
// channel count as its step. The write thread converts every sample a track
// records; four at a time in the processor's vector registers, with the same
// scaling, clipping, rounding mode and silence for what is not a number, it
// takes a fraction of the time one at a time did.
void prevedBeh(const float* z, std::int64_t pocet, std::int16_t* cil, int krok) {
    std::int64_t k = 0;
#if defined(__SSE2__)
    const __m128 meritko = _mm_set1_ps(32768.0f);
    const __m128 dolni = _mm_set1_ps(-32768.0f);
    const __m128 horni = _mm_set1_ps(32767.0f);
    for (; k + 4 <= pocet; k += 4) {
        const __m128 x = _mm_loadu_ps(z + k);
        const __m128 cislo = _mm_and_ps(x, _mm_cmpord_ps(x, x));
        const __m128 v = _mm_min_ps(_mm_max_ps(_mm_mul_ps(cislo, meritko), dolni), horni);
        const __m128i cele = _mm_cvtps_epi32(v);
        const __m128i kratke = _mm_packs_epi32(cele, cele);
        if (krok == 1) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(cil + k), kratke);
        } else {
            std::int16_t* c = cil + k * krok;
            c[0] = static_cast<std::int16_t>(_mm_extract_epi16(kratke, 0));
            c[krok] = static_cast<std::int16_t>(_mm_extract_epi16(kratke, 1));
            c[2 * krok] = static_cast<std::int16_t>(_mm_extract_epi16(kratke, 2));
            c[3 * krok] = static_cast<std::int16_t>(_mm_extract_epi16(kratke, 3));
        }
    }
#endif
    for (; k < pocet; ++k) {
        cil[k * krok] = naCele(z[k]);
    }
}

// How many of the last `snimku` frames are zero in every channel. Looked for
// as the last sample that is not zero, four samples at a time: a silent
// microphone writes nothing else, and frame by frame the search cost the
// write thread as much as the conversion.
std::int64_t tichychNaKonci(const std::int16_t* vzorky, std::int64_t snimku, int kanalu) {
    const std::int16_t* p = vzorky + snimku * kanalu;
    for (; p - vzorky >= 4; p -= 4) {
        std::uint64_t ctyri = 0;
        std::memcpy(&ctyri, p - 4, sizeof ctyri);
        if (ctyri != 0) {
            break;
        }
    }
    while (p > vzorky && p[-1] == 0) {
        --p;
    }
    // The frame of the last sample that is not zero is not silent; those
    // after it are.
    return (vzorky + snimku * kanalu - p) / kanalu;
}

bool zapisVse(int fd, const void* data, std::size_t bajtu, off_t pozice) {
    const auto* p = static_cast<const char*>(data);
    while (bajtu > 0) {
        const ssize_t n = ::pwrite(fd, p, bajtu, pozice);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        p += n;
        pozice += n;
        bajtu -= static_cast<std::size_t>(n);
    }
    return true;
}

// The buffer holds the frames od … od + pocet - 1 in every block.
bool lzeVyriznout(const BufferPcm& buffer, std::int64_t od, std::int64_t pocet) {
    const FormatZvuku& f = buffer.format();
    if (pocet <= 0 || od < 0 || od + pocet > buffer.delka() || f.bajtuNaSnimek() == 0 ||
        static_cast<int>(buffer.bloky().size()) != f.bloku()) {
        return false;
    }
    const std::size_t potreba = static_cast<std::size_t>(od + pocet) * f.bajtuNaSnimek();
    return std::all_of(buffer.bloky().begin(), buffer.bloky().end(),
                       [&](const BlokZvuku& b) { return b.data != nullptr && b.bajtu >= potreba; });
}

}  // namespace

NahravacZapis::NahravacZapis(QString url, const FormatZvuku& format, HostCas zacatekHost)
    : url_(std::move(url)),
      format_(format),
      zacatekHost_(zacatekHost),
      spanekPriZalozeni_(NahravacCas::spanek()) {
    if (!format_.platny()) {
        throw NahravacChyba::soubor(QStringLiteral("neplatný formát ") + popis(format_));
    }
    const QByteArray cesta = QFile::encodeName(url_);
    fd_ = ::open(cesta.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        throw std::system_error(errno, std::generic_category());
    }
    const auto h = hlavicka(format_);
    if (!zapisVse(fd_, h.data(), h.size(), 0)) {
        const int chyba = errno;
        ::close(fd_);
        fd_ = -1;
        ::unlink(cesta.constData());
        throw std::system_error(chyba, std::generic_category());
    }
}

NahravacZapis::~NahravacZapis() {
    zavri();
}

QString NahravacZapis::nazevSouboru() const {
    return QFileInfo(url_).fileName();
}

bool NahravacZapis::zapis(const BufferPcm& buffer, std::optional<HostCas> hostTime, std::int64_t od,
                          std::optional<std::int64_t> strop, std::optional<HostCas> doHost) {
    const Zamek zamek(zamek_);
    if (fd_ < 0) {
        return true;
    }
    const std::int64_t n = buffer.delka();
    const double rate = format_.frekvence;
    // Frames from `odkud` to `doHost`; a stretch shorter than half a frame
    // is none.
    const auto doBodu = [&](HostCas odkud) -> std::int64_t {
        return std::llround(NahravacCas::sekundy(odkud, *doHost) * rate);
    };
    bool zaBodem = false;
    const auto plno = [&]() KVELO_REQUIRES(zamek_) {
        return (strop && snimku_ >= *strop) || zaBodem ||
               (doHost && konec_ && doBodu(*konec_) <= 0);
    };
    if (od < 0 || od >= n) {
        return plno();
    }
    if (plno()) {
        return true;
    }
    std::int64_t m = n - od;
    std::optional<HostCas> zacatekCasti;
    if (hostTime) {
        const HostCas start = *hostTime + NahravacCas::host(static_cast<double>(od) / rate);
        zacatekCasti = start;
        const double u = NahravacCas::sekundy(zacatekHost_, start);
        const double mezera = u - static_cast<double>(snimku_) / rate;
        const double prah = snimku_ == 0 ? toleranceZacatku : tolerance;
        const double doTed = NahravacCas::sekundy(zacatekHost_, NahravacCas::ted());
        // A time far in the future is a broken stamp, not a gap to bridge.
        if (mezera > prah && u <= doTed + 1.0) {
            std::int64_t k = std::llround(rate * mezera);
            if (strop) {
                k = std::min(k, *strop - snimku_);
            }
            if (doHost) {
                // Filling brings the file to the part's own time, so the
                // point's place in the file is its time from the start.
                k = std::min(k, doBodu(zacatekHost_) - snimku_);
            }
            if (static_cast<double>(k) / rate >= logovatDorovnaniOd) {
                zalogujDorovnani(k);
            }
            zapisTicho(k);
        }
    }
    if (strop) {
        m = std::clamp<std::int64_t>(*strop - snimku_, 0, m);
    }
    HostCas zacatek;
    if (zacatekCasti) {
        zacatek = *zacatekCasti;
    } else if (konec_) {
        zacatek = *konec_;
    } else {
        zacatek = zacatekHost_ + NahravacCas::host(static_cast<double>(snimku_) / rate);
    }
    if (doHost) {
        m = std::clamp<std::int64_t>(doBodu(zacatek), 0, m);
        zaBodem = m < n - od;
    }
    if (m >= 1) {
        if (buffer.format().kanaly != format_.kanaly || !lzeVyriznout(buffer, od, m)) {
            throw NahravacChyba::soubor(QStringLiteral("výřez bufferu"));
        }
        const int c = format_.kanaly;
        prevod_.resize(static_cast<std::size_t>(m) * c);
        std::int16_t* cil = prevod_.data();
        const auto& bloky = buffer.bloky();
        const FormatZvuku& f = buffer.format();
        for (std::size_t b = 0; b < bloky.size(); ++b) {
            const int kb = bloky[b].kanaly;
            const int prvni = f.prokladany ? 0 : static_cast<int>(b);
            const std::int64_t v = f.prokladany ? c : 1;
            if (f.vzorek == DruhVzorku::float32) {
                const float* z = reinterpret_cast<const float*>(bloky[b].data) + od * v;
                if (f.prokladany && kb == c) {
                    // The usual layout, one interleaved block of the
                    // file's channels: one run of samples.
                    prevedBeh(z, m * c, cil, 1);
                    continue;
                }
                if (!f.prokladany && kb == 1) {
                    // A channel of its own, as the microphone's buffers
                    // come.
                    prevedBeh(z, m, cil + prvni, c);
                    continue;
                }
                for (std::int64_t k = 0; k < m; ++k) {
                    for (int l = 0; l < std::min(kb, c); ++l) {
                        cil[k * c + prvni + l] = naCele(z[k * v + l]);
                    }
                }
            } else {
                const auto* z = reinterpret_cast<const std::int16_t*>(bloky[b].data) + od * v;
                for (std::int64_t k = 0; k < m; ++k) {
                    for (int l = 0; l < std::min(kb, c); ++l) {
                        cil[k * c + prvni + l] = z[k * v + l];
                    }
                }
            }
        }
        pripis(cil, m);
        snimku_ += m;
        konec_ = zacatek + NahravacCas::host(static_cast<double>(m) / rate);
    }
    return plno();
}

void NahravacZapis::pripis(const std::int16_t* vzorky, std::int64_t snimku) {
    const std::size_t naSnimek = static_cast<std::size_t>(format_.kanaly) * 2;
    const off_t pozice = static_cast<off_t>(velikostHlavicky + snimku_ * naSnimek);
    if (!zapisVse(fd_, vzorky, static_cast<std::size_t>(snimku) * naSnimek, pozice)) {
        const int chyba = errno;
        // A partly written buffer would shift every later frame of the file.
        if (::ftruncate(fd_, pozice) != 0) {
            log(QStringLiteral("Nahrávač: ") + nazevSouboru() +
                QStringLiteral(" nejde zkrátit po chybě zápisu"));
        }
        throw std::system_error(chyba, std::generic_category());
    }
    const std::int64_t tiche = tichychNaKonci(vzorky, snimku, format_.kanaly);
    tichych_ = tiche == snimku ? tichych_ + snimku : tiche;
}

void NahravacZapis::zapisTicho(std::int64_t pocet) {
    if (pocet < 1) {
        return;
    }
    const std::int64_t kapacita = std::max<std::int64_t>(std::llround(format_.frekvence), 1);
    if (ticho_.empty()) {
        ticho_.assign(static_cast<std::size_t>(kapacita) * format_.kanaly, 0);
    }
    std::int64_t zbyva = pocet;
    while (zbyva > 0) {
        const std::int64_t kus = std::min(zbyva, kapacita);
        pripis(ticho_.data(), kus);
        snimku_ += kus;
        zbyva -= kus;
    }
}

void NahravacZapis::zalogujDorovnani(std::int64_t pocet) {
    ++dorovnaniLogu_;
    if (dorovnaniLogu_ > 20) {
        return;
    }
    const double rate = format_.frekvence;
    QString radek =
        QStringLiteral("Nahrávač: ") + nazevSouboru() + QStringLiteral(" dorovnáno ticho ") +
        QString::asprintf("%.0f ms na %.3f s souboru", static_cast<double>(pocet) / rate * 1000.0,
                          static_cast<double>(snimku_) / rate);
    if (dorovnaniLogu_ == 20) {
        radek += QStringLiteral(" (další dorovnání v tomto souboru se už nelogují)");
    }
    log(radek);
}

double NahravacZapis::mezera(HostCas host) const {
    const Zamek zamek(zamek_);
    return NahravacCas::sekundy(zacatekHost_, host) -
           static_cast<double>(snimku_) / format_.frekvence;
}

std::int64_t NahravacZapis::pocetSnimku() const {
    const Zamek zamek(zamek_);
    return snimku_;
}

std::int64_t NahravacZapis::tichyKonec() const {
    const Zamek zamek(zamek_);
    return tichych_;
}

std::int64_t NahravacZapis::zkrat(std::int64_t pocet) {
    const Zamek zamek(zamek_);
    pocet = std::clamp<std::int64_t>(pocet, 0, tichych_);
    if (fd_ < 0 || pocet == 0) {
        return 0;
    }
    const std::size_t naSnimek = static_cast<std::size_t>(format_.kanaly) * 2;
    if (::ftruncate(fd_, static_cast<off_t>(velikostHlavicky + (snimku_ - pocet) * naSnimek)) !=
        0) {
        throw std::system_error(errno, std::generic_category());
    }
    snimku_ -= pocet;
    tichych_ -= pocet;
    if (konec_) {
        *konec_ -= NahravacCas::host(static_cast<double>(pocet) / format_.frekvence);
    }
    return pocet;
}

bool NahravacZapis::otevreny() const {
    const Zamek zamek(zamek_);
    return fd_ >= 0;
}

std::optional<HostCas> NahravacZapis::konecHost() const {
    const Zamek zamek(zamek_);
    return konec_;
}

void NahravacZapis::zavri() {
    const Zamek zamek(zamek_);
    if (fd_ < 0) {
        return;
    }
    std::array<std::byte, 8> velikost{};
    const std::uint64_t bajtu = 4 + static_cast<std::uint64_t>(snimku_) * 2 * format_.kanaly;
    zapisBE(velikost.data(), bajtu, 8);
    // Without the patch the file still reads to its end, so a failure here
    // loses nothing; it is only worth a line in the log.
    if (!zapisVse(fd_, velikost.data(), velikost.size(), poziceVelikostiDat)) {
        log(QStringLiteral("Nahrávač: ") + nazevSouboru() +
            QStringLiteral(" velikost dat nejde zapsat: ") +
            QString::fromLocal8Bit(std::strerror(errno)));
    }
    ::close(fd_);
    fd_ = -1;
    ticho_ = {};
    prevod_ = {};
}

bool NahravacZapis::kompatibilni(const FormatZvuku& a, const FormatZvuku& b) {
    return a == b;
}

QString NahravacZapis::popis(const FormatZvuku& format) {
    QString text = QString::number(static_cast<long long>(format.frekvence)) +
                   QStringLiteral(" Hz, ") + QString::number(format.kanaly) + QStringLiteral(" k");
    if (format.prokladany) {
        text += QStringLiteral(", prokl.");
    }
    return text;
}

std::optional<BufferPcm> NahravacZapis::vyrez(const BufferPcm& buffer, std::int64_t od,
                                              std::int64_t pocet) {
    if (!lzeVyriznout(buffer, od, pocet)) {
        return std::nullopt;
    }
    auto novy = BufferPcm::novy(buffer.format(), pocet);
    if (!novy) {
        return std::nullopt;
    }
    const std::size_t naSnimek = static_cast<std::size_t>(buffer.format().bajtuNaSnimek());
    for (std::size_t i = 0; i < buffer.bloky().size(); ++i) {
        std::memcpy(novy->bloky()[i].data, buffer.bloky()[i].data + od * naSnimek,
                    static_cast<std::size_t>(pocet) * naSnimek);
    }
    novy->nastavDelku(pocet);
    return novy;
}

}  // namespace kvelo
