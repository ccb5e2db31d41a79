#pragma once

#include <QPushButton>

namespace kvelo {

// A push button of the desktop's style whose label keeps the side margin
// the tray's buttons have (14 px) whatever the style leaves: the desktop
// style's own margin lets a long label touch the frame. Its width follows
// the label when the label changes.
class TlacitkoSOkraji : public QPushButton {
    Q_OBJECT

public:
    static constexpr int okraj = 14;

    explicit TlacitkoSOkraji(const QString& text, QWidget* rodic = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

}  // namespace kvelo
