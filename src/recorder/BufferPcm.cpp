/*
 * Lays out PCM samples as a list of blocks that point either into the buffer's own vector or into
 * the caller's memory, which must then outlive the buffer. A newly allocated buffer starts with
 * length 0 and is filled up to its capacity, while a wrapping one starts full. Copying gathers the
 * blocks into one owned vector.
 */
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
    // For 480 frames of stereo float32, separate channels give two blocks of 1920 bytes;
    // interleaved, one block of 3840.
    const std::size_t naBlok = static_cast<std::size_t>(kapacita) * format.bajtuNaSnimek();
    // One byte at least, so that a buffer of no frames still owns its blocks.
    b.data_.assign(std::max<std::size_t>(naBlok * format.bloku(), 1), std::byte{0});
    b.rozdel(b.data_.data(), naBlok);
    return b;
}

BufferPcm BufferPcm::obal(const FormatZvuku& format, std::vector<BlokZvuku> bloky) {
    BufferPcm b;
    b.format_ = format;
    b.bloky_ = std::move(bloky);
    b.zmerBloky();
    return b;
}

void BufferPcm::obalSouvisle(const FormatZvuku& format, std::byte* data, std::size_t naBlok) {
    format_ = format;
    // An empty data_ beside a non-empty block list is what makes vlastni() answer false.
    data_.clear();
    rozdel(data, naBlok);
    zmerBloky();
}

void BufferPcm::rozdel(std::byte* data, std::size_t naBlok) {
    bloky_.clear();
    for (int i = 0; i < format_.bloku(); ++i) {
        bloky_.push_back(
            {format_.kanalyBloku(), data + naBlok * static_cast<std::size_t>(i), naBlok});
    }
}

void BufferPcm::zmerBloky() {
    kapacita_ = 0;
    const int naSnimek = format_.bajtuNaSnimek();
    if (!bloky_.empty() && naSnimek > 0) {
        // Integer division drops a trailing partial frame: 10 bytes at 4 per frame count as 2.
        kapacita_ = static_cast<std::int64_t>(bloky_.front().bajtu / naSnimek);
    }
    delka_ = kapacita_;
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
            // A block without data is skipped here, so its stretch of the copy stays zeroed.
            std::memcpy(data_.data() + pozice, blok.data, blok.bajtu);
        }
        bloky_.push_back({blok.kanaly, data_.data() + pozice, blok.bajtu});
        pozice += blok.bajtu;
    }
}

BufferPcm& BufferPcm::operator=(const BufferPcm& jiny) {
    // The temporary's vector hands over its storage when moved, so the block pointers into it stay
    // valid.
    if (this != &jiny) {
        *this = BufferPcm(jiny);
    }
    return *this;
}

void BufferPcm::nastavDelku(std::int64_t delka) {
    delka_ = std::clamp<std::int64_t>(delka, 0, kapacita_);
}

}  // namespace kvelo
