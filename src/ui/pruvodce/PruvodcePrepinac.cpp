/*
 * Stacks one radio row per option and reports clicks by position; a row's mark changes only
 * through nastavVyber(), so the owner answers vybrano() with that call.
 */
#include "ui/pruvodce/PruvodcePrepinac.h"

#include "ui/pruvodce/PruvodceRadioVolba.h"

#include <QVBoxLayout>

namespace kvelo {

PruvodcePrepinac::PruvodcePrepinac(const QString& titulek,
                                   const QList<QList<PruvodceBeh>>& moznosti, QWidget* rodic)
    : QWidget(rodic) {
    setAccessibleName(titulek);
    auto* sloupec = new QVBoxLayout(this);
    sloupec->setContentsMargins(0, 0, 0, 0);
    sloupec->setSpacing(mezera);
    for (int i = 0; i < moznosti.size(); ++i) {
        auto* volba = new PruvodceRadioVolba(moznosti[i], this);
        sloupec->addWidget(volba, 0, Qt::AlignLeft);
        connect(volba, &QAbstractButton::clicked, this, [this, i] { emit vybrano(i); });
        volby_.append(volba);
    }
}

void PruvodcePrepinac::nastavVyber(std::optional<int> vyber) {
    vyber_ = vyber;
    for (int i = 0; i < volby_.size(); ++i) {
        // An empty vyber equals no index, so every row is switched off; so does a value past the
        // end.
        volby_[i]->nastavZapnuto(vyber == i);
    }
}

}  // namespace kvelo
