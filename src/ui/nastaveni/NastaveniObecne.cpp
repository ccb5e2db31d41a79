#include "ui/nastaveni/NastaveniObecne.h"

#include "ui/LiIkonyAplikaci.h"
#include "ui/SvazaniNastaveni.h"
#include "ui/nastaveni/DialogVyberuAplikace.h"
#include "ui/nastaveni/PatickaSekce.h"
#include "ui/nastaveni/RadekNastaveni.h"
#include "ui/nastaveni/SekceSpousteni.h"
#include "ui/spolecne/LiSegmenty.h"
#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/ProstyText.h"
#include "ui/spolecne/Symboly.h"
#include "ui/spolecne/TlacitkoSOkraji.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

namespace kvelo {

namespace {

struct TextySekce {
    QString nadpis;
    QString prazdno;
    QString poznamka;
};

TextySekce texty(SeznamAplikaci seznam) {
    if (seznam == SeznamAplikaci::vzdyNahravat) {
        return {
            QStringLiteral("Vždy nahrávat"),
            QStringLiteral("Žádné aplikace. Přidáš je i\u00A0z\u00A0nabídky při hovoru volbou Tuto "
                           "aplikaci nahrávat vždy."),
            QStringLiteral("U\u00A0těchto aplikací začne nahrávání hned, bez nabídky a\u00A0"
                           "odpočtu.")};
    }
    return {
        QStringLiteral("Nikdy nenabízet"),
        QStringLiteral("Žádné aplikace. Přidáš je i\u00A0z\u00A0nabídky při hovoru volbou Nikdy "
                       "nenabízet."),
        QStringLiteral("Hovory v\u00A0těchto aplikacích Kvelo přejde bez nabídky. Nahrát je jde "
                       "dál ručně.")};
}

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
        cap->setMinimumSize(LiMiryNastaveni::ikonaAplikace, LiMiryNastaveni::ikonaAplikace);
        cap->setFrameShape(QFrame::StyledPanel);
        cap->setMargin(2);
        r->addWidget(cap);
    }
    r->addStretch();
    w->setAccessibleName(QStringLiteral("Control Alt Super R"));
    return w;
}

}  // namespace

std::optional<QString> vyberAplikaciZeSeznamu(QWidget* rodic) {
    DialogVyberuAplikace dialog(LiIkonyAplikaci::nainstalovane(), rodic);
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.vybrana();
}

SekceAplikaci::SekceAplikaci(ModelNastaveni& model, SeznamAplikaci seznam, QWidget* rodic)
    : QGroupBox(texty(seznam).nadpis, rodic),
      model_(model),
      seznam_(seznam),
      vyber_(&vyberAplikaciZeSeznamu),
      radky_(new QVBoxLayout) {
    auto* l = new QVBoxLayout(this);
    l->addLayout(radky_);
    auto* pridat = new TlacitkoSOkraji(QStringLiteral("Přidat aplikaci…"), this);
    auto* radekPridat = new QHBoxLayout;
    radekPridat->addStretch();
    radekPridat->addWidget(pridat);
    l->addLayout(radekPridat);
    l->addWidget(patickaSekce(texty(seznam).poznamka, this));
    connect(pridat, &QPushButton::clicked, this, &SekceAplikaci::vyberAplikaci);
    const auto& polozka = seznam == SeznamAplikaci::vzdyNahravat ? PolozkyNastaveni::vzdyNahravat
                                                                 : PolozkyNastaveni::nikdyNenabizet;
    model_.nastaveni().sleduj(polozka, this, [this] { obnov(); });
    obnov();
}

void SekceAplikaci::vyberAplikaci() {
    if (const std::optional<QString> id = vyber_(this)) {
        model_.pridej(seznam_, *id);
    }
}

void SekceAplikaci::obnov() {
    // Later: a row's own remove button may be what changed the list.
    while (QLayoutItem* polozka = radky_->takeAt(0)) {
        polozka->widget()->hide();
        polozka->widget()->deleteLater();
        delete polozka;
    }
    const QStringList ids = model_.aplikace(seznam_);
    if (ids.isEmpty()) {
        radky_->addWidget(popisekTextu(texty(seznam_).prazdno, LiMiryNastaveni::prazdno,
                                       QFont::Normal, true, this));
    }
    for (const QString& id : ids) {
        const std::optional<LiIkonyAplikaci::Aplikace> a = LiIkonyAplikaci::aplikace(id);
        // The desktop entry's name, else the one call detection knows, else
        // the identifier, shown once.
        const QString nazev = a ? a->nazev : ModelNastaveni::nazevZKatalogu(id).value_or(id);
        auto* radek = new QWidget(this);
        auto* r = new QHBoxLayout(radek);
        r->setContentsMargins(0, 0, 0, 0);
        r->setSpacing(LiMiryNastaveni::mezeraRadku);
        auto* ikona = new QLabel(radek);
        const QIcon obraz = a && !a->ikona.isNull() ? a->ikona : LiIkonyAplikaci::obecna();
        ikona->setPixmap(
            obraz.pixmap(LiMiryNastaveni::ikonaAplikace, LiMiryNastaveni::ikonaAplikace));
        r->addWidget(ikona);
        auto* sloupec = new QVBoxLayout;
        sloupec->setSpacing(1);
        sloupec->addWidget(popisekTextu(nazev, radek));
        if (nazev != id) {
            sloupec->addWidget(
                popisekTextu(id, LiMiryNastaveni::poznamka, QFont::Normal, true, radek));
        }
        r->addLayout(sloupec);
        r->addStretch();
        auto* odebrat = new QToolButton(radek);
        odebrat->setIcon(symbol(QStringLiteral("minus.circle.fill")));
        odebrat->setIconSize(QSize(LiMiryNastaveni::odebrat, LiMiryNastaveni::odebrat));
        odebrat->setAutoRaise(true);
        odebrat->setToolTip(QStringLiteral("Odebrat"));
        odebrat->setAccessibleName(QStringLiteral("Odebrat ") + nazev);
        connect(odebrat, &QToolButton::clicked, this, [this, id] { model_.odeber(seznam_, id); });
        r->addWidget(odebrat);
        radky_->addWidget(radek);
    }
}

NastaveniObecne::NastaveniObecne(ModelNastaveni& model, QWidget* rodic)
    : QWidget(rodic),
      rezim_(new QButtonGroup(this)),
      radekOdpoctu_(new QWidget(this)),
      odpocet_(new QSpinBox(radekOdpoctu_)),
      vzdy_(new SekceAplikaci(model, SeznamAplikaci::vzdyNahravat, this)),
      nikdy_(new SekceAplikaci(model, SeznamAplikaci::nikdyNenabizet, this)) {
    Nastaveni& n = model.nastaveni();
    auto* l = new QVBoxLayout(this);

    QGroupBox* vzhled = new QGroupBox(QStringLiteral("Vzhled"), this);
    QStringList popisyVzhledu;
    for (Vzhled v : vsechnyVzhledy()) {
        popisyVzhledu << popis(v);
    }
    auto* segmenty = new LiSegmenty(popisyVzhledu, vzhled);
    segmenty->setAccessibleName(vzhled->title());
    svaz(segmenty->skupina(), n, PolozkyNastaveni::vzhled, vsechnyVzhledy());
    (new QVBoxLayout(vzhled))->addWidget(segmenty);
    l->addWidget(vzhled);

    QGroupBox* detekce = new QGroupBox(QStringLiteral("Detekce hovorů"), this);
    auto* dl = new QVBoxLayout(detekce);
    auto* otazka = popisekTextu(QStringLiteral("Když začne hovor"), detekce);
    dl->addWidget(otazka);
    for (RezimDetekce z : vsechnyRezimyDetekce()) {
        auto* volba = new QRadioButton(popis(z), detekce);
        rezim_->addButton(volba, int(rezim_->buttons().size()));
        dl->addWidget(volba);
    }
    svaz(rezim_, n, PolozkyNastaveni::rezim, vsechnyRezimyDetekce());
    auto* r = new QHBoxLayout(radekOdpoctu_);
    r->setContentsMargins(0, 0, 0, 0);
    r->addWidget(popisekOvladace(QStringLiteral("Odpočet před nahráním"), odpocet_, radekOdpoctu_));
    r->addStretch();
    odpocet_->setSuffix(QStringLiteral("\u00A0s"));
    svaz(odpocet_, n, PolozkyNastaveni::odpocetSekund);
    ukazJenKdyz(radekOdpoctu_, n, PolozkyNastaveni::rezim,
                [](RezimDetekce rezim) { return rezim == RezimDetekce::odpocet; });
    r->addWidget(odpocet_);
    dl->addWidget(radekOdpoctu_);
    dl->addWidget(
        patickaSekce(QStringLiteral("Kvelo pozná hovor podle toho, že Meet, Zoom, Teams "
                                    "nebo jiná hovorová aplikace začne používat mikrofon."),
                     detekce));
    l->addWidget(detekce);

    QGroupBox* zkratka = new QGroupBox(QStringLiteral("Klávesová zkratka"), this);
    auto* zf = new QFormLayout(zkratka);
    zf->addRow(QStringLiteral("Začít nebo zastavit nahrávání"), klavesy(zkratka));
    l->addWidget(zkratka);

    // The renders show the switch on, whatever this machine has.
    l->addWidget(new SekceSpousteni(
        model.nahled() ? std::optional(ModelSpousteni::ukazka(PolozkaSpousteni::Druh::zapnuta))
                       : std::nullopt,
        this));

    l->addWidget(vzdy_);
    l->addWidget(nikdy_);
    l->addStretch();
}

SekceAplikaci* NastaveniObecne::sekce(SeznamAplikaci seznam) const {
    return seznam == SeznamAplikaci::vzdyNahravat ? vzdy_ : nikdy_;
}

}  // namespace kvelo
