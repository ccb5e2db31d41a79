#pragma once

#include "ui/pruvodce/PruvodceSazba.h"

#include <QCheckBox>
#include <QVariantAnimation>

namespace kvelo {

// The guide's check box row (a square mark and a label); use `isChecked`,
// `setChecked` and `toggled` as with any QCheckBox.
class PruvodceZaskrtavatko : public QCheckBox {
    Q_OBJECT

public:
    explicit PruvodceZaskrtavatko(const QString& text, QWidget* rodic = nullptr);

    PruvodceSazba& popisek() const { return *popisek_; }
    // How far the mark is on, 0 to 1, while it changes.
    qreal zapnuti() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int sirka) const override;

protected:
    void paintEvent(QPaintEvent* udalost) override;
    void resizeEvent(QResizeEvent* udalost) override;
    void changeEvent(QEvent* udalost) override;
    bool hitButton(const QPoint& bod) const override { return rect().contains(bod); }

private:
    PruvodceSazba* popisek_;
    QVariantAnimation zmena_;
};

}  // namespace kvelo
