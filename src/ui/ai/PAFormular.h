#pragma once

#include "ui/spolecne/LiText.h"

#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace kvelo {

// A rounded field with a hairline edge over the whole widget, from its
// paint event.
void kresliKartu(QWidget& w, const QColor& vypln, qreal polomer);

// A text of the panel: plain (it may come from outside), wrapping to the
// width it is given and showing all its lines.
LiText* paText(const QString& text, LiStylPisma styl, LiBarva barva, QWidget* rodic = nullptr);
// The same in the monospaced font at the style's size and weight, selectable.
LiText* paKodText(const QString& text, LiStylPisma styl, LiBarva barva, QWidget* rodic = nullptr);

// Lays `text` and the buttons that end its first line into `radek`,
// `mezera` apart and the buttons at least `PAMiry::mezeraPruzna` more from
// the text: each button's middle stands on the middle of the text's first
// line, set in `pismo`, however many lines follow.
void paTextSTlacitky(QHBoxLayout& radek, QWidget* text, const QFont& pismo,
                     const QList<QWidget*>& tlacitka, int mezera);

// A symbol of the design painted in a square box of `box` pixels at
// `velikost`, in a colour pair; hidden from screen readers.
class PASymbol : public QWidget {
    Q_OBJECT

public:
    PASymbol(const QString& nazev, int velikost, int box, LiBarva barva, QWidget* rodic = nullptr);

    const QString& nazev() const { return nazev_; }
    const LiBarva& barva() const { return barva_; }
    // Another symbol or colour in the same box.
    void nastav(const QString& nazev, LiBarva barva);

protected:
    void paintEvent(QPaintEvent* udalost) override;

private:
    QString nazev_;
    int velikost_;
    LiBarva barva_;
};

// One section of the panel's grouped form: an optional header and a card
// with the rows and, under them, an optional footer, inside the card as on
// the settings' other tabs.
class PASekce : public QWidget {
    Q_OBJECT

public:
    explicit PASekce(const QString& nadpis = {}, QWidget* rodic = nullptr);

    void pridej(QWidget* radek);
    // Takes every row out of the card; they stay the caller's to keep, add
    // again or delete.
    void vyjmi();
    QVBoxLayout* paticka() const { return paticka_; }
    QWidget* karta() const { return karta_; }

private:
    QWidget* karta_;
    QVBoxLayout* radky_;
    QVBoxLayout* paticka_;
};

}  // namespace kvelo
