#pragma once

#include <QColor>
#include <QWidget>

namespace kvelo {

// The colours the guide's frame draws with, light or dark by the widget's
// palette, resolved each time it paints.
struct BarvyRamce {
    QColor okno, panel, panelObrys, t1, t2, t3, ja, inkoust, pilulka;

    static BarvyRamce pro(const QWidget& w) {
        if (w.palette().window().color().lightness() < 128) {
            return {QColor(0x1B1C20), QColor(0x24252B), QColor(255, 255, 255, 18),
                    QColor(0xF3F4F7), QColor(0xA9ADBA), QColor(0x8D91A0),
                    QColor(0x7D93FF), QColor(0xF3F4F7), QColor(255, 255, 255, 20)};
        }
        return {QColor(0xFCFCFD), QColor(0xEFF1F5), QColor(0x1B, 0x20, 0x34, 15),
                QColor(0x1C1F2A), QColor(0x5B6172), QColor(0x676C7D),
                QColor(0x3F5BD8), QColor(0x2B3040), QColor(0x1B, 0x20, 0x34, 17)};
    }
};

}  // namespace kvelo
