/*
 * Parses six-digit hexadecimal text into colour components and supplies a fixed opaque grey.
 */
#include "store/Barva.h"

#include "core/Unicode.h"

#include <algorithm>

namespace kvelo {

std::optional<Barva> Barva::zHex(const QString& text) {
    const QString oriznuty = Unicode::orizniMezery(text);
    QStringView hex(oriznuty);
    if (hex.startsWith(u'#')) {
        hex = hex.mid(1);
    }
    const auto jeHex = [](QChar z) {
        return (z >= u'0' && z <= u'9') || (z >= u'a' && z <= u'f') || (z >= u'A' && z <= u'F');
    };
    // The digits are checked first because toUInt in base 16 would also accept a prefix such as
    // "0x1234". For "FF8000" the components become 1, 128/255 and 0.
    if (hex.size() != 6 || !std::all_of(hex.begin(), hex.end(), jeHex)) {
        return std::nullopt;
    }
    const uint cislo = hex.toUInt(nullptr, 16);
    return Barva{((cislo >> 16) & 0xFF) / 255.0, ((cislo >> 8) & 0xFF) / 255.0,
                 (cislo & 0xFF) / 255.0, 1};
}

Barva Barva::seda() {
    return {142 / 255.0, 142 / 255.0, 147 / 255.0, 1};
}

}  // namespace kvelo
