#pragma once

#include <QWidget>

namespace kvelo {

// The application's own icon at 32 × 32.
class LiZnakDvaHlasy : public QWidget {
    Q_OBJECT

public:
    explicit LiZnakDvaHlasy(QWidget* rodic = nullptr);

protected:
    void paintEvent(QPaintEvent* udalost) override;
};

}  // namespace kvelo
