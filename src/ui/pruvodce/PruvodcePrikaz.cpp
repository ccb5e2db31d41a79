/*
 * Shows a command in a label that does not wrap and paints a rounded tint behind it. The widget
 * takes its size from the label plus the margins.
 */
#include "ui/pruvodce/PruvodcePrikaz.h"

#include "ui/pruvodce/PruvodceVzhled.h"
#include "ui/spolecne/LiText.h"

#include <QFontDatabase>
#include <QPainter>
#include <QVBoxLayout>

namespace kvelo {

PruvodcePrikaz::PruvodcePrikaz(const QString& prikaz, QWidget* rodic)
    : QWidget(rodic),
      text_(new LiText(
          prikaz,
          LiPismo::na(QFontDatabase::systemFont(QFontDatabase::FixedFont), PruvodcePismo::popis),
          LiBarvy::Pruvodce::t1, this)) {
    // Selected with the mouse only: a Tab stop here would be one more than
    // the step reads as.
    text_->setTextFormat(Qt::PlainText);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text_->setWordWrap(false);
    auto* radek = new QVBoxLayout(this);
    radek->setContentsMargins(PruvodceMiry::okrajPrikazu);
    radek->addWidget(text_);
    // Fixed both ways, so a wider step does not stretch the tint beyond the command.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString PruvodcePrikaz::text() const {
    return text_->text();
}

void PruvodcePrikaz::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The label is a child and is painted after this, so the fill stays behind the text. The
    // colour is looked up at each paint.
    pruvodceVypln(p, QRectF(rect()), PruvodceMiry::polomerPrikazu,
                  PruvodceBarvy::pro(*this).citace);
}

}  // namespace kvelo
