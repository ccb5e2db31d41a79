/*
 * Derives the Tab order from the layout tree: poradiFokusu collects the widgets depth first, and
 * seradFokus links the neighbouring pairs of that list. The two sesbirej overloads call each
 * other, one for widgets and one for layouts. Separately, jednaZastavka narrows a button group to
 * a single Tab stop by changing focus policies.
 */
#include "ui/spolecne/PoradiFokusu.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLayout>
#include <QList>
#include <QScrollArea>
#include <QWidget>

namespace kvelo {

namespace {

void sesbirej(QLayout* layout, QList<QWidget*>& vysledek);

void sesbirej(QWidget* w, QList<QWidget*>& vysledek) {
    // A separate window has its own focus chain.
    if (w->isWindow()) {
        return;
    }
    if (w->focusPolicy() & Qt::TabFocus) {
        vysledek << w;
    }
    if (w->layout()) {
        sesbirej(w->layout(), vysledek);
    } else if (auto* posuv = qobject_cast<QScrollArea*>(w); posuv && posuv->widget()) {
        sesbirej(posuv->widget(), vysledek);
    }
}

void sesbirej(QLayout* layout, QList<QWidget*>& vysledek) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* polozka = layout->itemAt(i);
        if (QWidget* w = polozka->widget()) {
            sesbirej(w, vysledek);
        } else if (QLayout* vnoreny = polozka->layout()) {
            sesbirej(vnoreny, vysledek);
        }
    }
}

}  // namespace

QList<QWidget*> poradiFokusu(QWidget* koren) {
    QList<QWidget*> poradi;
    if (koren->layout()) {
        sesbirej(koren->layout(), poradi);
    } else if (auto* posuv = qobject_cast<QScrollArea*>(koren); posuv && posuv->widget()) {
        // A page that scrolls by itself (the AI tab) has its layout on the
        // content it scrolls.
        sesbirej(posuv->widget(), poradi);
    }
    return poradi;
}

void seradFokus(QWidget* koren) {
    const QList<QWidget*> poradi = poradiFokusu(koren);
    // A list of A, B, C links A to B, then B to C; with fewer than two widgets nothing happens.
    for (qsizetype i = 1; i < poradi.size(); ++i) {
        QWidget::setTabOrder(poradi[i - 1], poradi[i]);
    }
}

void jednaZastavka(QButtonGroup& skupina) {
    const auto obnov = [s = &skupina] {
        const QList<QAbstractButton*> tlacitka = s->buttons();
        const QAbstractButton* zastavka =
            s->checkedButton() != nullptr ? s->checkedButton() : tlacitka.value(0);
        for (QAbstractButton* b : tlacitka) {
            const Qt::FocusPolicy pravidlo = b->focusPolicy();
            // Only the Tab bit changes: StrongFocus (11) becomes 10 and still takes focus by a
            // click.
            b->setFocusPolicy(b == zastavka ? Qt::FocusPolicy(pravidlo | Qt::TabFocus)
                                            : Qt::FocusPolicy(pravidlo & ~Qt::TabFocus));
        }
    };
    obnov();
    // With the group as context, the connection ends when the group does.
    QObject::connect(&skupina, &QButtonGroup::buttonToggled, &skupina, obnov);
}

}  // namespace kvelo
