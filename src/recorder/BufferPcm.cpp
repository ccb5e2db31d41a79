#include "recorder/BufferPcm.h"

#include <algorithm>
#include <cstring>

namespace kvelo {

std::optional<BufferPcm> BufferPcm::novy(const FormatZvuku& format, std::int64_t kapacita) {
    if (!format.platny() || kapacita < 0) {
        return std::nullopt;
    }
    BufferPcm b;
    b.format_ = format;
    b.kapacita_ = kapacita;
    const std::size_t naBlok = static_cast<std::size_t>(kapacita) * format.bajtuNaSnimek();
    // One byte at least, so that a buffer of no frames still owns its blocks.
    b.data_.assign(std::max<std::size_t>(naBlok * format.bloku(), 1), std::byte{0});
    for (int i = 0; i < format.bloku(); ++i) {
        b.bloky_.push_back({format.kanalyBloku(), b.data_.data() + naBlok * i, naBlok});
    }
    return b;
}

BufferPcm BufferPcm::obal(const FormatZvuku& format, std::vector<BlokZvuku> bloky) {
    BufferPcm b;
    b.format_ = format;
    b.bloky_ = std::move(bloky);
    const int naSnimek = format.bajtuNaSnimek();
    if (!b.bloky_.empty() && naSnimek > 0) {
        b.kapacita_ = static_cast<std::int64_t>(b.bloky_.front().bajtu / naSnimek);
    }
    b.delka_ = b.kapacita_;
    return b;
}

BufferPcm::BufferPcm(const BufferPcm& jiny)
    : format_(jiny.format_), kapacita_(jiny.kapacita_), delka_(jiny.delka_) {
    std::size_t celkem = 0;
    for (const BlokZvuku& blok : jiny.bloky_) {
        celkem += blok.bajtu;
    }
    data_.assign(std::max<std::size_t>(celkem, 1), std::byte{0});
    std::size_t pozice = 0;
    for (const BlokZvuku& blok : jiny.bloky_) {
        if (blok.data != nullptr && blok.bajtu > 0) {
            std::memcpy(data_.data() + pozice, blok.data, blok.bajtu);
        }
        bloky_.push_back({blok.kanaly, data_.data() + pozice, blok.bajtu});
        pozice += blok.bajtu;
    }
}

BufferPcm& BufferPcm::operator=(const BufferPcm& jiny) {
    if (this != &jiny) {
        *this = BufferPcm(jiny);
    }
    return *this;
}

void BufferPcm::nastavDelku(std::int64_t delka) {
    delka_ = std::clamp<std::int64_t>(delka, 0, kapacita_);
}

}  // namespace kvelo
