#pragma once

#include <QIcon>
#include <QLabel>
#include <QSize>

class QPainter;

namespace kvelo {

// The density of what `malir` really paints on: a widget rendered into a
// picture (the renders draw at twice the size) paints on the picture,
// while the painter names the widget, whose density is the screen's.
qreal hustotaKresleni(const QPainter& malir);

// A label that shows an icon drawn at the density it is painted at. A
// pixmap taken once is made for one density and blurs when the label is
// painted at another: on a second screen, and in the renders, which paint
// every window at twice its size. The label keeps that pixmap for its size
// and for whoever reads it; painting asks the icon anew at the density it
// paints at.
class PopisekIkony final : public QLabel {
public:
    explicit PopisekIkony(QWidget* rodic = nullptr);

    void nastavIkonu(const QIcon& ikona, const QSize& velikost, QIcon::Mode rezim = QIcon::Normal);
    void nastavIkonu(const QIcon& ikona, int strana, QIcon::Mode rezim = QIcon::Normal) {
        nastavIkonu(ikona, QSize(strana, strana), rezim);
    }
    const QIcon& ikona() const { return ikona_; }

protected:
    void paintEvent(QPaintEvent* udalost) override;

private:
    QIcon ikona_;
    QSize velikost_;
    QIcon::Mode rezim_ = QIcon::Normal;
};

}  // namespace kvelo
