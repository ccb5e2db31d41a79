#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace kvelo {

// Technical details of a failure under a chevron: collapsed unless asked
// to open at creation; the user opens and closes it. The text can be
// selected and copied.
class PodrobnostiChyby : public QWidget {
    Q_OBJECT

public:
    PodrobnostiChyby(const QString& text, bool rozbaleno, QWidget* rodic = nullptr);

    bool rozbaleno() const;
    void nastavRozbaleno(bool rozbaleno);
    QToolButton& prepinac() { return *prepinac_; }
    QLabel& text() { return *text_; }

private:
    QToolButton* prepinac_;
    QLabel* text_;
};

}  // namespace kvelo
