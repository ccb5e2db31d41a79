/*
 * Turns 0xRRGGBB values into Qt colours and supplies the nine icon colours for each appearance.
 */
#include "brand/Paleta.h"

namespace kvelo::KveloZnacka {

QColor barva(Hex hex, double alfa) {
    return QColor::fromRgbF(static_cast<float>(((hex >> 16) & 0xFF) / 255.0),
                            static_cast<float>(((hex >> 8) & 0xFF) / 255.0),
                            static_cast<float>((hex & 0xFF) / 255.0), static_cast<float>(alfa));
}

Paleta paleta(Vzhled vzhled) {
    switch (vzhled) {
        case Vzhled::svetly:
            return {0x5A76F0, 0x3852CC, 0x3F5BD8, 0x11A07F, 0x0A8366,
                    0x0F9A7A, 0xFFFFFF, 0xE4E8F2, 0xF1F3F8};
        case Vzhled::tmavy:
            return {0x97A9FF, 0x6E86F7, 0x7D93FF, 0x5AE3C1, 0x2DBE99,
                    0x3FD3AE, 0x2C3044, 0x15171F, 0x1E2130};
        case Vzhled::tonovany:
            // Leaves the switch for the grey table below, which also catches a value outside the
            // enumeration, so that every path returns a table.
            break;
    }
    return {0xBDBDC2, 0x96969C, 0xA9A9AE, 0xFFFFFF, 0xE4E4E8,
            0xF4F4F6, 0x4B4C51, 0x232428, 0x323337};
}

}  // namespace kvelo::KveloZnacka
