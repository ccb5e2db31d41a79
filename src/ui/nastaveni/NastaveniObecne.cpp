#include "ui/nastaveni/NastaveniObecne.h"

#include "ui/nastaveni/FormularNastaveni.h"
#include "ui/nastaveni/SekceAplikaci.h"
#include "ui/nastaveni/SekceSpousteni.h"
#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/ProstyText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace kvelo {

namespace {

// The global shortcut as key caps, read as one element.
QWidget* klavesy(QWidget* rodic) {
    auto* w = new QWidget(rodic);
    auto* r = new QHBoxLayout(w);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(3);
    for (const char* znak : {"Ctrl", "Alt", "Super", "R"}) {
        auto* cap = new QLabel(QString::fromLatin1(znak), w);
        cap->setFont(LiPismo::pismo(LiMiryNastaveni::prazdno, QFont::Medium));
        cap->setAlignment(Qt::AlignCenter);
        cap->setFrameShape(QFrame::StyledPanel);
        // The text keeps its margin inside the cap's frame.
        cap->setMinimumSize(
            cap->fontMetrics().horizontalAdvance(cap->text()) + 2 * LiMiryNastaveni::okrajKlavesy,
            LiMiryNastaveni::ikonaAplikace);
        r->addWidget(cap);
    }
    w->setAccessibleName(QStringLiteral("Control Alt Super R"));
    return w;
}

}  // namespace

NastaveniObecne::NastaveniObecne(ModelNastaveni& model, QWidget* rodic) : QWidget(rodic) {
    FormularNastaveni f(model, this);
    f.segmenty(PolozkyNastaveni::vzhled, vsechnyVzhledy());

    f.sekce(QStringLiteral("Detekce hovorů"));
    rezim_ = f.volby(PolozkyNastaveni::rezim, vsechnyRezimyDetekce());
    odpocet_ = new QSpinBox;
    odpocet_->setSuffix(QStringLiteral("\u00A0s"));
    radekOdpoctu_ = f.radekPoKrajich(PolozkyNastaveni::odpocetSekund, odpocet_);
    f.napoveda(PolozkyNastaveni::rezim);

    QGroupBox* zkratka = f.pridejSekci(new QGroupBox(QStringLiteral("Klávesová zkratka"), this));
    // Like the countdown's row: the label at the left, the keys at the right.
    auto* zr = new QHBoxLayout(zkratka);
    zr->addWidget(popisekTextu(QStringLiteral("Začít nebo zastavit nahrávání"), zkratka));
    zr->addStretch();
    zr->addWidget(klavesy(zkratka));

    // The renders show the switch on, whatever this machine has. Titled
    // like every other section of the tab.
    f.pridejSekci(new SekceSpousteni(
                      model.nahled()
                          ? std::optional(ModelSpousteni::ukazka(PolozkaSpousteni::Druh::zapnuta))
                          : std::nullopt,
                      this))
        ->setTitle(QStringLiteral("Spouštění"));
    vzdy_ = f.pridejSekci(new SekceAplikaci(model, SeznamAplikaci::vzdyNahravat, this));
    nikdy_ = f.pridejSekci(new SekceAplikaci(model, SeznamAplikaci::nikdyNenabizet, this));
    f.konec();
}

SekceAplikaci* NastaveniObecne::sekce(SeznamAplikaci seznam) const {
    return seznam == SeznamAplikaci::vzdyNahravat ? vzdy_ : nikdy_;
}

}  // namespace kvelo
