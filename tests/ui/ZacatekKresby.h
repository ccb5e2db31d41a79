#pragma once

#include <QImage>
#include <QWidget>

namespace kvelo::test {

// Where what `w` paints begins, in the coordinates of `vuci`: the first
// column of its picture, painted on nothing, with a pixel more than faintly
// covered; -1 when it paints nothing. A text's or a symbol's first stroke,
// not its widget's edge.
inline int zacatekKresby(QWidget& w, const QWidget& vuci) {
    QImage obraz(w.size(), QImage::Format_ARGB32_Premultiplied);
    obraz.fill(Qt::transparent);
    w.render(&obraz, {}, {}, QWidget::DrawChildren);
    for (int x = 0; x < obraz.width(); ++x) {
        for (int y = 0; y < obraz.height(); ++y) {
            if (qAlpha(obraz.pixel(x, y)) > 96) {
                return w.mapTo(&vuci, QPoint(x, 0)).x();
            }
        }
    }
    return -1;
}

}  // namespace kvelo::test
