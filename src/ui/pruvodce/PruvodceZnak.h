#pragma once

#include "ui/pruvodce/PruvodceSazba.h"

#include <QString>
#include <QWidget>

namespace kvelo {

// A symbol of the guide standing alone in a row: drawn `velikost` high,
// centred in a box `sirka` wide, in a palette colour or the desktop's
// warning orange, hidden from screen readers (its row says the same).
class PruvodceZnak : public QWidget {
    Q_OBJECT

public:
    // No colour: the warning orange.
    PruvodceZnak(const QString& nazev, qreal velikost, std::optional<PruvodceBarva> barva,
                 int sirka = 0, QWidget* rodic = nullptr);

    const QString& nazev() const { return nazev_; }

protected:
    void paintEvent(QPaintEvent* udalost) override;

private:
    QString nazev_;
    qreal velikost_;
    std::optional<PruvodceBarva> barva_;
};

}  // namespace kvelo
