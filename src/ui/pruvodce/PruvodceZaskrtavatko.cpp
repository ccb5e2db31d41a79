/*
 * Shows a check box as a painted mark beside a separate label widget, leaving measurement, label
 * placement, animation and painting to PruvodceZnacka. A toggle starts zmena_, whose ticks repaint
 * the row, and each paint asks zapnuti for the current amount.
 */
#include "ui/pruvodce/PruvodceZaskrtavatko.h"

#include "ui/pruvodce/PruvodceZnacka.h"

namespace kvelo {

// QCheckBox gets the text as well: paintEvent does not draw it from there, but accessibility reads
// it.
PruvodceZaskrtavatko::PruvodceZaskrtavatko(const QString& text, QWidget* rodic)
    : QCheckBox(text, rodic), popisek_(PruvodceZnacka::novyPopisek({{text, std::nullopt}}, this)) {
    setFocusPolicy(Qt::TabFocus);
    QSizePolicy politika(QSizePolicy::Preferred, QSizePolicy::Fixed);
    politika.setHeightForWidth(true);
    setSizePolicy(politika);
    PruvodceZnacka::nastavZmenu(zmena_, *this);
}

qreal PruvodceZaskrtavatko::zapnuti() const {
    return PruvodceZnacka::zapnuti(zmena_, isChecked());
}

QSize PruvodceZaskrtavatko::sizeHint() const {
    // Width 0 asks for the label's preferred height instead of one wrapped to a given width.
    return PruvodceZnacka::velikostRadku(*popisek_, 0);
}

int PruvodceZaskrtavatko::heightForWidth(int sirka) const {
    return PruvodceZnacka::velikostRadku(*popisek_, sirka).height();
}

void PruvodceZaskrtavatko::resizeEvent(QResizeEvent* udalost) {
    PruvodceZnacka::rozmistiPopisek(*popisek_, size());
    QCheckBox::resizeEvent(udalost);
}

void PruvodceZaskrtavatko::changeEvent(QEvent* udalost) {
    if (udalost->type() == QEvent::EnabledChange) {
        PruvodceZnacka::ztlumPriVypnuti(*this);
    }
    QCheckBox::changeEvent(udalost);
}

void PruvodceZaskrtavatko::paintEvent(QPaintEvent*) {
    PruvodceZnacka::kresliRadek(*this, *popisek_, false, zapnuti());
}

}  // namespace kvelo
