#pragma once

#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodceVzhled.h"

#include <QPushButton>

namespace kvelo {

// The guide's capsule push button, 28 high and at least 92 wide; primary
// (cobalt, white label), secondary (white or translucent with a border) or
// stop (secondary with a red square).
class PruvodceTlacitkoView : public QPushButton {
    Q_OBJECT

public:
    static constexpr int vyska = PruvodceMiry::vyskaTlacitka;
    static constexpr int minSirka = PruvodceMiry::nejmensiTlacitko;

    PruvodceTlacitkoView(const QString& titulek, PruvodceTlacitko::Styl styl,
                         QWidget* rodic = nullptr);

    void nastavStyl(PruvodceTlacitko::Styl styl);
    PruvodceTlacitko::Styl styl() const { return styl_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* udalost) override;

private:
    PruvodceTlacitko::Styl styl_;
};

}  // namespace kvelo
