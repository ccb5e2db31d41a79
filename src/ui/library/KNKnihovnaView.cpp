#include "ui/library/KNKnihovnaView.h"

#include "app/knihovna/KnihovnaModel.h"
#include "brand/Znacka.h"
#include "platform/plocha/Dialogy.h"
#include "ui/library/KNDetailSloupec.h"
#include "ui/library/KNPostranniPanel.h"
#include "ui/library/KNSeznam.h"
#include "ui/library/KNVzhled.h"
#include "ui/spolecne/LiStylOvladacu.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QSplitter>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace kvelo {

QString knTitulek(const std::optional<KNSekce>& sekce) {
    if (!sekce) {
        return QStringLiteral("Přepisy");
    }
    switch (sekce->druh) {
        case KNSekce::Druh::vsechny:
            return QStringLiteral("Všechny přepisy");
        case KNSekce::Druh::nezarazene:
            return Projekt::nezarazeno;
        case KNSekce::Druh::tyden:
            return QStringLiteral("Posledních 7\u00A0dní");
        case KNSekce::Druh::zpracovava:
            return QStringLiteral("Zpracování");
        case KNSekce::Druh::projekt:
            return sekce->projekt;
    }
    return QStringLiteral("Přepisy");
}

QString knPodtitulek(const std::optional<KNSekce>& sekce, qsizetype zpracovavanych,
                     qsizetype viditelnych) {
    if (sekce && sekce->druh == KNSekce::Druh::zpracovava) {
        return KnihovnaModel::sklon(zpracovavanych, QStringLiteral("nahrávka"),
                                    QStringLiteral("nahrávky"), QStringLiteral("nahrávek"));
    }
    return KnihovnaModel::sklon(viditelnych, QStringLiteral("přepis"), QStringLiteral("přepisy"),
                                QStringLiteral("přepisů"));
}

KNKnihovnaView::KNKnihovnaView(KnihovnaModel& knihovna, KNAplikace aplikace,
                               KNNepovedene::Nacteni nepovedene, QWidget* rodic)
    : QWidget(rodic),
      knihovna_(knihovna),
      aplikace_(std::move(aplikace)),
      undo_(new QUndoStack(this)),
      hledani_(knihovna.noveHledani()),
      nepovedene_(knihovna.noveNepovedene(std::move(nepovedene))) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    sloupce_ = new QSplitter(Qt::Horizontal, this);
    sloupce_->setChildrenCollapsible(false);
    panel_ = new KNPostranniPanel(knihovna_, aplikace_, sloupce_);
    // Half of a 1366 px screen (683 px) holds the three columns at their
    // narrowest.
    panel_->setMinimumWidth(KNMiry::panelNejmene);
    panel_->setMaximumWidth(KNMiry::panelNejvice);
    seznam_ = new KNSeznam(knihovna_, *hledani_, undo_, aplikace_, sloupce_);
    seznam_->setMinimumWidth(KNMiry::seznamNejmene);
    seznam_->setMaximumWidth(KNMiry::seznamNejvice);
    detail_ = new KNDetailSloupec(knihovna_, undo_, aplikace_, sloupce_);
    sloupce_->addWidget(panel_);
    sloupce_->addWidget(seznam_);
    sloupce_->addWidget(detail_);
    sloupce_->setStretchFactor(2, 1);
    // The window's first width leaves the detail wide enough to read in the
    // wide layout. The sidebar is as wide as its longest name, within its
    // limits (a longer name shows whole in its tooltip), and follows new
    // names; the detail gives or takes the difference.
    const auto sirkaPanelu = [this] {
        return std::clamp(panel_->sirkaNazvu(), KNMiry::panelNejmene, KNMiry::panelNejvice);
    };
    sloupce_->setSizes({sirkaPanelu(), 300, 880 - sirkaPanelu()});
    connect(panel_, &KNPostranniPanel::sirkaNazvuZmenena, this, [this, sirkaPanelu] {
        QList<int> velikosti = sloupce_->sizes();
        velikosti[2] += velikosti[0] - sirkaPanelu();
        velikosti[0] = sirkaPanelu();
        sloupce_->setSizes(velikosti);
    });
    l->addWidget(sloupce_);
    // Ctrl+Z anywhere in the window undoes the last deletion.
    QAction* zpet = undo_->createUndoAction(this);
    zpet->setShortcut(QKeySequence::Undo);
    zpet->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(zpet);
    // Changes made outside the window show as the library reads them again.
    knihovna_.sledujSlozku(*this);
    spoj();
    // The first list is there already: no search announces it.
    seznam_->nastavPodtitulek(podtitulek());
    pouzijVzhledOvladacu(*this);
}

void KNKnihovnaView::spoj() {
    connect(&knihovna_, &KnihovnaModel::sekceChanged, this, &KNKnihovnaView::poZmeneSekce);
    connect(hledani_.get(), &KNHledani::viditelneChanged, this, &KNKnihovnaView::titulekChanged);
    connect(nepovedene_.get(), &KNNepovedene::seanceChanged, this,
            [this] { prijmiZpracovavane(aktivni_); });
    connect(seznam_, &KNSeznam::zmenaZpracovani, this, [this] { nepovedene_->nacti(); });
    connect(&knihovna_, &KnihovnaModel::posledniChybaChanged, this,
            [this] { QTimer::singleShot(0, this, &KNKnihovnaView::ukazChybu); });
    connect(this, &KNKnihovnaView::titulekChanged, this,
            [this] { seznam_->nastavPodtitulek(podtitulek()); });
    // Ctrl+F in the sidebar finds in the list, as in the list itself; the
    // detail finds in its transcript.
    auto* najit =
        new QShortcut(QKeySequence::Find, panel_, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(najit, &QShortcut::activated, seznam_, [this] { seznam_->hledaciPole()->setFocus(); });
}

void KNKnihovnaView::showEvent(QShowEvent* udalost) {
    QWidget::showEvent(udalost);
    if (!ukazano_) {
        ukazano_ = true;
        // The list the library holds shows with the first frame (the search
        // worked it out when the view was made). The fresh read of the
        // library takes every core for seconds over ten thousand files, so
        // it starts once that frame is painted, or after a second at the
        // latest when the window is not painted (shown minimised).
        window()->installEventFilter(this);
        QTimer::singleShot(1000, this, &KNKnihovnaView::prectiZnovu);
        nepovedene_->nacti();
    }
}

bool KNKnihovnaView::eventFilter(QObject* objekt, QEvent* udalost) {
    if (objekt == window() && udalost->type() == QEvent::Paint) {
        QTimer::singleShot(0, this, &KNKnihovnaView::prectiZnovu);
    }
    return QWidget::eventFilter(objekt, udalost);
}

void KNKnihovnaView::prectiZnovu() {
    if (!precteno_) {
        precteno_ = true;
        window()->removeEventFilter(this);
        knihovna_.obnovNaPozadiVzdy();
    }
}

void KNKnihovnaView::nastavAktivni(const QList<Seance>& aktivni) {
    aktivni_ = aktivni;
    // A recording that leaves the queue may have failed.
    nepovedene_->nacti();
    prijmiZpracovavane(aktivni_);
}

void KNKnihovnaView::prijmiZpracovavane(const QList<Seance>& aktivni) {
    QList<Seance> nove = aktivni;
    QSet<QString> ids;
    for (const Seance& s : aktivni) {
        ids.insert(s.id);
    }
    for (const Seance& s : nepovedene_->seance()) {
        if (!ids.contains(s.id)) {
            nove.append(s);
        }
    }
    QSet<QString> stare;
    for (const Seance& s : zpracovavane_) {
        stare.insert(s.id);
    }
    QSet<QString> noveIds;
    for (const Seance& s : nove) {
        noveIds.insert(s.id);
    }
    const bool zmena = nove != zpracovavane_;
    zpracovavane_ = nove;
    if (stare != noveIds) {
        knihovna_.obnovNaPozadiVzdy();
    }
    if (nove.isEmpty() && knihovna_.sekce() == KNSekce::zpracovava()) {
        knihovna_.nastavSekci(KNSekce::vsechny());
    }
    if (zmena) {
        panel_->nastavZpracovavane(zpracovavane_);
        seznam_->nastavZpracovavane(zpracovavane_,
                                    seance_ ? std::optional<QString>(seance_->id) : std::nullopt);
        emit titulekChanged();
    }
}

void KNKnihovnaView::nastavSeanci(const std::optional<Seance>& seance) {
    seance_ = seance;
    const bool nahrava = seance.has_value();
    if (nahrava != nahrava_) {
        nahrava_ = nahrava;
        panel_->nastavNahrava(nahrava_);
        seznam_->nastavNahrava(nahrava_);
    }
    seznam_->nastavZpracovavane(zpracovavane_,
                                seance_ ? std::optional<QString>(seance_->id) : std::nullopt);
}

void KNKnihovnaView::nastavBezServeru(bool bezServeru) {
    panel_->nastavBezServeru(bezServeru);
    seznam_->nastavBezServeru(bezServeru);
    detail_->nastavBezServeru(bezServeru);
}

bool KNKnihovnaView::smiUkoncit(std::function<void()> pak) {
    KNDetailPrepisu* d = detail_->detail();
    return d == nullptr || d->smiOdejit(std::move(pak));
}

QString KNKnihovnaView::titulek() const {
    return knTitulek(knihovna_.sekce());
}

QString KNKnihovnaView::podtitulek() const {
    return knPodtitulek(knihovna_.sekce(), zpracovavane_.size(), hledani_->viditelne().size());
}

QString KNKnihovnaView::titulekOkna() const {
    return titulek() + QStringLiteral(" – ") + podtitulek() + QStringLiteral(" – ") +
           Znacka::nazev();
}

void KNKnihovnaView::poZmeneSekce() {
    knihovna_.vyberJenViditelne();
    emit titulekChanged();
}

void KNKnihovnaView::ukazChybu() {
    if (ukazujeChybu_ || knihovna_.posledniChyba().isEmpty()) {
        return;
    }
    ukazujeChybu_ = true;
    // The settings are offered only where one of them can mend the failure.
    const QString chyba = knihovna_.posledniChyba();
    QStringList tlacitka{QStringLiteral("OK")};
    if (KnihovnaModel::radiNastaveni(chyba)) {
        tlacitka.append(QStringLiteral("Nastavení Kvela…"));
    }
    const auto volba =
        knihovna_.dialogy().chyba(KnihovnaModel::titulekChyby(chyba), chyba, tlacitka);
    ukazujeChybu_ = false;
    knihovna_.nastavPosledniChybu(QString());
    if (volba == 1 && aplikace_.otevriNastaveni) {
        aplikace_.otevriNastaveni();
    }
}

}  // namespace kvelo
