#include "ui/PodrobnostiChyby.h"

#include "core/ChyboveHlasky.h"
#include "ui/spolecne/ProstyText.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvelo {

PodrobnostiChyby::PodrobnostiChyby(const QString& text, bool rozbaleno, QWidget* rodic)
    : QWidget(rodic) {
    auto* sloupec = new QVBoxLayout(this);
    sloupec->setContentsMargins(0, 0, 0, 0);
    sloupec->setSpacing(4);
    prepinac_ = new QToolButton(this);
    prepinac_->setText(ChyboveHlasky::podrobnosti);
    prepinac_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    prepinac_->setAutoRaise(true);
    prepinac_->setCheckable(true);
    QFont f = prepinac_->font();
    f.setPixelSize(11);
    prepinac_->setFont(f);
    text_ = popisekTextu(text, this);
    text_->setWordWrap(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont pevne(QStringLiteral("monospace"));
    pevne.setStyleHint(QFont::Monospace);
    pevne.setPixelSize(10);
    text_->setFont(pevne);
    sloupec->addWidget(prepinac_, 0, Qt::AlignLeft);
    sloupec->addWidget(text_);
    connect(prepinac_, &QToolButton::toggled, this, &PodrobnostiChyby::nastavRozbaleno);
    nastavRozbaleno(rozbaleno);
}

bool PodrobnostiChyby::rozbaleno() const {
    return prepinac_->isChecked();
}

void PodrobnostiChyby::nastavRozbaleno(bool rozbaleno) {
    prepinac_->setChecked(rozbaleno);
    prepinac_->setArrowType(rozbaleno ? Qt::DownArrow : Qt::RightArrow);
    text_->setVisible(rozbaleno);
}

}  // namespace kvelo
