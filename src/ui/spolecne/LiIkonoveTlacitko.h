#pragma once

#include "ui/spolecne/LiTlacitko.h"

#include <functional>

namespace kvelo {

// A small icon button: the symbol centred in 26 × 26, a faint fill under
// the pointer; its description is the tooltip and the accessible name.
class LiIkonoveTlacitko : public LiTlacitko {
    Q_OBJECT

public:
    LiIkonoveTlacitko(const QString& symbol, const QString& popis, int velikost,
                      std::function<void()> akce, QWidget* rodic = nullptr);

    QSize sizeHint() const override;
    // Changes the symbol, for a button that confirms its action in place.
    void nastavSymbolIkony(const QString& symbol);
    const QString& symbolIkony() const { return symbolIkony_; }

protected:
    void paintEvent(QPaintEvent* udalost) override;

private:
    QString symbolIkony_;
    int velikost_;
};

}  // namespace kvelo
