/*
 * Puts a colour pair into both text roles of the label's own palette, at construction, on a new
 * colour and after a palette or parent change.
 */
#include "ui/spolecne/LiText.h"

#include <QEvent>

namespace kvelo {

LiText::LiText(const QString& text, const QFont& pismo, LiBarva barva, QWidget* rodic)
    : QLabel(text, rodic), barva_(barva) {
    setFont(pismo);
    setTextFormat(Qt::PlainText);
    obarvi();
}

void LiText::nastavBarvu(LiBarva barva) {
    barva_ = barva;
    obarvi();
}

void LiText::changeEvent(QEvent* udalost) {
    QLabel::changeEvent(udalost);
    if (udalost->type() == QEvent::PaletteChange || udalost->type() == QEvent::ParentChange) {
        obarvi();
    }
}

void LiText::obarvi() {
    const QColor barva = barva_.pro(*this);
    // Setting the palette raises another PaletteChange, which leads back here; this comparison
    // ends the loop.
    if (palette().color(QPalette::WindowText) != barva) {
        QPalette paleta = palette();
        paleta.setColor(QPalette::WindowText, barva);
        paleta.setColor(QPalette::Text, barva);
        setPalette(paleta);
    }
}

}  // namespace kvelo
