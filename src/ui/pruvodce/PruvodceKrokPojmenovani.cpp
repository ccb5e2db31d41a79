/*
 * Asks whether meetings should be named, with two cards to choose from, and explains the choice in
 * notes below. The constructor builds everything once, including the parts that depend on whether
 * naming is available and whether there is a privacy policy to open. After that only the selection
 * changes: a click tells the model the answer, and obnov reads the answer back from the model and
 * marks the cards. The cards do not mark themselves, so what is shown as chosen is what the model
 * holds.
 */
#include "ui/pruvodce/PruvodceKrokPojmenovani.h"

#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodceNadpis.h"
#include "ui/pruvodce/PruvodceOdkaz.h"
#include "ui/pruvodce/PruvodcePoznamka.h"
#include "ui/pruvodce/PruvodceVolba.h"
#include "ui/pruvodce/PruvodceZnak.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kvelo {

PruvodceKrokPojmenovani::PruvodceKrokPojmenovani(PruvodceModel& model, QWidget* rodic)
    : QWidget(rodic),
      model_(&model),
      nadpis_(
          new PruvodceNadpis(PruvodceText::pojmenovaniNadpis(), PruvodceText::pojmenovaniPopis())) {
    // Read once; the disabled card and the choice of notes keep to this value for as long as the
    // step exists.
    const bool dostupne = model.pojmenovaniDostupne();
    auto* sloupec = new QVBoxLayout(this);
    sloupec->setContentsMargins(0, 0, 0, 0);
    sloupec->setSpacing(0);
    sloupec->addWidget(nadpis_);
    sloupec->addSpacing(PruvodceMiry::Pojmenovani::podNadpisem);

    // volba returns the card with its tick, and both are kept as members because obnov has to
    // update the two together.
    const Karta ano =
        volba(true, PruvodceText::pojmenovaniAno(), PruvodceText::pojmenovaniAnoPriklad());
    const Karta ne =
        volba(false, PruvodceText::pojmenovaniNe(), PruvodceText::pojmenovaniNePriklad());
    ano_ = ano.volba;
    fajfkaAno_ = ano.fajfka;
    ne_ = ne.volba;
    fajfkaNe_ = ne.fajfka;
    if (!dostupne) {
        // A disabled button takes no clicks, so the answer yes cannot be given here; the card
        // stays in place, and the warning below explains why. The effect fades the card as a
        // whole, with its texts and tick.
        ano_->setEnabled(false);
        auto* zprusvitneni = new QGraphicsOpacityEffect(ano_);
        zprusvitneni->setOpacity(PruvodceMiry::vypnuto);
        ano_->setGraphicsEffect(zprusvitneni);
    }
    auto* karty = new QVBoxLayout;
    karty->setSpacing(PruvodceMiry::Pojmenovani::mezeraVoleb);
    karty->addWidget(ano_);
    karty->addWidget(ne_);
    sloupec->addLayout(karty);
    sloupec->addSpacing(PruvodceMiry::Pojmenovani::podVolbami);

    auto* poznamky = new QVBoxLayout;
    poznamky->setSpacing(PruvodceMiry::Pojmenovani::mezeraPoznamek);
    if (!dostupne) {
        poznamky->addWidget(new PruvodcePoznamka(QStringLiteral("exclamationmark.triangle"),
                                                 PruvodceText::pojmenovaniNedostupne(), true));
    }
    poznamky->addWidget(
        new PruvodcePoznamka(QStringLiteral("lock"), PruvodceText::pojmenovaniPoznamkaText()));
    // While naming cannot be switched on, its warning says where it will be;
    // the note on changing the choice would only repeat it.
    if (dostupne) {
        poznamky->addWidget(new PruvodcePoznamka(QStringLiteral("gearshape"),
                                                 PruvodceText::pojmenovaniPoznamkaZmena()));
    }
    // Without a policy to open, the link is left out and so is its line.
    if (model.zasadySoukromi()) {
        auto* odkaz = new PruvodceOdkaz(PruvodceText::zasadySoukromi(), true);
        connect(odkaz, &QPushButton::clicked, this, [this] { model_->otevriZasadySoukromi(); });
        auto* odsazeni = new QHBoxLayout;
        // The indent sets the link in from the notes' left edge, and the stretch after it keeps it
        // only as wide as its text.
        odsazeni->setContentsMargins(PruvodceMiry::odsazeniOdkazu, 0, 0, 0);
        odsazeni->addWidget(odkaz);
        odsazeni->addStretch(1);
        poznamky->addLayout(odsazeni);
    }
    sloupec->addLayout(poznamky);
    sloupec->addStretch(1);

    connect(&model, &PruvodceModel::zmena, this, &PruvodceKrokPojmenovani::obnov);
    // Marks the answer the model may already hold, for example when the user comes back to this
    // step.
    obnov();
}

// Builds one answer's card: a title over an example, and a tick at the right. The value of ano is
// bound to the card's click, so the same code serves both answers.
PruvodceKrokPojmenovani::Karta PruvodceKrokPojmenovani::volba(bool ano, const QString& titulek,
                                                              const QString& priklad) {
    auto* karta = new PruvodceVolba;
    karta->setMinimumHeight(PruvodceMiry::Pojmenovani::vyskaVolby);
    // The card is one button, so its name joins the title and the example into a single phrase for
    // screen readers.
    karta->setAccessibleName(titulek + QStringLiteral(", ") + PruvodceText::napriklad() +
                             QLatin1Char(' ') + priklad);
    auto* radek = new QHBoxLayout(karta);
    radek->setContentsMargins(PruvodceMiry::okrajKarty, PruvodceMiry::okrajVolby,
                              PruvodceMiry::okrajKarty, PruvodceMiry::okrajVolby);
    radek->setSpacing(PruvodceMiry::mezeraKarty);
    auto* texty = new QVBoxLayout;
    texty->setSpacing(PruvodceMiry::Pojmenovani::mezeraTextu);
    texty->addWidget(
        new PruvodceSazba(titulek, LiPismo::pismo(PruvodcePismo::titulek), &PruvodceBarvy::t1));
    auto* ukazka = new PruvodceSazba({}, LiPismo::pismo(PruvodcePismo::popis), &PruvodceBarvy::t1);
    // Two runs in one text: the words leading in get the quieter colour, the example names no
    // colour of its own.
    ukazka->nastavBehy({{PruvodceText::napriklad() + QLatin1Char(' '), &PruvodceBarvy::t2},
                        {priklad, std::nullopt}});
    texty->addWidget(ukazka);
    radek->addLayout(texty, 1);
    auto* fajfka =
        new PruvodceZnak(QStringLiteral("checkmark.circle.fill"), 16, &PruvodceBarvy::ja);
    radek->addWidget(fajfka);
    // Neither card is a default button: Return does not choose an answer.
    connect(karta, &QPushButton::clicked, this, [this, ano] {
        if (model_) {
            model_->zvolPojmenovani(ano);
        }
    });
    return {karta, fajfka};
}

// Sets the frame, the spoken description and the tick of both cards each time, so the card chosen
// before is cleared in the same pass.
void PruvodceKrokPojmenovani::obnov() {
    if (!model_) {
        return;
    }
    // The answer has three states. Comparing an empty optional with true and with false gives
    // false both times, so before the first answer neither card is marked; a stored false marks
    // only the second.
    const std::optional<bool> volba = model_->volby().pojmenovaniVCloudu;
    for (const auto& [karta, fajfka, vybrano] : {std::tuple{ano_, fajfkaAno_, volba == true},
                                                 std::tuple{ne_, fajfkaNe_, volba == false}}) {
        karta->nastavVybrano(vybrano);
        // The description is emptied for the other card, or a screen reader would go on calling it
        // chosen.
        karta->setAccessibleDescription(vybrano ? PruvodceText::a11yVybrano() : QString());
        fajfka->setVisible(vybrano);
    }
}

}  // namespace kvelo
