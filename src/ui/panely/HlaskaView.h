#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;

namespace kvelo {

// The content of the own notice panel: a warning symbol, the title, the
// text wrapped onto as many lines as it needs, and a "Zavřít" button that
// runs `zavrit`, the secondary button of the other panels. Painted with
// rounded corners and a soft shadow on a transparent window.
class HlaskaView : public QWidget {
    Q_OBJECT

public:
    HlaskaView(const QString& titulek, const QString& text, std::function<void()> zavrit,
               QWidget* rodic = nullptr);

    QLabel& titulek() { return *titulek_; }
    QLabel& text() { return *text_; }
    QAbstractButton& zavrit() { return *zavrit_; }

protected:
    void paintEvent(QPaintEvent* udalost) override;
    void changeEvent(QEvent* udalost) override;

private:
    void obarvi();

    QLabel* titulek_;
    QLabel* text_;
    QAbstractButton* zavrit_;
};

}  // namespace kvelo
