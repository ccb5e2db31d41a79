#include "ui/pruvodce/PruvodceRadioVolba.h"

#include "ui/pruvodce/PruvodceZnacka.h"

namespace kvelo {

PruvodceRadioVolba::PruvodceRadioVolba(const QList<PruvodceBeh>& behy, QWidget* rodic)
    : QRadioButton(rodic), popisek_(PruvodceZnacka::novyPopisek(behy, this)) {
    setText(popisek_->text());
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    PruvodceZnacka::nastavZmenu(zmena_, *this);
}

void PruvodceRadioVolba::nastavZapnuto(bool zapnuto) {
    // A radio row stays exclusive for screen readers, which read it as a
    // radio button; the owner may still leave every row off.
    setAutoExclusive(false);
    setChecked(zapnuto);
    setAutoExclusive(true);
}

QSize PruvodceRadioVolba::sizeHint() const {
    return PruvodceZnacka::velikostRadku(*popisek_, 0);
}

void PruvodceRadioVolba::resizeEvent(QResizeEvent* udalost) {
    PruvodceZnacka::rozmistiPopisek(*popisek_, size());
    QRadioButton::resizeEvent(udalost);
}

void PruvodceRadioVolba::changeEvent(QEvent* udalost) {
    if (udalost->type() == QEvent::EnabledChange) {
        PruvodceZnacka::ztlumPriVypnuti(*this);
    }
    QRadioButton::changeEvent(udalost);
}

void PruvodceRadioVolba::paintEvent(QPaintEvent*) {
    PruvodceZnacka::kresliRadek(*this, *popisek_, true,
                                PruvodceZnacka::zapnuti(zmena_, isChecked()));
}

}  // namespace kvelo
