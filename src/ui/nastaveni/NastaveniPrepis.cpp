#include "ui/nastaveni/NastaveniPrepis.h"

#include "app/nastaveni/ModelPrepisu.h"
#include "ui/models/StahovaniModeluView.h"
#include "ui/nastaveni/FormularNastaveni.h"
#include "ui/nastaveni/PatickaSekce.h"
#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/ProstyText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>

namespace kvelo {

namespace {

QString popisUrovne(UrovenPojmenovani uroven) {
    // Any level other than claude gets the second label, so a newly added level would show under
    // it too.
    return uroven == UrovenPojmenovani::claude
               ? QStringLiteral("Claude Code v\u00A0tomhle počítači")
               : QStringLiteral("Kvelo");
}

}  // namespace

NastaveniPrepis::NastaveniPrepis(ModelNastaveni& model, QWidget* rodic)
    : QWidget(rodic),
      model_(model),
      patickaPrepisu_(patickaSekce(QString(), this)),
      duvod_(patickaSekce(QString(), this)),
      uroven_(new QComboBox),
      modelClaude_(new QComboBox),
      patickaPojmenovani_(patickaSekce(QString(), this)),
      uchovat_(new QComboBox) {
    Nastaveni& n = model_.nastaveni();
    FormularNastaveni f(model_, this);

    QGroupBox* rec = f.sekce(QStringLiteral("Přepis řeči"));
    QList<Volba<QString>> jazyky;
    for (const auto& [hodnota, popis] : ModelPrepisu::jazyky()) {
        // The model's pairs hold the value first, while Volba takes the label first.
        jazyky.append({popis, hodnota});
    }
    f.radek(PolozkyNastaveni::jazykPrepisu, new QComboBox, jazyky);
    auto* slovnik = new QPlainTextEdit;
    slovnik->setPlaceholderText(QStringLiteral("Jména, firmy, anglické výrazy"));
    nastavRadky(slovnik, 3);
    f.radek(PolozkyNastaveni::slovnik, slovnik);
    StahovaniModeluObsah* stavModelu = nullptr;
    // Both branches end in the same content type, so the margin below is set once for either. The
    // fallback shows a ready state and its action does nothing.
    if (model_.modely() && !model_.nahled()) {
        stavModelu = &f.pridej(new StahovaniModeluView(*model_.modely(), false, rec))->obsah();
    } else {
        stavModelu = f.pridej(new StahovaniModeluObsah(
            ModelPrepisu::pripraveno(), false, [](AkceModelu) {}, rec));
    }
    // The model's block starts on the labels' column, as the section's
    // footer does, not inside a margin of its own.
    stavModelu->layout()->setContentsMargins(0, 0, 0, 0);
    f.pridej(patickaPrepisu_);
    const auto obnovJazyk = [this](const QString& j) {
        patickaPrepisu_->setText(ModelPrepisu::patickaPrepisu(j));
    };
    obnovJazyk(n.cti(PolozkyNastaveni::jazykPrepisu));
    n.sleduj(PolozkyNastaveni::jazykPrepisu, this, obnovJazyk);

    f.sekce(QStringLiteral("Název a\u00A0projekt"));
    // The form creates this check box, so the pointer is null until here, and obnovPojmenovani,
    // which dereferences it, must not run earlier.
    pojmenovani_ = f.prepinac(PolozkyNastaveni::pojmenovatPresClaude);
    f.pridej(duvod_);
    // The level picker shows where claude may be chosen, as its declaration
    // says: the form asks again whether the claude program is here each time
    // the tab shows.
    if (model_.nahled()) {
        // The preview's level, fixed.
        f.radekBezVazby(PolozkyNastaveni::urovenPojmenovani, uroven_);
        for (UrovenPojmenovani u : vsechnyUrovnePojmenovani()) {
            uroven_->addItem(popisUrovne(u));
        }
        // The enum's number serves as the row index, so the levels must be listed in enum order,
        // starting at zero without gaps.
        uroven_->setCurrentIndex(static_cast<int>(ModelPrepisu::uroven(model_)));
        // The signal fires only on a user's choice, so putting the index back does not trigger it
        // again.
        connect(uroven_, &QComboBox::activated, this, [this] {
            uroven_->setCurrentIndex(static_cast<int>(ModelPrepisu::uroven(model_)));
        });
    } else {
        QList<Volba<QString>> urovne;
        for (UrovenPojmenovani u : vsechnyUrovnePojmenovani()) {
            urovne.append({popisUrovne(u), textUrovne(u)});
        }
        f.radek(PolozkyNastaveni::urovenPojmenovani, uroven_, urovne);
    }
    QList<Volba<QString>> modely;
    for (const auto& [hodnota, popis] : ModelPrepisu::modely()) {
        modely.append({popis, hodnota});
    }
    f.radek(PolozkyNastaveni::modelClaude, modelClaude_, modely,
            std::function<QString(const QString&)>([](const QString& jiny) { return jiny; }));
    f.pridej(patickaPojmenovani_);
    // Both handlers ignore the new value, as the refresh reads the whole naming state anew from
    // the model.
    n.sleduj(PolozkyNastaveni::urovenPojmenovani, this, [this] { obnovPojmenovani(); });
    n.sleduj(PolozkyNastaveni::pojmenovatPresClaude, this, [this] { obnovPojmenovani(); });
    obnovPojmenovani();

    f.sekce(QStringLiteral("Audio"));
    QList<Volba<int>> dny;
    for (int d : ModelPrepisu::dny()) {
        dny.append({ModelPrepisu::popisDni(d), d});
    }
    f.radek(
        PolozkyNastaveni::uchovatAudioDni, uchovat_, dny,
        std::function<QString(const int&)>([](const int& d) { return ModelPrepisu::popisDni(d); }));
    QLabel* patickaAudia = f.poznamka(QString());
    // The label is a local pointer, so it is captured by value: the subscription outlives this
    // constructor.
    const auto obnovPatickuAudia = [patickaAudia](int dni) {
        patickaAudia->setText(ModelPrepisu::patickaAudia(dni));
    };
    obnovPatickuAudia(n.cti(PolozkyNastaveni::uchovatAudioDni));
    n.sleduj(PolozkyNastaveni::uchovatAudioDni, this, obnovPatickuAudia);
    f.konec();
}

void NastaveniPrepis::showEvent(QShowEvent* udalost) {
    QWidget::showEvent(udalost);
    // claude may have come or gone since the tab last showed.
    obnovPojmenovani();
}

void NastaveniPrepis::obnovPojmenovani() {
    const ModelPrepisu::VolbyPojmenovani v =
        ModelPrepisu::pojmenovani(model_, model_.claudeVMacu());
    // With a reason against naming, a ticked box stays enabled so it can still be turned off.
    // Unticking it changes the setting, the refresh runs again, and the box is then disabled.
    pojmenovani_->setEnabled(!v.duvod || pojmenovani_->isChecked());
    duvod_->setText(v.duvod.value_or(QString()));
    duvod_->setVisible(v.duvod.has_value());
    patickaPojmenovani_->setText(ModelPrepisu::patickaPojmenovani(v.uroven));
}

}  // namespace kvelo
