#include "ui/pruvodceokno/PruvodceKrokView.h"

#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodceNadpis.h"
#include "ui/pruvodce/PruvodcePatickaView.h"
#include "ui/pruvodce/PruvodceVzhled.h"
#include "ui/pruvodceokno/KrokyPruvodce.h"
#include "ui/spolecne/PoradiFokusu.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kvelo {

namespace {

constexpr QMargins okraje(PruvodceMiry::obsahVpravo, PruvodceMiry::obsahNahore,
                          PruvodceMiry::obsahVpravo, PruvodceMiry::obsahDole);
constexpr int fokusNadpisuMs = 350;

}  // namespace

PruvodceKrokView::PruvodceKrokView(PruvodceModel& model, PruvodceKrok krok, QWidget* rodic)
    : QWidget(rodic), model_(model), krok_(krok) {
    setFixedSize(velikost);
    auto* sloupec = new QVBoxLayout(this);
    sloupec->setContentsMargins(okraje);
    sloupec->setSpacing(0);
    // Fonts wrap some steps' texts to a line more than the window was drawn
    // for; the step then scrolls above its footer rather than being cut.
    auto* posuv = new QScrollArea(this);
    // Scrolled by the wheel only: the area itself is no Tab stop, which
    // would be one nobody sees.
    posuv->setFocusPolicy(Qt::NoFocus);
    posuv->setFrameShape(QFrame::NoFrame);
    posuv->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    posuv->setWidgetResizable(true);
    posuv->setWidget(vytvorKrok(model, krok, posuv));
    // The step lies on the window's own background, as without scrolling.
    posuv->viewport()->setAutoFillBackground(false);
    posuv->widget()->setAutoFillBackground(false);
    sloupec->addWidget(posuv, 1);
    sloupec->addWidget(new PruvodcePatickaView(model, krok, true, this));
    // Tab goes as the step reads, down its content and on to the footer,
    // also through the rows a step builds anew when the model changes
    // (connected after the step's own handler, which runs first).
    seradFokus(this);
    connect(&model, &PruvodceModel::zmena, this, [this] { seradFokus(this); });
}

QLineEdit* PruvodceKrokView::prvniPole() {
    for (QWidget* w : poradiFokusu(this)) {
        if (auto* pole = qobject_cast<QLineEdit*>(w)) {
            return pole;
        }
    }
    return nullptr;
}

void PruvodceKrokView::showEvent(QShowEvent* udalost) {
    QWidget::showEvent(udalost);
    if (fokusNadpisu_ || krok_ != model_.krok()) {
        return;
    }
    fokusNadpisu_ = true;
    // A step that asks for text takes the keys at once, so that nothing
    // typed is lost; any other names itself by its heading a moment later,
    // for a screen reader.
    if (QLineEdit* pole = prvniPole()) {
        pole->setFocus(Qt::OtherFocusReason);
        return;
    }
    QTimer::singleShot(fokusNadpisuMs, this, [this] {
        if (auto* nadpis = findChild<PruvodceNadpis*>()) {
            nadpis->zamer();
        }
    });
}

}  // namespace kvelo
