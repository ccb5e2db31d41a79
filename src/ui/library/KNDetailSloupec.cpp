#include "ui/library/KNDetailSloupec.h"

#include "app/knihovna/KnihovnaModel.h"
#include "platform/plocha/Dialogy.h"
#include "ui/library/KNBezZlomu.h"
#include "ui/library/KNCteni.h"
#include "ui/library/KNMeta.h"
#include "ui/library/KNNastrojeDetailu.h"
#include "ui/library/KNNeniObsah.h"
#include "ui/library/KNOdlozenyPrepis.h"
#include "ui/library/KNPrazdnaKnihovna.h"
#include "ui/library/KNSeznam.h"
#include "ui/library/KNVzhled.h"
#include "ui/spolecne/LiTlacitko.h"
#include "ui/spolecne/PopisekIkony.h"
#include "ui/spolecne/ProstyText.h"
#include "ui/spolecne/Symboly.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QWidget>

namespace kvelo {

namespace {

QLabel* popisek(const QString& text, LiStylPisma styl, QWidget* rodic) {
    auto* l = popisekTextu(text, rodic);
    l->setFont(LiPismo::na(l->font(), styl));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QLabel* obrazek(const QString& symbolu, int velikost, QWidget* rodic) {
    auto* l = new PopisekIkony(rodic);
    l->nastavIkonu(symbol(symbolu), velikost);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QStringList textyPopisku(const QWidget* w) {
    QStringList texty;
    for (const QObject* o : w->findChildren<QObject*>()) {
        if (const auto* l = qobject_cast<const QLabel*>(o); l && !l->text().isEmpty()) {
            texty.append(l->text());
        } else if (const auto* b = qobject_cast<const QAbstractButton*>(o)) {
            texty.append(b->text());
        }
    }
    return texty;
}

}  // namespace

KNDetailSloupec::KNDetailSloupec(KnihovnaModel& knihovna, QUndoStack* undo, KNAplikace aplikace,
                                 QWidget* rodic)
    : QStackedWidget(rodic), knihovna_(knihovna), undo_(undo), aplikace_(std::move(aplikace)) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);

    prazdna_ = new KNPrazdnaKnihovna(
        [this] {
            if (aplikace_.prepniNahravani) {
                aplikace_.prepniNahravani();
            }
        },
        [this] { knihovna_.importuj(std::nullopt); }, this);
    vyber_ = new KNNeniObsah(
        QStringLiteral("text.alignleft"), QStringLiteral("Vyber přepis"),
        QStringLiteral("Přepis se otevře tady. Hledat můžeš v\u00A0názvu, popisu i\u00A0"
                       "celém textu."),
        this);

    vice_ = new QWidget(this);
    {
        auto* l = new QVBoxLayout(vice_);
        l->setContentsMargins(KNMiry::okrajVyberu, KNMiry::okrajVyberu, KNMiry::okrajVyberu,
                              KNMiry::okrajVyberu);
        l->setSpacing(KNMiry::mezeraVyberu);
        l->addStretch();
        l->addWidget(obrazek(QStringLiteral("square.stack"), KNMiry::symbolVyberu, vice_));
        viceNadpis_ = popisek(QString(), KNPismo::prazdno, vice_);
        l->addWidget(viceNadpis_);
        viceDelka_ = new KNMeta(QString(), QStringLiteral("clock"), vice_);
        l->addWidget(viceDelka_, 0, Qt::AlignHCenter);
        // The shared look's buttons, the deletion in the discard style.
        const LiStyl styl = LiStyl::vedlejsi(KNMiry::tlacitkoVyberu, KNPismo::text.px);
        // The same menu of projects as a single transcript's, its colour
        // dots and "Nezařazeno" apart, built when it opens so that it lists
        // the projects as they are then.
        auto* presunout = new LiTlacitko(styl, QStringLiteral("Přesunout do projektu"), vice_);
        auto* projekty = new QMenu(presunout);
        connect(presunout, &QAbstractButton::clicked, this, [this, presunout, projekty] {
            projekty->clear();
            knMenuProjektu(projekty, knihovna_,
                           [this](const QString& n) { knihovna_.presun(knihovna_.vyber(), n); });
            projekty->popup(presunout->mapToGlobal(QPoint(0, presunout->height())));
        });
        auto* kopirovat = new LiTlacitko(styl, QStringLiteral("Kopírovat text"), vice_);
        connect(kopirovat, &QAbstractButton::clicked, this,
                [this] { knihovna_.kopirujText(knihovna_.vybrane()); });
        auto* sdilet = new LiTlacitko(styl, QStringLiteral("Sdílet…"), vice_);
        connect(sdilet, &QAbstractButton::clicked, this,
                [this] { knihovna_.sdilej(knihovna_.vybrane()); });
        auto* smazat = new LiTlacitko(LiStyl::zahodit(), QStringLiteral("Smazat…"), vice_);
        connect(smazat, &QAbstractButton::clicked, this, [this] {
            const QSet<QString> ids = knihovna_.vyber();
            const auto pocet = knihovna_.vybrane().size();
            const auto volba = knihovna_.dialogy().potvrzeni(
                QStringLiteral("Smazat ") +
                    KnihovnaModel::sklon(pocet, QStringLiteral("přepis"), QStringLiteral("přepisy"),
                                         QStringLiteral("přepisů")) +
                    QLatin1Char('?'),
                QStringLiteral("Přepisy i\u00A0nahrávky se přesunou do Koše."),
                {QStringLiteral("Smazat")}, true);
            if (volba == 0) {
                knihovna_.smaz(ids, undo_);
            }
        });
        // Moving and deleting on rows of their own keep the column narrow
        // enough for the window to fit half of a small screen.
        const auto naRadek = [l](std::initializer_list<QWidget*> tlacitka) {
            auto* radek = new QHBoxLayout;
            radek->setSpacing(KNMiry::mezeraPolozek);
            radek->addStretch();
            for (QWidget* t : tlacitka) {
                radek->addWidget(t);
            }
            radek->addStretch();
            l->addLayout(radek);
        };
        l->addSpacing(KNMiry::predAkcemiVyberu);
        naRadek({presunout});
        naRadek({kopirovat, sdilet});
        naRadek({smazat});
        l->addStretch();
    }

    for (QWidget* w : {static_cast<QWidget*>(prazdna_), vyber_, vice_}) {
        addWidget(w);
    }
    // Each new detail gets its editor and its commands.
    connect(this, &KNDetailSloupec::detailVytvoren, this,
            [this](KNDetailPrepisu* d) { knVybavDetail(*d, aplikace_); });
    connect(&knihovna_, &KnihovnaModel::vyberChanged, this, &KNDetailSloupec::obnov);
    connect(&knihovna_, &KnihovnaModel::prepisyChanged, this, &KNDetailSloupec::obnov);
    obnov();
}

void KNDetailSloupec::nastavBezServeru(bool bezServeru) {
    prazdna_->nastavBezServeru(bezServeru);
}

void KNDetailSloupec::obnov() {
    const QSet<QString>& vyber = knihovna_.vyber();
    // The detail's transcript alone is selected: by its key, or by its
    // file where that was its key before the other files of its id went.
    const bool vybranDetail = detail_ != nullptr && vyber.size() == 1 &&
                              (*vyber.begin() == knihovna_.klic(detail_->prepis()) ||
                               *vyber.begin() == detail_->prepis().url);
    // An edit stays while its file is gone: saving offers to write the
    // transcript anew.
    if (vybranDetail && detail_->upravuje() && !knihovna_.podleKlice(*vyber.begin())) {
        ukaz(detail_);
        return;
    }
    if (knihovna_.prepisy().isEmpty()) {
        ukaz(prazdna_);
        return;
    }
    // The detail belongs to one transcript: another selection asks it
    // whether it may go (an unsaved edit), then drops it with its state.
    if (detail_ != nullptr && !vybranDetail) {
        // After a save the selection that asked is made again.
        if (!detail_->smiOdejit([this, cil = vyber] { knihovna_.nastavVyber(cil); })) {
            knihovna_.nastavVyber({knihovna_.klic(detail_->prepis())});
            return;
        }
        removeWidget(detail_);
        delete detail_;
    }
    if (vyber.size() == 1) {
        if (const auto p = knihovna_.podleKlice(*vyber.begin())) {
            if (p->odlozeny) {
                // A fresh view, with its own first request, for another file.
                if (!odlozeny_ || odlozeny_->soubor() != p->url) {
                    zahodOdlozeny();
                    odlozeny_ = new KNOdlozenyPrepis(*p, *vyber.begin(), knihovna_, this);
                    addWidget(odlozeny_);
                }
                ukaz(odlozeny_);
                return;
            }
            if (detail_ == nullptr) {
                detail_ = new KNDetailPrepisu(*p, knihovna_, undo_, this);
                connect(detail_->cteni(), &KNCteni::nahlasitProblem, this,
                        [this](const QString& popis) {
                            if (aplikace_.nahlasProblem) {
                                aplikace_.nahlasProblem(popis);
                            }
                        });
                addWidget(detail_);
                emit detailVytvoren(detail_);
            } else {
                detail_->nastavPrepis(*p);
            }
            ukaz(detail_);
            return;
        }
    }
    if (vyber.size() < 2) {
        ukaz(vyber_);
        return;
    }
    const QList<Prepis> prepisy = knihovna_.vybrane();
    double delka = 0;
    for (const Prepis& p : prepisy) {
        delka += p.delka;
    }
    viceNadpis_->setText(KnihovnaModel::sklon(prepisy.size(), QStringLiteral("přepis vybrán"),
                                              QStringLiteral("přepisy vybrány"),
                                              QStringLiteral("přepisů vybráno")));
    viceDelka_->nastavText(knDelkaBezZlomu(delka));
    ukaz(vice_);
}

// Shows the view; the waiting view of a transcript not downloaded lives
// only while it shows.
void KNDetailSloupec::ukaz(QWidget* pohled) {
    setCurrentWidget(pohled);
    if (pohled != odlozeny_) {
        zahodOdlozeny();
    }
}

void KNDetailSloupec::zahodOdlozeny() {
    if (odlozeny_) {
        removeWidget(odlozeny_);
        // Later: the view may be the one that read the library now.
        odlozeny_->deleteLater();
        odlozeny_ = nullptr;
    }
}

QStringList KNDetailSloupec::texty() const {
    return textyPopisku(currentWidget());
}

}  // namespace kvelo
