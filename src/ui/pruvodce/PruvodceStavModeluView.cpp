#include "ui/pruvodce/PruvodceStavModeluView.h"

#include "app/pruvodce/PruvodceKrokZkusebniFormat.h"
#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodceOvladace.h"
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

PruvodceStavModeluView::PruvodceStavModeluView(const PruvodceStavModelu& stav, bool poNahrani,
                                               std::function<void()> pokracovat, QWidget* rodic)
    : QWidget(rodic),
      text_(new PruvodceSazba(textStavu(stav, poNahrani), LiPismo::pismo(PruvodcePismo::popis),
                              stav.druh == Druh::chyba ? &PruvodceBarvy::t1 : &PruvodceBarvy::t2,
                              PruvodceMiry::radkovaniPoznamky)) {
    const bool chyba = stav.druh == Druh::chyba;
    auto* radek = new QHBoxLayout(this);
    radek->setContentsMargins(0, 0, 0, 0);
    radek->setSpacing(PruvodceMiry::zaZnakem);
    radek->addWidget(
        chyba
            ? new PruvodceZnak(QStringLiteral("exclamationmark.triangle"),
                               PruvodceMiry::znakPoznamky, std::nullopt, PruvodceMiry::sloupecZnaku)
            : new PruvodceZnak(QStringLiteral("arrow.down.circle"), PruvodceMiry::znakPoznamky,
                               &PruvodceBarvy::ja, PruvodceMiry::sloupecZnaku),
        0, Qt::AlignTop);
    auto* sloupec = new QVBoxLayout;
    sloupec->setSpacing(PruvodceMiry::mezeraStavuModelu);
    sloupec->addWidget(text_);
    // The bar and the button share a line: under a muted output's warning
    // and the timer note the test step has no room for one more.
    auto* pod = new QHBoxLayout;
    pod->setSpacing(PruvodceMiry::zaPruhemStavuModelu);
    if (const std::optional<double> podil = stav.podil()) {
        pruh_ = new PruvodcePruhPostupu(*podil, PruvodceMiry::pruhStavuModelu,
                                        PruvodceText::modelCekaPoNahrani());
        pod->addWidget(pruh_, 0, Qt::AlignVCenter);
    }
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
        pod->addWidget(tlacitko_, 0, Qt::AlignVCenter);
    }
    if (pod->count() > 0) {
        pod->addStretch(1);
        sloupec->addLayout(pod);
    } else {
        delete pod;
    }
    radek->addLayout(sloupec, 1);
}

}  // namespace kvelo
