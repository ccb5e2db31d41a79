/*
 * Postpones loading an icon until its pixels or its list of sizes are needed. Those requests go
 * through one accessor, which loads on the first call and hands out the stored icon from then on;
 * asking for the actual size does not load.
 */
#include "ui/OdlozenaIkona.h"

#include <QPixmap>

namespace kvelo {

QIcon OdlozenaIkona::vytvor(std::function<QIcon()> nacti, QIcon nahrada) {
    return QIcon(new OdlozenaIkona(
        std::make_shared<Stav>(Stav{std::move(nacti), std::move(nahrada), std::nullopt})));
}

const QIcon& OdlozenaIkona::ikona() {
    if (!stav_->nactena) {
        QIcon nactena = stav_->nacti();
        stav_->nactena = nactena.isNull() ? stav_->nahrada : std::move(nactena);
        // Frees whatever the loader captured. It is not called again, as a replacement counts as
        // loaded too and a failed load is not retried.
        stav_->nacti = nullptr;
    }
    return *stav_->nactena;
}

void OdlozenaIkona::paint(QPainter* malir, const QRect& obdelnik, QIcon::Mode rezim,
                          QIcon::State stav) {
    ikona().paint(malir, obdelnik, Qt::AlignCenter, rezim, stav);
}

// The size asked for, without loading: a view asks it of rows it does not
// show, and draws the icon centred in it.
QSize OdlozenaIkona::actualSize(const QSize& velikost, QIcon::Mode, QIcon::State) {
    return velikost;
}

QPixmap OdlozenaIkona::pixmap(const QSize& velikost, QIcon::Mode rezim, QIcon::State stav) {
    return ikona().pixmap(velikost, rezim, stav);
}

QPixmap OdlozenaIkona::scaledPixmap(const QSize& velikost, QIcon::Mode rezim, QIcon::State stav,
                                    qreal meritko) {
    return ikona().pixmap(velikost, meritko, rezim, stav);
}

QList<QSize> OdlozenaIkona::availableSizes(QIcon::Mode rezim, QIcon::State stav) {
    return ikona().availableSizes(rezim, stav);
}

// The copy holds the same state, so a load through either one serves both.
QIconEngine* OdlozenaIkona::clone() const {
    return new OdlozenaIkona(stav_);
}

}  // namespace kvelo
