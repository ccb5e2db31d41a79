#pragma once

#include "ui/spolecne/LiVzhled.h"

#include <QWidget>

namespace kvelo {

// A horizontal progress bar filling the size it is given.
class LiPruh : public QWidget {
    Q_OBJECT

public:
    LiPruh(double podil, LiBarva barva, QWidget* rodic = nullptr);
    void nastavPodil(double podil);
    double podil() const { return podil_; }
    // The filled part's colour and opacity.
    void nastavBarvu(LiBarva barva, qreal pruhlednost = 1);
    // The filled width of a bar `sirka` wide: podil limited to 0…1.
    static double vyplneno(double podil, double sirka);

protected:
    void paintEvent(QPaintEvent* udalost) override;

private:
    double podil_;
    LiBarva barva_;
    qreal pruhlednost_ = 1;
};

}  // namespace kvelo
