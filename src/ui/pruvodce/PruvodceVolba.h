#pragma once

#include "ui/pruvodce/PruvodceVzhled.h"

#include <QPushButton>

namespace kvelo {

// The guide's selectable choice card; lay its content out in a layout of its
// own (`new QVBoxLayout(volba)`), set `nastavVybrano`; clicks on the content
// reach the card.
class PruvodceVolba : public QPushButton {
    Q_OBJECT

public:
    static constexpr qreal polomer = PruvodceMiry::polomerVolby;

    explicit PruvodceVolba(QWidget* rodic = nullptr);

    void nastavVybrano(bool vybrano);
    bool vybrano() const { return vybrano_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* udalost) override;
    void childEvent(QChildEvent* udalost) override;
    // The owner decides what is selected: a click only reports.
    void nextCheckState() override {}

private:
    bool vybrano_ = false;
};

}  // namespace kvelo
