#pragma once

#include "ui/pruvodce/PruvodceSazba.h"
#include "ui/pruvodce/PruvodceVzhled.h"

#include <QList>
#include <QRectF>
#include <QWidget>

#include <vector>

namespace kvelo {

// A building block of the guide's steps, in the guide's palette: a row of
// bars over a level history, newest at the right; `sloupce` gives the
// geometry.
class PruvodceUkazatel : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal rozestup = PruvodceMiry::rozestupMeridla;
    static constexpr qreal sirkaSloupce = PruvodceMiry::sloupecMeridla;

    PruvodceUkazatel(const QList<double>& hodnoty, PruvodceBarva barva, int vyska, bool aktivni,
                     QWidget* rodic = nullptr);

    void nastavHodnoty(const QList<double>& hodnoty);
    void nastavAktivni(bool aktivni);
    void nastavBarvu(PruvodceBarva barva);
    const QList<double>& hodnoty() const { return hodnoty_; }
    bool aktivni() const { return aktivni_; }
    PruvodceBarva barva() const { return barva_; }

    struct Sloupec {
        QRectF obdelnik;
        qreal pruhlednost;
        // Whether the bar stands for a value of the history.
        bool maHodnotu;
    };
    // The bars of a meter of this size, left to right.
    static std::vector<Sloupec> sloupce(const QList<double>& hodnoty, QSizeF velikost,
                                        bool aktivni);

protected:
    void paintEvent(QPaintEvent* udalost) override;

private:
    QList<double> hodnoty_;
    PruvodceBarva barva_;
    bool aktivni_;
};

}  // namespace kvelo
