#pragma once

#include "ui/pruvodce/PruvodcePristupnost.h"
#include "ui/pruvodce/PruvodceVzhled.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

// PruvodceSazba: a text of the guide that wraps to the width it is given and
// always takes the full height its lines need, with extra space between
// lines, in one font and one or more runs coloured by palette field (a main
// text in `t1` and a remark in `t3`, say). Its colours follow the palette's
// scheme at every paint.
//
//   auto* popis =
//       new PruvodceSazba(text, LiPismo::pismo(PruvodcePismo::uvod), &PruvodceBarvy::t2, 3);
//   sloupec->addWidget(popis);  // the layout asks heightForWidth
//
// Set `nastavJedenRadek(true)` for a text limited to one line: it is cut
// with an ellipsis instead of wrapping. The accessible name is the plain
// text, read as static text unless `nastavRoli` makes it a heading.
namespace kvelo {

using PruvodceBarva = QColor PruvodceBarvy::*;

struct PruvodceBeh {
    QString text;
    // None: the text's own colour.
    std::optional<PruvodceBarva> barva;
};

class PruvodceSazba : public QWidget, public PruvodcePristupny {
    Q_OBJECT

public:
    PruvodceSazba(const QString& text, const QFont& pismo, PruvodceBarva barva, qreal radkovani = 0,
                  QWidget* rodic = nullptr);

    void nastavText(const QString& text);
    void nastavBehy(const QList<PruvodceBeh>& behy);
    void nastavBarvu(PruvodceBarva barva);
    void nastavPismo(const QFont& pismo);
    void nastavJedenRadek(bool jeden);

    // The plain characters of every run.
    QString text() const;
    const QList<PruvodceBeh>& behy() const { return behy_; }
    PruvodceBarva barva() const { return barva_; }
    const QFont& pismo() const { return pismo_; }
    // The colour a run is painted in now.
    QColor barvaBehu(int beh) const;
    // The first line's baseline from the top, for aligning beside it.
    int prvniUcarii() const;
    int pocetRadku(int sirka) const;
    void nastavRoli(QAccessible::Role role) { role_ = role; }
    QAccessible::Role rolePristupnosti() const override { return role_; }

    bool hasHeightForWidth() const override { return !jedenRadek_; }
    int heightForWidth(int sirka) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* udalost) override;
    void changeEvent(QEvent* udalost) override;

private:
    void zmena();
    int vyskaRadku() const;

    QList<PruvodceBeh> behy_;
    QFont pismo_;
    PruvodceBarva barva_;
    qreal radkovani_;
    bool jedenRadek_ = false;
    QAccessible::Role role_ = QAccessible::StaticText;
};

}  // namespace kvelo
