#include "ui/nastaveni/SekceSpousteni.h"

#include "ui/nastaveni/PatickaSekce.h"
#include "ui/spolecne/Symboly.h"
#include "ui/spolecne/TlacitkoSOkraji.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>

namespace kvelo {

SekceSpousteni::SekceSpousteni(std::optional<StavSpousteni> nahled, QWidget* rodic)
    : QGroupBox(rodic),
      model_(nahled),
      prepinac_(new QCheckBox(QStringLiteral("Spouštět Kvelo po přihlášení"), this)),
      cekani_(new QWidget(this)),
      poznamka_(patickaSekce(QString(), this)) {
    auto* l = new QVBoxLayout(this);
    l->addWidget(prepinac_);

    auto* r = new QHBoxLayout(cekani_);
    r->setContentsMargins(0, 0, 0, 0);
    auto* ikona = new QLabel(cekani_);
    const int velikost = LiMiryNastaveni::prazdno;
    ikona->setPixmap(
        symbol(QStringLiteral("exclamationmark.triangle.fill")).pixmap(velikost, velikost));
    r->addWidget(ikona, 0, Qt::AlignTop);
    r->addWidget(popisekTextu(QStringLiteral("Čeká na povolení v\u00A0Nastavení systému › Obecné › "
                                             "Položky při přihlášení."),
                              LiMiryNastaveni::prazdno, QFont::Normal, false, cekani_),
                 1);
    auto* otevrit = new TlacitkoSOkraji(QStringLiteral("Otevřít Nastavení"), cekani_);
    r->addWidget(otevrit, 0, Qt::AlignTop);
    l->addWidget(cekani_);
    l->addWidget(poznamka_);

    connect(prepinac_, &QCheckBox::clicked, this, [this](bool zapnout) {
        model_.prepni(zapnout);
        // A preview's switch stays as it is shown.
        obnov();
    });
    connect(otevrit, &QPushButton::clicked, this, [this] { model_.otevriNastaveni(); });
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
    cekani_->setVisible(model_.ukazCekani());
    const std::optional<QString> poznamka = model_.poznamka();
    poznamka_->setText(poznamka.value_or(QString()));
    poznamka_->setVisible(poznamka.has_value());
}

}  // namespace kvelo
