#pragma once

#include <QAbstractButton>

namespace kvelo {

// One segment: its label, centred; the card under the chosen one.
class LiSegment : public QAbstractButton {
    Q_OBJECT

public:
    LiSegment(const QString& text, QWidget* rodic = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* udalost) override;
};

}  // namespace kvelo
