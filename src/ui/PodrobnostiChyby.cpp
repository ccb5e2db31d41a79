/*
 * Shows a failure's technical text under a checkable switch that folds it away. The button's
 * checked state is the only record of open or closed: rozbaleno reads it, and a click and a direct
 * call both end in nastavRozbaleno, which brings the chevron, the visibility and the spoken
 * description in line with it.
 */
#include "ui/PodrobnostiChyby.h"

#include "core/ChyboveHlasky.h"
#include "ui/spolecne/LiTlacitko.h"
#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/ProstyText.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kvelo {

PodrobnostiChyby::PodrobnostiChyby(const QString& text, bool rozbaleno, QWidget* rodic)
    : QWidget(rodic) {
    auto* sloupec = new QVBoxLayout(this);
    sloupec->setContentsMargins(0, 0, 0, 0);
    sloupec->setSpacing(LiMiryPodrobnosti::mezera);
    prepinac_ = new LiTlacitko(LiStyl::rozbalovaci(), ChyboveHlasky::podrobnosti, this);
    prepinac_->setCheckable(true);
    text_ = popisekTextu(text, this);
    text_->setWordWrap(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont pevne(QStringLiteral("monospace"));
    pevne.setStyleHint(QFont::Monospace);
    pevne.setPixelSize(LiPismo::podrobnosti.px);
    text_->setFont(pevne);
    sloupec->addWidget(prepinac_, 0, Qt::AlignLeft);
    sloupec->addWidget(text_);
    connect(prepinac_, &QAbstractButton::toggled, this, &PodrobnostiChyby::nastavRozbaleno);
    // Called directly because a new button is already unchecked: setChecked(false) would emit no
    // toggled signal, and the chevron and the hidden text would never be set.
    nastavRozbaleno(rozbaleno);
}

bool PodrobnostiChyby::rozbaleno() const {
    return prepinac_->isChecked();
}

void PodrobnostiChyby::nastavRozbaleno(bool rozbaleno) {
    // A call from code changes the button, whose toggled signal enters this method again; the
    // inner setChecked finds nothing to change and emits nothing, so it ends there.
    prepinac_->setChecked(rozbaleno);
    prepinac_->nastavSymbol(
        rozbaleno ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"),
        LiMiryPodrobnosti::sipka);
    text_->setVisible(rozbaleno);
    // The switch's state as a screen reader speaks it.
    prepinac_->setAccessibleDescription(rozbaleno ? QStringLiteral("rozbaleno")
                                                  : QStringLiteral("sbaleno"));
}

}  // namespace kvelo
