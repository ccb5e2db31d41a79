#include "ui/pruvodce/PruvodceStavModeluView.h"

#include "app/pruvodce/PruvodceKrokZkusebniFormat.h"
#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodceOdkaz.h"
#include "ui/pruvodce/PruvodcePruhPostupu.h"
#include "ui/pruvodce/PruvodceZnak.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kvelo {

namespace {

using Druh = PruvodceStavModelu::Druh;

// Once the test is recorded, recording now is no news, and the note under
// the row already says that the transcript starts with the model.
QString textStavu(const PruvodceStavModelu& stav, bool poNahrani) {
    switch (stav.druh) {
        case Druh::stahuje: {
            const QString stazeno = PruvodceKrokZkusebniFormat::velikost(stav.stazeno);
            const QString celkem = PruvodceKrokZkusebniFormat::velikost(stav.celkem);
            return poNahrani ? PruvodceText::modelStahujePoNahrani(stazeno, celkem)
                             : PruvodceText::modelStahuje(stazeno, celkem);
        }
        case Druh::ceka:
            return poNahrani ? PruvodceText::modelCekaPoNahrani() : PruvodceText::modelCeka();
        case Druh::chyba:
            return PruvodceText::modelChyba(stav.chyba);
        case Druh::pripraven:
            break;
    }
    return {};
}

}  // namespace

bool PruvodceStavModeluView::maPruh(const PruvodceStavModelu& stav) {
    // A model not fetched yet has no progress to show.
    return stav.podil() && (stav.druh == Druh::stahuje || stav.stazeno > 0);
}

bool PruvodceStavModeluView::radekPodTextem(const PruvodceStavModelu& stav) {
    return stav.druh == Druh::chyba || maPruh(stav);
}

PruvodceStavModeluView::PruvodceStavModeluView(const PruvodceStavModelu& stav, bool poNahrani,
                                               std::function<void()> pokracovat, QWidget* rodic)
    : QWidget(rodic),
      text_(new PruvodceSazba(textStavu(stav, poNahrani), LiPismo::pismo(PruvodcePismo::popis),
                              stav.druh == Druh::chyba ? &PruvodceBarvy::t1 : &PruvodceBarvy::t2,
                              PruvodceMiry::radkovaniPoznamky)) {
    const bool chyba = stav.druh == Druh::chyba;
    auto* radek = new QHBoxLayout(this);
    radek->setContentsMargins(0, 0, 0, 0);
    // A link under the text starts its text on the text's left edge: its
    // own inset reaches back into the space after the symbol, which the
    // text and the bar keep.
    radek->setSpacing(PruvodceMiry::zaZnakem - PruvodceMiry::okrajOdkazu);
    radek->addWidget(
        chyba
            ? new PruvodceZnak(QStringLiteral("exclamationmark.triangle"),
                               PruvodceMiry::znakPoznamky, std::nullopt, PruvodceMiry::sloupecZnaku)
            : new PruvodceZnak(QStringLiteral("arrow.down.circle"), PruvodceMiry::znakPoznamky,
                               &PruvodceBarvy::ja, PruvodceMiry::sloupecZnaku),
        0, Qt::AlignTop);
    auto* sloupec = new QVBoxLayout;
    sloupec->setSpacing(PruvodceMiry::mezeraStavuModelu);
    auto* sTextem = new QHBoxLayout;
    sTextem->setContentsMargins(PruvodceMiry::okrajOdkazu, 0, 0, 0);
    sTextem->addWidget(text_);
    sloupec->addLayout(sTextem);
    radek->addLayout(sloupec, 1);

    const QString tlacitko = chyba                     ? PruvodceText::zkusitZnovu()
                             : stav.druh == Druh::ceka ? PruvodceText::modelStahnout()
                                                       : QString();
    if (!tlacitko.isEmpty()) {
        tlacitko_ = new PruvodceOdkaz(tlacitko, true);
        connect(tlacitko_, &QPushButton::clicked, this, [pokracovat = std::move(pokracovat)] {
            if (pokracovat) {
                pokracovat();
            }
        });
    }
    if (maPruh(stav)) {
        pruh_ = new PruvodcePruhPostupu(*stav.podil(), PruvodceMiry::pruhStavuModelu,
                                        PruvodceText::modelCekaPoNahrani());
    }
    if (!radekPodTextem(stav) && tlacitko_) {
        // The download offered alone ends the state's line, as a row's
        // control does: under a muted output's warning and the timer note
        // the test step has no room for a line of its own.
        radek->addWidget(tlacitko_, 0, Qt::AlignVCenter);
        return;
    }
    // The bar and the button share a line, under the text.
    auto* pod = new QHBoxLayout;
    pod->setSpacing(PruvodceMiry::zaPruhemStavuModelu);
    if (pruh_) {
        pod->setContentsMargins(PruvodceMiry::okrajOdkazu, 0, 0, 0);
        pod->addWidget(pruh_, 0, Qt::AlignVCenter);
    }
    if (tlacitko_) {
        pod->addWidget(tlacitko_, 0, Qt::AlignVCenter);
    }
    if (pod->count() > 0) {
        pod->addStretch(1);
        sloupec->addLayout(pod);
    } else {
        delete pod;
    }
}

}  // namespace kvelo
