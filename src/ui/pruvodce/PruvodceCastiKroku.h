#pragma once

#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodceBloky.h"

#include <QList>
#include <QWidget>

#include <functional>

class QVBoxLayout;

// Pieces the steps share beside the building blocks:
//
// - PruvodceRadekStopy(urovne, mluvci): the level row of a card: the track's
//   name in a 64-wide column, then its live meter; `nastavAktivni` colours
//   the name and wakes the meter.
// - PruvodceObmena: a column of widgets rebuilt only when the key of what it
//   shows changes, so that a note that stays is not made anew on every
//   change of the model.
// - pruvodceOdsazeni(widget, vlevo, vpravo): the widget with side insets.
// - pruvodceSloupec(widget, mezera): a column without margins on a widget.
// - pruvodceTitulekKarty(text): a card's one-line title, 13 semibold.
// - pruvodceKrokSeStopou(krok, nadpis, horni, stopa, poznamky): the column of
//   the microphone and computer-sound steps: the heading, 20 below it a card
//   of the upper part, a divider and the level row, 20 below the notes.
namespace kvelo {

class PruvodceRadekStopy : public QWidget {
    Q_OBJECT

public:
    static constexpr int vyska = PruvodceMiry::vyskaStopy;
    static constexpr int sirkaNazvu = PruvodceMiry::sirkaNazvuStopy;

    PruvodceRadekStopy(const PruvodceUrovne& urovne, PruvodceMluvci mluvci,
                       QWidget* rodic = nullptr);

    // `proc`: why an inactive track hears nothing (PruvodceStopaUkazatel).
    void nastavAktivni(bool aktivni, const QString& proc = {});
    PruvodceSazba& nazev() const { return *nazev_; }
    PruvodceStopaUkazatel& meridlo() const { return *meridlo_; }

private:
    PruvodceMluvci mluvci_;
    PruvodceSazba* nazev_;
    PruvodceStopaUkazatel* meridlo_;
};

class PruvodceObmena : public QWidget {
    Q_OBJECT

public:
    PruvodceObmena(int mezera, QWidget* rodic = nullptr);

    // Builds the column anew with `vyrob` when `klic` differs from the last.
    void nastav(int klic, const std::function<QList<QWidget*>()>& vyrob);

private:
    QVBoxLayout* sloupec_;
    int klic_ = -1;
};

QWidget* pruvodceOdsazeni(QWidget* widget, int vlevo, int vpravo);
QVBoxLayout* pruvodceSloupec(QWidget* widget, int mezera = 0);
PruvodceSazba* pruvodceTitulekKarty(const QString& text);
void pruvodceKrokSeStopou(QWidget& krok, PruvodceNadpis* nadpis, QWidget* horni,
                          PruvodceRadekStopy* stopa, PruvodceObmena* poznamky);

}  // namespace kvelo
