#include "ui/nastaveni/SekceAplikaci.h"

#include "ui/LiIkonyAplikaci.h"
#include "ui/nastaveni/DialogVyberuAplikace.h"
#include "ui/nastaveni/PatickaSekce.h"
#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/PopisekIkony.h"
#include "ui/spolecne/ProstyText.h"
#include "ui/spolecne/Symboly.h"
#include "ui/spolecne/TlacitkoSOkraji.h"

#include <QHBoxLayout>
#include <QPushButton>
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

}  // namespace kvelo
