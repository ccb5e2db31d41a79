/*
 * Shows the trial step as a picture of the model's state, first the recording card and later the
 * transcript. On `zmena`, `podobaKrokuZkusebni` turns the model into a plain description, and
 * `obnov` compares it with the one last shown. Only a difference makes `postav` empty the body and
 * build one of its two forms again. The widgets therefore hold no state that must outlive a
 * rebuild.
 */
#include "ui/pruvodce/PruvodceKrokZkusebni.h"

#include "ui/pruvodce/PruvodceKartaNahravky.h"
#include "ui/pruvodce/PruvodceKartaPrepisu.h"
#include "ui/pruvodce/PruvodceNadpis.h"
#include "ui/pruvodce/PruvodceOdkaz.h"
#include "ui/pruvodce/PruvodcePoznamka.h"
#include "ui/pruvodce/PruvodceStavModeluView.h"
#include "ui/pruvodce/PruvodceVyprazdni.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace kvelo {

// The heading starts without texts; the `obnov` at the end fills it from the first description.
PruvodceKrokZkusebni::PruvodceKrokZkusebni(PruvodceModel& model, QWidget* rodic)
    : QWidget(rodic), model_(&model), nadpis_(new PruvodceNadpis({}, {})), telo_(new QVBoxLayout) {
    auto* sloupec = new QVBoxLayout(this);
    sloupec->setContentsMargins(0, 0, 0, 0);
    sloupec->setSpacing(0);
    sloupec->addWidget(nadpis_);
    telo_->setSpacing(0);
    sloupec->addLayout(telo_);
    sloupec->addStretch(1);
    connect(&model, &PruvodceModel::zmena, this, &PruvodceKrokZkusebni::obnov);
    obnov();
}

void PruvodceKrokZkusebni::obnov() {
    if (!model_) {
        return;
    }
    PodobaKrokuZkusebni p = podobaKrokuZkusebni(*model_);
    // Equal descriptions leave the widgets standing, so a signal that changes nothing on show does
    // not replace the card in use.
    if (p == podoba_) {
        return;
    }
    // Building comes first because `postav` still reads `p`, which the move then gives away.
    postav(p);
    podoba_ = std::move(p);
}

void PruvodceKrokZkusebni::postav(const PodobaKrokuZkusebni& p) {
    nadpis_->titulek().nastavText(p.titulek);
    nadpis_->popis().nastavText(p.popis);
    // The heading's texts are replaced in place, but the body is added to, so without this the new
    // cards would stand below the old ones.
    pruvodceVyprazdni(*telo_);
    if (p.vysledek) {
        postavHotovo(p);
    } else {
        postavNahravani(p);
    }
}

// Called only when `p.vysledek` holds a value, since it is read here without a test.
void PruvodceKrokZkusebni::postavHotovo(const PodobaKrokuZkusebni& p) {
    telo_->addSpacing(PruvodceMiry::Zkusebni::predPrepisem);
    telo_->addWidget(new PruvodceKartaPrepisu(*p.vysledek));
    telo_->addSpacing(PruvodceMiry::Zkusebni::podPrepisem);
    auto* nalezy = new QVBoxLayout;
    nalezy->setSpacing(PruvodceMiry::Zkusebni::mezeraNalezu);
    for (const PodobaKrokuZkusebni::Nalez& nalez : p.nalezy) {
        nalezy->addWidget(
            new PruvodcePoznamka(QStringLiteral("exclamationmark.triangle"), nalez.text, true));
        if (nalez.oprava) {
            auto* odkaz = new PruvodceOdkaz(nalez.oprava->titulek, true);
            // Copied out because the button outlives the description it came from; a captured
            // reference to the finding would be left dangling.
            const PruvodceKrok krok = nalez.oprava->krok;
            connect(odkaz, &QPushButton::clicked, this, [this, krok] {
                if (model_) {
                    model_->prejdi(krok);
                }
            });
            auto* odsazeni = new QHBoxLayout;
            odsazeni->setContentsMargins(PruvodceMiry::odsazeniOdkazu, 0, 0, 0);
            odsazeni->addWidget(odkaz);
            // The stretch keeps the link at its own width on the left.
            odsazeni->addStretch(1);
            nalezy->addLayout(odsazeni);
        }
    }
    for (const PodobaKrokuZkusebni::Poznamka& poznamka : p.poznamky) {
        nalezy->addWidget(new PruvodcePoznamka(poznamka.ikona, poznamka.text, poznamka.varovani));
    }
    telo_->addLayout(nalezy);
}

void PruvodceKrokZkusebni::postavNahravani(const PodobaKrokuZkusebni& p) {
    namespace Miry = PruvodceMiry::Zkusebni;
    // The gap is the compact one when the model's state also takes up room below the card.
    telo_->addSpacing(p.stavModelu ? Miry::predNahravkouKompaktne : Miry::predNahravkou);
    // `model_` is read without a test here: `obnov` has already checked it on the way to this
    // method.
    telo_->addWidget(new PruvodceKartaNahravky(model_->urovne(), p.fazeKarty, p.nazevMikrofonu,
                                               p.cekaNaModel(), p.ukazka, p.hustotaKarty(),
                                               p.serverNebezi));
    if (p.stavModelu) {
        telo_->addSpacing(Miry::predStavemModelu);
        // The callback holds its own copy of the guarded pointer, which becomes null if the model
        // is destroyed first.
        telo_->addWidget(new PruvodceStavModeluView(*p.stavModelu, p.poNahrani(), [m = model_] {
            if (m) {
                m->pokracovatVeStahovaniModelu();
            }
        }));
    }
    for (qsizetype i = 0; i < p.poznamky.size(); ++i) {
        const PodobaKrokuZkusebni::Poznamka& poznamka = p.poznamky.at(i);
        // Only the first note can stand directly under the model's state, and there its gap is
        // capped: with a cap of 10, for instance, 16 becomes 10 while 6 stays 6. Later notes keep
        // their own gaps.
        const bool podStavemModelu = i == 0 && p.stavModelu;
        telo_->addSpacing(podStavemModelu ? std::min(poznamka.odstup, Miry::predPoznamkouKompaktne)
                                          : poznamka.odstup);
        telo_->addWidget(new PruvodcePoznamka(poznamka.ikona, poznamka.text, poznamka.varovani));
    }
}

}  // namespace kvelo
