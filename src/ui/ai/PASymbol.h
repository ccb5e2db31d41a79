#pragma once

#include "ui/spolecne/LiVzhled.h"

#include <QWidget>

namespace kvelo {

// A symbol of the design painted in a square box of `box` pixels at
// `velikost`, in a colour pair; hidden from screen readers.
class PASymbol : public QWidget {
    Q_OBJECT

public:
    PASymbol(const QString& nazev, int velikost, int box, LiBarva barva, QWidget* rodic = nullptr);

    const QString& nazev() const { return nazev_; }
    const LiBarva& barva() const { return barva_; }
    // Another symbol or colour in the same box.
    void nastav(const QString& nazev, LiBarva barva);

protected:
    void paintEvent(QPaintEvent* udalost) override;

private:
    QString nazev_;
    int velikost_;
    LiBarva barva_;
};

}  // namespace kvelo
