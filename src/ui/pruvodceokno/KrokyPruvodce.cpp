#include "ui/pruvodceokno/KrokyPruvodce.h"

#include "wizard/PruvodceModel.h"
#include "wizard/PruvodceText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvelo {

namespace {

// A step whose own view is not in this build: its name as the heading.
QWidget* jenNadpis(PruvodceKrok krok, QWidget* rodic) {
    auto* stranka = new QWidget(rodic);
    auto* sloupec = new QVBoxLayout(stranka);
    sloupec->setContentsMargins(0, 0, 0, 0);
    auto* nadpis = new QLabel(nazev(krok), stranka);
    QFont pismo = nadpis->font();
    pismo.setPixelSize(22);
    pismo.setWeight(QFont::Bold);
    nadpis->setFont(pismo);
    nadpis->setAccessibleName(nazev(krok));
    nadpis->setObjectName(QStringLiteral("pruvodceNadpis"));
    sloupec->addWidget(nadpis);
    sloupec->addStretch();
    return stranka;
}

// The step's buttons as the model's footer lists them, made anew whenever
// that list changes.
class PatickaKroku final : public QWidget {
public:
    PatickaKroku(PruvodceModel& model, PruvodceKrok krok, QWidget* rodic)
        : QWidget(rodic), model_(model), krok_(krok) {
        new QHBoxLayout(this);
        layout()->setContentsMargins(0, 0, 0, 0);
        obnov();
        connect(&model, &PruvodceModel::zmena, this, &PatickaKroku::obnov);
    }

private:
    void obnov() {
        const PruvodcePaticka p = model_.paticka(krok_);
        if (p == zobrazena_ && !layout()->isEmpty()) {
            return;
        }
        zobrazena_ = p;
        while (QLayoutItem* polozka = layout()->takeAt(0)) {
            delete polozka->widget();
            delete polozka;
        }
        auto* radek = static_cast<QHBoxLayout*>(layout());
        if (p.zpet) {
            radek->addWidget(
                tlacitko(PruvodceText::zpet(), p.zpetPovoleno, [this] { model_.zpet(); }));
        }
        radek->addStretch();
        if (p.preskocit) {
            radek->addWidget(
                tlacitko(PruvodceText::preskocit(), true, [this] { model_.preskocit(); }));
        }
        for (const auto& t : {p.vedlejsi, p.hlavni}) {
            if (t) {
                radek->addWidget(tlacitko(t->titulek, t->povoleno,
                                          [this, akce = t->akce] { model_.proved(akce); }));
            }
        }
    }

    QPushButton* tlacitko(const QString& titulek, bool povoleno, std::function<void()> akce) {
        auto* t = new QPushButton(titulek, this);
        t->setEnabled(povoleno);
        // Queued: the action may replace this footer.
        connect(t, &QPushButton::clicked, this, std::move(akce), Qt::QueuedConnection);
        return t;
    }

    PruvodceModel& model_;
    const PruvodceKrok krok_;
    PruvodcePaticka zobrazena_;
};

}  // namespace

QWidget* vytvorPaticku(PruvodceModel& model, PruvodceKrok krok, QWidget* rodic) {
    return new PatickaKroku(model, krok, rodic);
}

QWidget* vytvorKrok(PruvodceModel& model, PruvodceKrok krok, QWidget* rodic) {
    Q_UNUSED(model);
    switch (krok) {
        case PruvodceKrok::vitej:
        case PruvodceKrok::mikrofon:
        case PruvodceKrok::zvukOstatnich:
        case PruvodceKrok::pravidla:
        case PruvodceKrok::pojmenovani:
        case PruvodceKrok::projekty:
        case PruvodceKrok::zkusebniNahravka:
        case PruvodceKrok::hotovo:
            break;
    }
    return jenNadpis(krok, rodic);
}

}  // namespace kvelo
