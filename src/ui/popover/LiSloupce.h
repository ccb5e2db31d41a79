#pragma once

#include "ui/popover/LiHistorie.h"
#include "ui/spolecne/LiVzhled.h"

#include <QWidget>

#include <vector>

namespace kvelo {

// One row of level bars, painted in one widget: thirty slots across the
// width, the newest entry at the right, older bars fading to the left.
class LiSloupce : public QWidget {
    Q_OBJECT

public:
    struct Sloupec {
        QRectF obdelnik;
        qreal pruhlednost;
    };

    LiSloupce(const LiHistorie::Urovne& hodnoty, LiBarva barva, QWidget* rodic = nullptr);

    // The scroll offset in slots, 0 to 1.
    void nastavPosun(double posun);
    double posun() const { return posun_; }
    // A new sample came into the values: the row glides one slot from
    // where it rested to it (klouzat), or stands at rest at once. A row
    // whose picture the sample left as it was does neither and paints
    // nothing.
    void novyVzorek(bool klouzat);
    bool klouze() const { return posun_ < 1; }

    // Where each visible bar lies in a W × H row and how opaque it is.
    static std::vector<Sloupec> sloupce(const LiHistorie::Urovne& hodnoty, QSizeF velikost,
                                        double posun);
    // Whether every entry gives a bar of one height in a W × H row, as
    // finely as the painting resolves it: then the row looks the same
    // before and after a sample, and a glide would only move identical
    // bars.
    static bool jednotvarne(const LiHistorie::Urovne& hodnoty, QSizeF velikost);

protected:
    void paintEvent(QPaintEvent* udalost) override;

private:
    const LiHistorie::Urovne& hodnoty_;
    LiBarva barva_;
    double posun_ = 1;
};

}  // namespace kvelo
