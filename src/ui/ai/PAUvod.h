#pragma once

#include <QWidget>

namespace kvelo {

class LiText;

// The panel's introduction: the symbol, the title and what AI may do.
class PAUvod : public QWidget {
    Q_OBJECT

public:
    explicit PAUvod(bool jenCist, QWidget* rodic = nullptr);
    void nastavJenCist(bool jenCist);
    QString text() const;

protected:
    void paintEvent(QPaintEvent* udalost) override;

private:
    LiText* text_;
};

}  // namespace kvelo
