#include "ui/nastaveni/NastaveniObecne.h"

#include "ui/LiIkonyAplikaci.h"
#include "ui/nastaveni/DialogVyberuAplikace.h"
#include "ui/nastaveni/FormularNastaveni.h"
#include "ui/nastaveni/PatickaSekce.h"
#include "ui/nastaveni/SekceSpousteni.h"
#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/PopisekIkony.h"
#include "ui/spolecne/ProstyText.h"
#include "ui/spolecne/Symboly.h"
#include "ui/spolecne/TlacitkoSOkraji.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace kvelo {

namespace {

const Polozka<QStringList>& polozka(SeznamAplikaci seznam) {
    return seznam == SeznamAplikaci::vzdyNahravat ? PolozkyNastaveni::vzdyNahravat
                                                  : PolozkyNastaveni::nikdyNenabizet;
}

// What a list says while it has no application.
QString prazdno(SeznamAplikaci seznam) {
    return seznam == SeznamAplikaci::vzdyNahravat
               ? QStringLiteral(
                     "Žádné aplikace. Přidáš je i\u00A0z\u00A0nabídky při hovoru "
                     "volbou „Vždy nahrávat…“.")
               : QStringLiteral(
                     "Žádné aplikace. Přidáš je i\u00A0z\u00A0nabídky při hovoru "
                     "volbou „Nikdy nenabízet…“.");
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

std::optional<QString> vyberAplikaciZeSeznamu(QWidget* rodic) {
    DialogVyberuAplikace dialog(LiIkonyAplikaci::nainstalovane(), rodic);
    LiIkonyAplikaci::sleduj(&dialog,
                            [&dialog] { dialog.nastavAplikace(LiIkonyAplikaci::nainstalovane()); });
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.vybrana();
}

SekceAplikaci::SekceAplikaci(ModelNastaveni& model, SeznamAplikaci seznam, QWidget* rodic)
    : QGroupBox(polozka(seznam).popis.popisek(), rodic),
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
    l->addWidget(patickaSekce(polozka(seznam).popis.napoveda.toString(), this));
    connect(pridat, &QPushButton::clicked, this, &SekceAplikaci::vyberAplikaci);
    model_.nastaveni().sleduj(polozka(seznam), this, [this] { obnov(); });
    // The desktop's applications may be known only after the rows are made.
    LiIkonyAplikaci::sleduj(this, [this] { obnov(); });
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
        radky_->addWidget(
            popisekTextu(prazdno(seznam_), LiMiryNastaveni::prazdno, QFont::Normal, true, this));
    }
    for (const QString& id : ids) {
        const std::optional<LiIkonyAplikaci::Aplikace> a = LiIkonyAplikaci::aplikace(id);
        // The name the desktop shows the application by, from its entry;
        // else the one call detection knows; the identifier only when there
        // is neither.
        const QString nazev = a ? a->nazev : ModelNastaveni::nazevZKatalogu(id).value_or(id);
        auto* radek = new QWidget(this);
        radek->setObjectName(id);
        auto* r = new QHBoxLayout(radek);
        r->setContentsMargins(0, 0, 0, 0);
        r->setSpacing(LiMiryNastaveni::mezeraRadku);
        auto* ikona = new PopisekIkony(radek);
        ikona->nastavIkonu(a && !a->ikona.isNull() ? a->ikona : LiIkonyAplikaci::obecna(),
                           LiMiryNastaveni::ikonaAplikace);
        r->addWidget(ikona);
        auto* jmeno = popisekTextu(nazev, radek);
        jmeno->setObjectName(QStringLiteral("nazev"));
        r->addWidget(jmeno);
        r->addStretch();
        auto* odebrat = new QToolButton(radek);
        odebrat->setIcon(symbol(QStringLiteral("minus.circle.fill")));
        odebrat->setIconSize(QSize(LiMiryNastaveni::odebrat, LiMiryNastaveni::odebrat));
        // As wide as its symbol: the style centres the symbol in a wider
        // button, which would leave it short of the right edge that
        // "Přidat aplikaci…" under the rows ends on.
        odebrat->setFixedWidth(LiMiryNastaveni::odebrat);
        odebrat->setAutoRaise(true);
        odebrat->setToolTip(QStringLiteral("Odebrat"));
        odebrat->setAccessibleName(QStringLiteral("Odebrat ") + nazev);
        connect(odebrat, &QToolButton::clicked, this, [this, id] { model_.odeber(seznam_, id); });
        r->addWidget(odebrat);
        radky_->addWidget(radek);
    }
}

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
