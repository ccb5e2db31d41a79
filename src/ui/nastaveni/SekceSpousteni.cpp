#include "ui/nastaveni/SekceSpousteni.h"

#include "ui/nastaveni/PatickaSekce.h"
#include "ui/spolecne/LiStylOvladacu.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QVBoxLayout>

namespace kvelo {

namespace {

void ukaz(QLabel* popisek, const std::optional<QString>& text) {
    popisek->setText(text.value_or(QString()));
    popisek->setVisible(text.has_value());
}

}  // namespace

SekceSpousteni::SekceSpousteni(std::optional<PolozkaSpousteni> nahled, QWidget* rodic)
    : QGroupBox(rodic),
      model_(std::move(nahled)),
      prepinac_(new QCheckBox(QStringLiteral("Spouštět Kvelo po přihlášení"), this)),
      stavPolozky_(patickaSekce(QString(), this)),
      poznamka_(patickaSekce(QString(), this)) {
    auto* l = new QVBoxLayout(this);
    l->addWidget(prepinac_);
    stavPolozky_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->addWidget(stavPolozky_);
    l->addWidget(poznamka_);

    // A card with the look's switch wherever it shows: also alone, in the
    // renders, outside the settings window that gives its tabs the look.
    pouzijVzhledOvladacu(*this);

    connect(prepinac_, &QCheckBox::clicked, this, [this](bool zapnout) {
        model_.prepni(zapnout);
        // A preview's switch stays as it is shown.
        obnov();
    });
    connect(&model_, &ModelSpousteni::zmeneno, this, &SekceSpousteni::obnov);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState stav) {
                if (stav == Qt::ApplicationActive) {
                    model_.obnov();
                }
            });
    obnov();
}

void SekceSpousteni::obnov() {
    prepinac_->setChecked(model_.zapnuto());
    ukaz(stavPolozky_, model_.stavPolozky());
    ukaz(poznamka_, model_.poznamka());
}

}  // namespace kvelo
