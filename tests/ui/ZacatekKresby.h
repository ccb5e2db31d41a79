#pragma once

#include <QImage>
#include <QWidget>

#include <utility>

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

// The rows of `w`'s picture, painted on nothing, from the first to past the
// last with a pixel more than faintly covered, in the coordinates of `vuci`.
inline std::pair<int, int> vyskaKresby(QWidget& w, const QWidget& vuci) {
    QImage obraz(w.size(), QImage::Format_ARGB32_Premultiplied);
    obraz.fill(Qt::transparent);
    w.render(&obraz, {}, {}, QWidget::DrawChildren);
    int nahore = -1;
    int dole = -1;
    for (int y = 0; y < obraz.height(); ++y) {
        for (int x = 0; x < obraz.width(); ++x) {
            if (qAlpha(obraz.pixel(x, y)) > 96) {
                nahore = nahore < 0 ? y : nahore;
                dole = y + 1;
                break;
            }
        }
    }
    const int y0 = w.mapTo(&vuci, QPoint()).y();
    return {y0 + nahore, y0 + dole};
}

}  // namespace kvelo::test
