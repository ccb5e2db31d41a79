#pragma once

#include <QWidget>

namespace kvelo {

// A building block of the guide's steps, in the guide's palette: a hair-line
// divider as wide as it is given.
class PruvodceCara : public QWidget {
    Q_OBJECT

public:
    explicit PruvodceCara(QWidget* rodic = nullptr);

protected:
    void paintEvent(QPaintEvent* udalost) override;
};

}  // namespace kvelo
