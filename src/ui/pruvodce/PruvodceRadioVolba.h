#pragma once

#include "ui/pruvodce/PruvodceSazba.h"

#include <QList>
#include <QRadioButton>
#include <QVariantAnimation>

namespace kvelo {

// One radio row of PruvodcePrepinac: a round mark and a styled label (main
// text and a remark).
class PruvodceRadioVolba : public QRadioButton {
    Q_OBJECT

public:
    explicit PruvodceRadioVolba(const QList<PruvodceBeh>& behy, QWidget* rodic = nullptr);

    PruvodceSazba& popisek() const { return *popisek_; }
    void nastavZapnuto(bool zapnuto);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* udalost) override;
    void resizeEvent(QResizeEvent* udalost) override;
    void changeEvent(QEvent* udalost) override;
    bool hitButton(const QPoint& bod) const override { return rect().contains(bod); }
    // The owner decides what is chosen: a click only reports.
    void nextCheckState() override {}

private:
    PruvodceSazba* popisek_;
    QVariantAnimation zmena_;
};

}  // namespace kvelo
