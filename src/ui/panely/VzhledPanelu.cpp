#include "ui/panely/VzhledPanelu.h"

namespace kvelo::VzhledPanelu {

QFont pismoTitulku() {
    QFont f;
    f.setPixelSize(13);
    f.setWeight(QFont::DemiBold);
    return f;
}

QFont pismoTextu() {
    QFont f;
    f.setPixelSize(12);
    return f;
}

QColor pozadi(bool tmavy) {
    return tmavy ? QColor(0x2B, 0x2B, 0x2E) : QColor(0xF6, 0xF6, 0xF6);
}

QColor text(bool tmavy) {
    return tmavy ? QColor(0xF2, 0xF2, 0xF7) : QColor(0x1C, 0x1C, 0x1E);
}

QColor vedlejsiText(bool tmavy) {
    return tmavy ? QColor(0xAE, 0xAE, 0xB2) : QColor(0x6C, 0x6C, 0x70);
}

QColor okraj(bool tmavy) {
    return tmavy ? QColor(255, 255, 255, 28) : QColor(0, 0, 0, 22);
}

}  // namespace kvelo::VzhledPanelu
