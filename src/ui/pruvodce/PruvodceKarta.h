#pragma once

#include "ui/pruvodce/PruvodceVzhled.h"

#include <QWidget>

class QVBoxLayout;

namespace kvelo {

// A building block of the guide's steps, in the guide's palette: a card; put
// the content in `obsah()` (a column without margins: the content brings its
// own).
class PruvodceKarta : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal polomer = PruvodceMiry::polomerKarty;

    explicit PruvodceKarta(QWidget* rodic = nullptr);
    QVBoxLayout& obsah() const { return *obsah_; }

protected:
    void paintEvent(QPaintEvent* udalost) override;

private:
    QVBoxLayout* obsah_;
};

}  // namespace kvelo
