#pragma once

#include <QWidget>

namespace kvelo {

// The picture of the empty library: a short waveform of each of two voices,
// each followed by a line of text, in the voices' colours. Decorative.
class KNDvaHlasy final : public QWidget {
    Q_OBJECT

public:
    explicit KNDvaHlasy(QWidget* rodic = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* udalost) override;
};

}  // namespace kvelo
