#include "ui/nastaveni/NastaveniPrepis.h"

#include "app/nastaveni/ModelPrepisu.h"
#include "transcription/JazykPrepisu.h"
#include "ui/SvazaniNastaveni.h"
#include "ui/models/StahovaniModeluView.h"
#include "ui/nastaveni/PatickaSekce.h"
#include "ui/nastaveni/RadekNastaveni.h"
#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/ProstyText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kvelo {

namespace {

QString popisUrovne(UrovenPojmenovani uroven) {
    return uroven == UrovenPojmenovani::claude
               ? QStringLiteral("Claude Code v\u00A0tomhle počítači")
               : QStringLiteral("Kvelo");
}

}  // namespace

NastaveniPrepis::NastaveniPrepis(ModelNastaveni& model, QWidget* rodic)
    : QWidget(rodic),
      model_(model),
      patickaPrepisu_(patickaSekce(QString(), this)),
      pojmenovani_(new QCheckBox(QStringLiteral("Pojmenování v\u00A0cloudu"), this)),
      duvod_(patickaSekce(QString(), this)),
      uroven_(new QComboBox),
      modelClaude_(new QComboBox),
      patickaPojmenovani_(patickaSekce(QString(), this)),
      uchovat_(new QComboBox) {
    Nastaveni& n = model_.nastaveni();
    auto* l = new QVBoxLayout(this);

    auto* rec = new QGroupBox(QStringLiteral("Přepis řeči"), this);
    auto* rl = new QVBoxLayout(rec);
    auto* jazyk = new QComboBox;
    QList<Volba<QString>> jazyky;
    for (JazykPrepisu j : vsechnyJazykyPrepisu()) {
        jazyky.append({nazevJazyka(j), textJazyka(j)});
    }
    rl->addWidget(radekNastaveni(QStringLiteral("Jazyk"), jazyk, rec));
    svaz(jazyk, n, PolozkyNastaveni::jazykPrepisu, jazyky);
    auto* slovnik = new QPlainTextEdit;
    slovnik->setPlaceholderText(QStringLiteral("Jména, firmy, anglické výrazy"));
    nastavRadky(slovnik, 3);
    rl->addWidget(radekNastaveni(QStringLiteral("Slovník"), slovnik, rec));
    svaz(slovnik, n, PolozkyNastaveni::slovnik);
    if (model_.modely() && !model_.nahled()) {
        rl->addWidget(new StahovaniModeluView(*model_.modely(), false, rec));
    } else {
        rl->addWidget(new StahovaniModeluObsah(
            ModelPrepisu::pripraveno(), false, [](AkceModelu) {}, rec));
    }
    rl->addWidget(patickaPrepisu_);
    const auto obnovJazyk = [this](const QString& j) {
        patickaPrepisu_->setText(ModelPrepisu::patickaPrepisu(j));
    };
    obnovJazyk(n.cti(PolozkyNastaveni::jazykPrepisu));
    n.sleduj(PolozkyNastaveni::jazykPrepisu, this, obnovJazyk);
    l->addWidget(rec);

    auto* nazev = new QGroupBox(QStringLiteral("Název a\u00A0projekt"), this);
    auto* nl = new QVBoxLayout(nazev);
    nl->addWidget(pojmenovani_);
    svaz(pojmenovani_, n, PolozkyNastaveni::pojmenovatPresClaude);
    nl->addWidget(duvod_);
    radekUrovne_ = radekNastaveni(QStringLiteral("Pojmenování"), uroven_, nazev);
    nl->addWidget(radekUrovne_);
    if (model_.nahled()) {
        // The preview's level, fixed.
        for (UrovenPojmenovani u : vsechnyUrovnePojmenovani()) {
            uroven_->addItem(popisUrovne(u));
        }
        uroven_->setCurrentIndex(static_cast<int>(ModelPrepisu::uroven(model_)));
        connect(uroven_, &QComboBox::activated, this, [this] {
            uroven_->setCurrentIndex(static_cast<int>(ModelPrepisu::uroven(model_)));
        });
    } else {
        QList<Volba<QString>> urovne;
        for (UrovenPojmenovani u : vsechnyUrovnePojmenovani()) {
            urovne.append({popisUrovne(u), textUrovne(u)});
        }
        svaz(uroven_, n, PolozkyNastaveni::urovenPojmenovani, urovne);
    }
    radekModelu_ = radekNastaveni(QStringLiteral("Model"), modelClaude_, nazev);
    nl->addWidget(radekModelu_);
    QList<Volba<QString>> modely;
    for (const auto& [hodnota, popis] : ModelPrepisu::modely()) {
        modely.append({popis, hodnota});
    }
    svaz(modelClaude_, n, PolozkyNastaveni::modelClaude, modely,
         std::function<QString(const QString&)>([](const QString& jiny) { return jiny; }));
    nl->addWidget(patickaPojmenovani_);
    n.sleduj(PolozkyNastaveni::urovenPojmenovani, this, [this] { obnovPojmenovani(); });
    n.sleduj(PolozkyNastaveni::pojmenovatPresClaude, this, [this] { obnovPojmenovani(); });
    obnovPojmenovani();
    l->addWidget(nazev);

    auto* audio = new QGroupBox(QStringLiteral("Audio"), this);
    auto* al = new QVBoxLayout(audio);
    QList<Volba<int>> dny;
    for (int d : ModelPrepisu::dny()) {
        dny.append({ModelPrepisu::popisDni(d), d});
    }
    al->addWidget(radekNastaveni(QStringLiteral("Uchovávat audio"), uchovat_, audio));
    svaz(
        uchovat_, n, PolozkyNastaveni::uchovatAudioDni, dny,
        std::function<QString(const int&)>([](const int& d) { return ModelPrepisu::popisDni(d); }));
    al->addWidget(
        patickaSekce(QStringLiteral("Potom se audio nahrávky smaže. Přepis zůstane navždy, "
                                    "jen už nepůjde přehrát ani přepsat znovu."),
                     audio));
    l->addWidget(audio);
    l->addStretch();
}

void NastaveniPrepis::showEvent(QShowEvent* udalost) {
    QWidget::showEvent(udalost);
    // claude may have come or gone since the tab last showed.
    obnovPojmenovani();
}

void NastaveniPrepis::obnovPojmenovani() {
    const ModelPrepisu::VolbyPojmenovani v =
        ModelPrepisu::pojmenovani(model_, model_.claudeVMacu());
    const bool zapnuto = pojmenovani_->isChecked();
    pojmenovani_->setEnabled(!v.duvod || zapnuto);
    duvod_->setText(v.duvod.value_or(QString()));
    duvod_->setVisible(v.duvod.has_value());
    radekUrovne_->setVisible(v.volbaUrovne);
    radekModelu_->setVisible(v.volbaModelu);
    modelClaude_->setEnabled(zapnuto);
    patickaPojmenovani_->setText(ModelPrepisu::patickaPojmenovani(v.uroven));
}

}  // namespace kvelo
