/*
 * Writes float blocks as a 16-bit mono WAV file. The constructor puts down a header for zero
 * samples, zapis converts and appends, and dokonci goes back to fill in the real length and closes
 * the file. On the way the first zahodit_ samples are dropped, nothing is written past limit_, and
 * the stretches in ticho_ become exact zeros. A failed write is noted in chybaZapisu_ and does not
 * stop the run.
 */
#include "aec/WavVystup.h"

#include "aec/ChybaAec.h"
#include "aec/ZvukovyFormat.h"
#include "core/Zaokrouhleni.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvelo::aec {

namespace {

void uloz32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<unsigned char>(v >> (8 * i));
    }
}

void uloz16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

}  // namespace

WavVystup::WavVystup(const std::string& cesta, int64_t zahodit, int64_t limit)
    : zahodit_(zahodit), limit_(limit) {
    // Creating exclusively first tells a new file from one that was there
    // before; only a new one may be removed when the run fails.
    bool novy = true;
    int fd = ::open(cesta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) {
        novy = false;
        fd = ::open(cesta.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    }
    if (fd >= 0) {
        soubor_ = ::fdopen(fd, "wb");
        if (soubor_ == nullptr) {
            ::close(fd);
        }
    }
    if (soubor_ == nullptr) {
        throw ChybaAec("výstup nejde vytvořit: " + cesta);
    }
    struct stat st {};
    // Device and inode are kept so that odstran can recognise this very file later; something that
    // is not a regular file, such as a device, is not recorded.
    if (novy && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        vytvoreny_ = Vytvoreny{cesta, st.st_dev, st.st_ino};
    }
    // This reserves the 44 bytes that dokonci overwrites. If the run ends before that, the zero
    // length makes WavVstup take the data up to the end of the file.
    zapisHlavicku(soubor_, 0);
    if (std::ferror(soubor_)) {
        chybaZapisu_ = true;
    }
}

WavVystup::~WavVystup() {
    if (soubor_ != nullptr) {
        std::fclose(soubor_);
    }
}

void WavVystup::zapisHlavicku(std::FILE* soubor, int64_t vzorku) {
    std::array<unsigned char, 44> h{};
    const auto bajtu = static_cast<uint64_t>(bajtuNaVzorek * vzorku);
    std::memcpy(h.data(), "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 160 samples are 320 bytes of data and give
    // 356.
    uloz32(h.data() + 4, static_cast<uint32_t>(36 + bajtu));
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    uloz32(h.data() + 16, 16);
    uloz16(h.data() + 20, 1);
    uloz16(h.data() + 22, 1);
    uloz32(h.data() + 24, vzorkovani);
    uloz32(h.data() + 28, vzorkovani * bajtuNaVzorek);
    uloz16(h.data() + 32, bajtuNaVzorek);
    uloz16(h.data() + 34, 8 * bajtuNaVzorek);
    std::memcpy(h.data() + 36, "data", 4);
    uloz32(h.data() + 40, static_cast<uint32_t>(bajtu));
    std::fwrite(h.data(), 1, h.size(), soubor);
}

int16_t WavVystup::preved(float vzorek, int64_t& orezano) {
    const float v = vzorek * 32768.0f;
    if (!std::isfinite(v)) {
        return 0;
    }
    // The limits are tested before rounding because the result must fit 16 bits: 1.0 becomes 32768
    // and is clipped and counted, while −1.0 becomes −32768 and fits.
    if (v > 32767.0f) {
        ++orezano;
        return 32767;
    }
    if (v < -32768.0f) {
        ++orezano;
        return -32768;
    }
    // The default rounding mode rounds halves to even.
    return static_cast<int16_t>(zaokrouhli(v));
}

// Returns the whole converted block, including samples that were dropped or lay past the limit.
// The span points into prevedene_ and holds until the next call.
std::span<const int16_t> WavVystup::zapis(std::span<const float> blok) {
    prevedene_.resize(blok.size());
    for (size_t i = 0; i < blok.size(); ++i) {
        prevedene_[i] = preved(blok[i], orezano_);
    }

    size_t od = 0;
    while (zahodit_ > 0 && od < blok.size()) {
        --zahodit_;
        ++od;
    }
    // With 100 samples still to drop from a block of 160, 60 remain; if the limit leaves room for
    // 25, only those are written.
    const auto prijato = static_cast<size_t>(std::min<int64_t>(
        static_cast<int64_t>(blok.size() - od), std::max<int64_t>(limit_ - zapsano_, 0)));
    // Sample t of the file belongs to microphone sample t.
    for (size_t j = 0; j < prijato; ++j) {
        const int64_t t = zapsano_ + static_cast<int64_t>(j);
        // The index only moves forward, so the stretches must be in ascending order. The end po is
        // exclusive: a stretch ending at 500 no longer covers sample 500.
        while (dalsiTicho_ < ticho_.size() && ticho_[dalsiTicho_].po <= t) {
            ++dalsiTicho_;
        }
        if (dalsiTicho_ == ticho_.size()) {
            break;
        }
        if (ticho_[dalsiTicho_].od <= t) {
            prevedene_[od + j] = 0;
        }
    }
    if (prijato > 0) {
        if (std::fwrite(prevedene_.data() + od, sizeof(int16_t), prijato, soubor_) != prijato) {
            chybaZapisu_ = true;
        }
        // The count advances after a failed write too, which keeps t in step with the microphone.
        zapsano_ += static_cast<int64_t>(prijato);
    }
    return prevedene_;
}

void WavVystup::Vytvoreny::odstran() const {
    struct stat st {};
    // lstat does not follow a symbolic link, and the identity must match, so another file that has
    // since taken the path stays.
    if (::lstat(cesta.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == zarizeni &&
        st.st_ino == uzel) {
        ::unlink(cesta.c_str());
    }
}

bool WavVystup::dokonci() {
    // The last buffered samples reach the file here, so their failure is a
    // failure to close; a header that cannot be patched is not fatal on its own.
    bool zavreno = std::fflush(soubor_) == 0;
    if (zavreno && ::fseeko(soubor_, 0, SEEK_SET) == 0) {
        zapisHlavicku(soubor_, zapsano_);
    }
    // fclose stands first in the condition so that the stream is closed even when the flush
    // failed; the null pointer then keeps the destructor from closing it again.
    zavreno = std::fclose(soubor_) == 0 && zavreno;
    soubor_ = nullptr;
    return zavreno;
}

}  // namespace kvelo::aec
