/*
 * Builds the Storage tab's two sections and keeps them in step with ModelUloziste. A button click
 * only calls the model; what the widgets show is refreshed by the model's signals and by a watch
 * on the audio retention setting. The constructor wires those first, then runs each refresh once
 * to fill the tab. Both the folder choice and the deletion go through the settings model's
 * Dialogy, and the deletion starts only after a confirmed question.
 */
#include "ui/nastaveni/NastaveniUloziste.h"

#include "app/nastaveni/ModelPrepisu.h"
#include "core/VychoziSlozka.h"
#include "platform/plocha/Dialogy.h"
#include "ui/nastaveni/FormularNastaveni.h"
#include "ui/nastaveni/PatickaSekce.h"
#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/ProstyText.h"
#include "ui/spolecne/TlacitkoSOkraji.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace kvelo {

std::optional<QString> vyberSlozkuPrepisu(Dialogy& dialogy, const QString& od) {
    return dialogy.vyberSlozku(QStringLiteral("Vyber složku, kam se budou ukládat přepisy."),
                               QStringLiteral("Vybrat"), od);
}

namespace {

// True only for answer 0, the one taken as consent; any other result leaves the audio alone. The
// number of days is used just for the wording.
bool potvrdSmazani(Dialogy& dialogy, int dni) {
    Otazka o = Otazka::predZtratou(
        QStringLiteral("Smazat staré audio?"),
        QStringLiteral("Smaže se audio nahrávek starších než %1\u00A0dní. Přepisy zůstanou.")
            .arg(dni),
        QString(), QStringLiteral("Smazat"));
    // Enter must never delete: the safe answer is the default.
    o.vychozi = o.zruseni;
    return dialogy.otazka(o) == 0;
}

}  // namespace

// The member widgets are made in the initializer list with this tab as parent, so it owns them
// before the form places them. The labels made with an empty text get their content from the
// refreshes at the end.
NastaveniUloziste::NastaveniUloziste(ModelUloziste& model, QWidget* rodic)
    : QWidget(rodic),
      model_(model),
      slozka_(popisekTextu(QString(), this)),
      patickaSlozky_(patickaSekce(QString(), this)),
      poznamkaProstredi_(
          patickaSekce(QStringLiteral("V\u00A0testovacím běhu je složka daná zvenku."), this)),
      zmenit_(new TlacitkoSOkraji(QStringLiteral("Změnit…"), this)),
      misto_(popisekTextu(QString(), this)),
      uchovava_(popisekTextu(QString(), this)),
      prubeh_(new QProgressBar(this)),
      smazat_(new TlacitkoSOkraji(QStringLiteral("Smazat staré audio…"), this)),
      patickaAudia_(patickaSekce(QString(), this)) {
    FormularNastaveni f(model_.model(), this);
    f.sekce(QStringLiteral("Přepisy"));
    // Lets the user select the shown folder and copy it.
    slozka_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    slozka_->setWordWrap(false);
    f.radekBezVazby(PolozkyNastaveni::slozkaPrepisu, slozka_);
    auto* tlacitkaSlozky = new QHBoxLayout;
    // Read once, while the tab is built: with a folder given from outside, the change button is
    // disabled and the note under it explains why.
    const bool prebito = model_.slozkaDanaZvenku();
    tlacitkaSlozky->addStretch();
    auto* zobrazitPrepisy =
        new TlacitkoSOkraji(QStringLiteral("Zobrazit ve správci souborů"), this);
    tlacitkaSlozky->addWidget(zobrazitPrepisy);
    zmenit_->setEnabled(!prebito);
    tlacitkaSlozky->addWidget(zmenit_);
    f.pridejRadu(tlacitkaSlozky);
    poznamkaProstredi_->setVisible(prebito);
    f.pridej(poznamkaProstredi_);
    f.pridej(patickaSlozky_);

    // What the audio takes and how long it stays: values, not settings.
    f.sekce(QStringLiteral("Audio nahrávek"));
    f.radekHodnoty(QStringLiteral("Místo na disku"), misto_);
    f.radekHodnoty(QStringLiteral("Uchovává se"), uchovava_);
    // Both sections' buttons stand at the right, as every tab's do.
    auto* tlacitkaAudia = new QHBoxLayout;
    auto* zobrazitNahravky =
        new TlacitkoSOkraji(QStringLiteral("Zobrazit ve správci souborů"), this);
    tlacitkaAudia->addStretch();
    tlacitkaAudia->addWidget(zobrazitNahravky);
    // Equal limits of 0 make QProgressBar a busy indicator, as no share of the work done is known
    // here.
    prubeh_->setRange(0, 0);
    prubeh_->setTextVisible(false);
    prubeh_->setMaximumWidth(LiMiryNastaveni::ikonaAplikace * 3);
    tlacitkaAudia->addWidget(prubeh_);
    tlacitkaAudia->addWidget(smazat_);
    f.pridejRadu(tlacitkaAudia);
    f.pridej(patickaAudia_);
    f.konec();

    connect(zobrazitPrepisy, &QPushButton::clicked, this, [this] { model_.zobrazPrepisy(); });
    connect(zobrazitNahravky, &QPushButton::clicked, this, [this] { model_.zobrazNahravky(); });
    connect(zmenit_, &QPushButton::clicked, this, [this] {
        // A cancelled dialog gives no value and the folder stays as it is. The label is not
        // touched here: it follows slozkaChanged.
        if (const std::optional<QString> slozka =
                vyberSlozkuPrepisu(model_.model().dialogy(), model_.slozka())) {
            model_.zmenSlozku(*slozka);
        }
    });
    connect(smazat_, &QPushButton::clicked, this, [this] {
        // Read at the click, so the question names the days set now, not those from when the tab
        // was built.
        const int dni = model_.model().nastaveni().cti(PolozkyNastaveni::uchovatAudioDni);
        if (potvrdSmazani(model_.model().dialogy(), dni)) {
            model_.smazStareAudio();
        }
    });

    // Until the model has a size, the row says that it is being counted.
    const auto obnovVelikost = [this] {
        misto_->setText(model_.velikost().value_or(QStringLiteral("Počítám…")));
    };
    // While a cleanup runs the bar shows and the button is disabled, so a second one cannot be
    // started from here.
    const auto obnovUklid = [this] {
        prubeh_->setVisible(model_.uklizi());
        smazat_->setEnabled(!model_.uklizi());
    };
    connect(&model_, &ModelUloziste::velikostChanged, this, obnovVelikost);
    connect(&model_, &ModelUloziste::ukliziChanged, this, obnovUklid);
    connect(&model_, &ModelUloziste::slozkaChanged, this, [this] { obnovSlozku(); });
    Nastaveni& n = model_.model().nastaveni();
    n.sleduj(PolozkyNastaveni::uchovatAudioDni, this, [this](int dni) { obnovDny(dni); });
    // The signals report later changes only, so the starting state is put in by hand.
    obnovVelikost();
    obnovUklid();
    obnovSlozku();
    obnovDny(n.cti(PolozkyNastaveni::uchovatAudioDni));
}

void NastaveniUloziste::showEvent(QShowEvent* udalost) {
    QWidget::showEvent(udalost);
    // Nothing is read back here: the label changes on velikostChanged.
    model_.spocitej();
}

// The path is read once, so the label, its tooltip and the footer all describe the same folder.
void NastaveniUloziste::obnovSlozku() {
    const QString slozka = model_.slozka();
    slozka_->setText(VychoziSlozka::popis(slozka));
    slozka_->setToolTip(napovedaTextu(slozka));
    patickaSlozky_->setText(VychoziSlozka::patickaUloziste(slozka));
}

// With 30 the delete button shows and the footer names 30 days; with 0 the button is hidden and
// the footer says nothing is deleted.
void NastaveniUloziste::obnovDny(int dni) {
    uchovava_->setText(ModelPrepisu::popisDni(dni));
    // 0 or less keeps the audio: there is nothing old to delete.
    // The recordings never leave the support folder and no cloud drive is
    // named for them on Linux, so the footer only says they stay here.
    smazat_->setVisible(dni > 0);
    patickaAudia_->setText(
        dni > 0 ? QStringLiteral("Zvuk zůstává jen v\u00A0tomhle počítači. Mazání se týká audia "
                                 "staršího než %1\u00A0dní. Přepisy zůstanou, jen je už nepůjde "
                                 "přehrát.")
                      .arg(dni)
                : QStringLiteral(
                      "Zvuk zůstává jen v\u00A0tomhle počítači a\u00A0nic z\u00A0něj se nemaže."));
}

}  // namespace kvelo
