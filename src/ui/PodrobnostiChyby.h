#pragma once

#include <QWidget>

class QLabel;

namespace kvelo {

class LiTlacitko;

// Technical details of a failure under a chevron: collapsed unless asked
// to open at creation; the user opens and closes it. The text can be
// selected and copied. The switch is the tray views' text button with the
// chevron before it, flat whether open or closed, its chevron at the left
// edge of the column, under the message and the buttons beside it.
class PodrobnostiChyby : public QWidget {
    Q_OBJECT

public:
    PodrobnostiChyby(const QString& text, bool rozbaleno, QWidget* rodic = nullptr);

    bool rozbaleno() const;
    void nastavRozbaleno(bool rozbaleno);
    LiTlacitko& prepinac() { return *prepinac_; }
    QLabel& text() { return *text_; }

private:
    LiTlacitko* prepinac_;
    QLabel* text_;
};

}  // namespace kvelo
