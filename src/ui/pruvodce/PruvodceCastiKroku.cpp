#include "ui/pruvodce/PruvodceCastiKroku.h"

#include "app/pruvodce/PruvodceModel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kvelo {

PruvodceRadekStopy::PruvodceRadekStopy(const PruvodceUrovne& urovne, PruvodceMluvci mluvci,
                                       QWidget* rodic)
    : QWidget(rodic),
      mluvci_(mluvci),
      nazev_(new PruvodceSazba(
          mluvci == PruvodceMluvci::ja ? PruvodceText::stopaJa() : PruvodceText::stopaOstatni(),
          LiPismo::pismo(PruvodcePismo::stitek), &PruvodceBarvy::t3)),
      meridlo_(new PruvodceStopaUkazatel(urovne, mluvci, false)) {
    setFixedHeight(vyska);
    nazev_->nastavJedenRadek(true);
    nazev_->setFixedWidth(sirkaNazvu);
    auto* radek = new QHBoxLayout(this);
    radek->setContentsMargins(PruvodceMiry::okrajKarty, 0, PruvodceMiry::okrajKarty, 0);
    radek->setSpacing(0);
    radek->addWidget(nazev_);
    radek->addWidget(meridlo_, 1);
}

void PruvodceRadekStopy::nastavAktivni(bool aktivni, const QString& proc) {
    nazev_->nastavBarvu(!aktivni                        ? &PruvodceBarvy::t3
                        : mluvci_ == PruvodceMluvci::ja ? &PruvodceBarvy::ja
                                                        : &PruvodceBarvy::ostatniText);
    meridlo_->nastavAktivniStopu(aktivni, proc);
}

PruvodceObmena::PruvodceObmena(int mezera, QWidget* rodic)
    : QWidget(rodic), sloupec_(pruvodceSloupec(this, mezera)) {}

void PruvodceObmena::nastav(int klic, const std::function<QList<QWidget*>()>& vyrob) {
    if (klic == klic_) {
        return;
    }
    klic_ = klic;
    while (QLayoutItem* polozka = sloupec_->takeAt(0)) {
        delete polozka->widget();
        delete polozka;
    }
    for (QWidget* w : vyrob()) {
        sloupec_->addWidget(w);
    }
}

QWidget* pruvodceOdsazeni(QWidget* widget, int vlevo, int vpravo) {
    auto* obal = new QWidget;
    auto* radek = new QHBoxLayout(obal);
    radek->setContentsMargins(vlevo, 0, vpravo, 0);
    radek->addWidget(widget);
    return obal;
}

QVBoxLayout* pruvodceSloupec(QWidget* widget, int mezera) {
    auto* sloupec = new QVBoxLayout(widget);
    sloupec->setContentsMargins(0, 0, 0, 0);
    sloupec->setSpacing(mezera);
    return sloupec;
}

PruvodceSazba* pruvodceTitulekKarty(const QString& text) {
    auto* titulek =
        new PruvodceSazba(text, LiPismo::pismo(PruvodcePismo::titulek), &PruvodceBarvy::t1);
    titulek->nastavJedenRadek(true);
    return titulek;
}

void pruvodceKrokSeStopou(QWidget& krok, PruvodceNadpis* nadpis, QWidget* horni,
                          PruvodceRadekStopy* stopa, PruvodceObmena* poznamky) {
    QVBoxLayout* sloupec = pruvodceSloupec(&krok);
    sloupec->addWidget(nadpis);
    sloupec->addSpacing(PruvodceMiry::kolemKartyStopy);
    auto* karta = new PruvodceKarta;
    karta->obsah().addWidget(horni);
    karta->obsah().addWidget(
        pruvodceOdsazeni(new PruvodceCara, PruvodceMiry::okrajKarty, PruvodceMiry::okrajKarty));
    karta->obsah().addWidget(stopa);
    sloupec->addWidget(karta);
    sloupec->addSpacing(PruvodceMiry::kolemKartyStopy);
    sloupec->addWidget(poznamky);
    sloupec->addStretch(1);
}

}  // namespace kvelo
