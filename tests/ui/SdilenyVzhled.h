#pragma once

#include "ui/spolecne/LiStylOvladacu.h"
#include "ui/spolecne/LiVzhled.h"

#include <QImage>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace kvelo::test {

// Whether the shared look draws `w`.
inline bool veSdilenemVzhledu(const QWidget& w) {
    return dynamic_cast<const LiStylOvladacu*>(w.style()) != nullptr;
}

// Every push button shown under `koren` (laid out, as once shown) is drawn
// in the shared look and is as wide as its label and the margin the look
// keeps on either side of it: no label touches its button's edges.
inline void ocekavejSdilenaTlacitka(const QWidget& koren) {
    int tlacitek = 0;
    for (const QPushButton* b : koren.findChildren<QPushButton*>()) {
        if (!b->isVisibleTo(&koren) || b->text().isEmpty()) {
            continue;
        }
        ++tlacitek;
        EXPECT_TRUE(veSdilenemVzhledu(*b)) << b->text().toStdString();
        // Two pixels of leeway for the rounding of the label's width.
        EXPECT_GE(b->width(),
                  b->fontMetrics().horizontalAdvance(b->text()) + 2 * LiMiry::okrajTlacitka - 2)
            << b->text().toStdString() << " is " << b->width() << " px wide";
    }
    EXPECT_GT(tlacitek, 0) << "no button shown";
}

// How far from the left edge of `pole` its text begins: the first column
// of its picture with a pixel as dark as text on a light field. A field's
// hairline is far lighter.
inline int zacatekTextu(QWidget& pole) {
    const QImage obraz = pole.grab().toImage();
    for (int x = 0; x < obraz.width(); ++x) {
        for (int y = 0; y < obraz.height(); ++y) {
            if (qGray(obraz.pixel(x, y)) < 110) {
                return int(x / obraz.devicePixelRatio());
            }
        }
    }
    return -1;
}

}  // namespace kvelo::test
