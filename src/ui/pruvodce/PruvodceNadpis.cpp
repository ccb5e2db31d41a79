/*
 * Stacks a step's title over its description and can hand the focus to the title.
 */
#include "ui/pruvodce/PruvodceNadpis.h"

#include "ui/spolecne/LiText.h"

#include <QAccessibleEvent>
#include <QVBoxLayout>

namespace kvelo {

PruvodceNadpis::PruvodceNadpis(const QString& titulek, const QString& popis, QWidget* rodic)
    : QWidget(rodic),
      titulek_(
          new PruvodceSazba(titulek, LiPismo::pismo(PruvodcePismo::nadpis), &PruvodceBarvy::t1)),
      popis_(new PruvodceSazba(popis, LiPismo::pismo(PruvodcePismo::uvod), &PruvodceBarvy::t2,
                               PruvodceMiry::radkovaniUvodu)) {
    auto* sloupec = new QVBoxLayout(this);
    sloupec->setContentsMargins(0, 0, 0, 0);
    sloupec->setSpacing(PruvodceMiry::podTitulkem);
    sloupec->addWidget(titulek_);
    sloupec->addWidget(popis_);
    titulek_->nastavRoli(QAccessible::Heading);
}

void PruvodceNadpis::zamer() {
    // ClickFocus leaves the title out of the Tab order, although code can still focus it.
    titulek_->setFocusPolicy(Qt::ClickFocus);
    titulek_->setFocus(Qt::OtherFocusReason);
    if (QAccessible::isActive()) {
        // The event goes out on each call while accessibility is active, so also when the title
        // already had the focus.
        QAccessibleEvent udalost(titulek_, QAccessible::Focus);
        QAccessible::updateAccessibility(&udalost);
    }
}

}  // namespace kvelo
