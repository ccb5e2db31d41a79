#include "ui/library/KNNeniObsah.h"

#include "ui/library/KNVzhled.h"
#include "ui/spolecne/PopisekIkony.h"
#include "ui/spolecne/ProstyText.h"
#include "ui/spolecne/Symboly.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kvelo {

namespace {

constexpr int velikostSymbolu = KNMiry::symbolPrazdna;

QLabel* obrazekSymbolu(const QString& nazev, QWidget* rodic) {
    auto* l = new PopisekIkony(rodic);
    l->nastavIkonu(symbol(nazev), velikostSymbolu);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

}  // namespace

KNNeniObsah::KNNeniObsah(const QString& symbolu, const QString& titulek, const QString& popis,
                         QWidget* rodic)
    : KNNeniObsah(obrazekSymbolu(symbolu, nullptr), titulek, popis, rodic) {}

KNNeniObsah::KNNeniObsah(QWidget* obrazek, const QString& titulek, const QString& popis,
                         QWidget* rodic)
    : QWidget(rodic) {
    auto* l = new QVBoxLayout(this);
    // Narrower at the sides than above and below: the window's three
    // columns fit half of a small screen with the actions side by side.
    l->setContentsMargins(KNMiry::okrajPrazdna);
    l->setSpacing(KNMiry::mezeraPrazdna);
    l->addStretch();
    obrazek->setParent(this);
    l->addWidget(obrazek, 0, Qt::AlignHCenter);
    l->addSpacing(KNMiry::kolemTitulkuPrazdna);
    titulek_ = popisekTextu(titulek, KNPismo::prazdno.px, KNPismo::prazdno.vaha, false, this);
    titulek_->setAlignment(Qt::AlignCenter);
    l->addWidget(titulek_);
    popis_ = popisekTextu(popis, KNPismo::text.px, KNPismo::text.vaha, true, this);
    popis_->setAlignment(Qt::AlignCenter);
    // The whole width of the column: a wrapped label given a narrower
    // place by the layout's alignment gets too little height for its lines.
    l->addWidget(popis_);
    akce_ = new QHBoxLayout;
    akce_->setSpacing(KNMiry::mezeraPrazdna);
    akce_->addStretch();
    akce_->addStretch();
    l->addSpacing(KNMiry::kolemTitulkuPrazdna);
    l->addLayout(akce_);
    l->addStretch();
}

void KNNeniObsah::nastavPopis(const QString& popis) {
    popis_->setText(popis);
}

void KNNeniObsah::pridejAkci(QWidget* akce) {
    akce->setParent(this);
    // Between the two stretches that centre the row.
    akce_->insertWidget(akce_->count() - 1, akce);
}

QStringList KNNeniObsah::texty() const {
    QStringList texty{titulek_->text(), popis_->text()};
    for (const QAbstractButton* b : findChildren<QAbstractButton*>()) {
        texty.append(b->text());
    }
    return texty;
}

}  // namespace kvelo
