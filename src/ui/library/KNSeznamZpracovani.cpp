/*
 * Shows each recording of the processing list as a row, or a centred message when the list is
 * empty. Data comes in through nastav, which rebuilds the rows with radek; a built row is not
 * updated in place. A failed recording's row also offers retry, report, show and discard, which go
 * to the callbacks in aplikace_ or to knihovna_. Retry and discard end by emitting zmeneno, and
 * the rows stay as they are until nastav is called with a new list. The bezici value of the last
 * nastav call is kept for a later discard.
 */
#include "ui/library/KNSeznamZpracovani.h"

#include "app/knihovna/KNNahledVolby.h"
#include "app/knihovna/KnihovnaModel.h"
#include "app/popover/LiTextyZpracovani.h"
#include "core/ChyboveHlasky.h"
#include "core/Format.h"
#include "core/Hodiny.h"
#include "platform/plocha/Dialogy.h"
#include "ui/PodrobnostiChyby.h"
#include "ui/library/KNBezZlomu.h"
#include "ui/library/KNTexty.h"
#include "ui/library/KNTok.h"
#include "ui/library/KNVzhled.h"
#include "ui/spolecne/LiPruh.h"
#include "ui/spolecne/LiTlacitko.h"
#include "ui/spolecne/PopisekIkony.h"
#include "ui/spolecne/ProstyText.h"
#include "ui/spolecne/Symboly.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>

namespace kvelo {

KNSeznamZpracovani::KNSeznamZpracovani(KnihovnaModel& knihovna, KNAplikace aplikace, QWidget* rodic)
    : QWidget(rodic), knihovna_(knihovna), aplikace_(std::move(aplikace)) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    stranky_ = new QStackedWidget(this);
    l->addWidget(stranky_);
    prazdny_ = new QWidget(stranky_);
    {
        auto* pl = new QVBoxLayout(prazdny_);
        pl->addStretch();
        auto* ikona = new PopisekIkony(prazdny_);
        ikona->nastavIkonu(symbol(QStringLiteral("checkmark.circle")), KNMiry::symbolPrazdna);
        ikona->setAlignment(Qt::AlignCenter);
        auto* titulek = popisekTextu(QStringLiteral("Nic se nezpracovává"), prazdny_);
        titulek->setFont(LiPismo::na(font(), KNPismo::prazdno));
        titulek->setAlignment(Qt::AlignCenter);
        auto* popis = popisekTextu(QStringLiteral("Všechny nahrávky jsou přepsané."), prazdny_);
        popis->setAlignment(Qt::AlignCenter);
        popis->setForegroundRole(QPalette::PlaceholderText);
        pl->addWidget(ikona);
        pl->addWidget(titulek);
        pl->addWidget(popis);
        pl->addStretch();
    }
    auto* posuv = new QScrollArea(stranky_);
    // The content takes the viewport's width, which gives the wrapping labels and the button flow
    // a column width to break at.
    posuv->setWidgetResizable(true);
    posuv->setFrameShape(QFrame::NoFrame);
    auto* obsah = new QWidget(posuv);
    obsah->setBackgroundRole(QPalette::Base);
    obsah->setAutoFillBackground(true);
    prazdny_->setBackgroundRole(QPalette::Base);
    prazdny_->setAutoFillBackground(true);
    radky_ = new QVBoxLayout(obsah);
    radky_->setContentsMargins(KNMiry::okrajZpracovani);
    radky_->setSpacing(KNMiry::mezeraZpracovani);
    // This stretch stays the layout's last item: it pushes the rows to the top, and nastav counts
    // on it being there when it compares and clears.
    radky_->addStretch();
    posuv->setWidget(obsah);
    // The order of these two calls fixes the page numbers nastav uses, 0 for the message and 1 for
    // the rows. The first page added becomes the current one, so the message shows before nastav
    // is ever called.
    stranky_->addWidget(prazdny_);
    stranky_->addWidget(posuv);
}

void KNSeznamZpracovani::nastav(const QList<Seance>& seance, const std::optional<QString>& bezici) {
    // Stored ahead of the early return: the running recording can change while the list stays
    // equal, and zahodit passes this value on.
    bezici_ = bezici;
    // Skips the rebuild when the same list is already on show. Three rows and the stretch make
    // count() 4, which matches 3 + 1. A first call with an empty list returns here too, as 1
    // equals 0 + 1, with page 0 already current.
    if (seance == seance_ && radky_->count() == seance_.size() + 1) {
        return;
    }
    seance_ = seance;
    // Takes rows from the front until just the stretch is left. A layout item does not own its
    // widget, so the row and its item are deleted separately.
    while (radky_->count() > 1) {
        QLayoutItem* polozka = radky_->takeAt(0);
        delete polozka->widget();
        delete polozka;
    }
    for (qsizetype i = 0; i < seance_.size(); ++i) {
        // Inserting at i keeps the list's order and leaves the stretch last; it also gives the
        // row, built without a parent, its place in the widget tree.
        radky_->insertWidget(static_cast<int>(i), radek(seance_.at(i)));
    }
    stranky_->setCurrentIndex(seance_.isEmpty() ? 0 : 1);
}

// The icon, name, date and length are common to all states; the switch then appends the part for
// the recording's state to sloupec, below them.
QWidget* KNSeznamZpracovani::radek(const Seance& s) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, KNMiry::okrajRadkuZpracovani, 0, KNMiry::okrajRadkuZpracovani);
    // Narrow enough that the widest of a failed row's buttons still fits
    // the list column at its smallest width.
    l->setSpacing(KNMiry::mezeraPolozek);
    auto* ikona = new PopisekIkony(w);
    ikona->nastavIkonu(
        symbol(s.stav == StavSeance::chyba ? QStringLiteral("exclamationmark.triangle.fill")
                                           : QStringLiteral("waveform")),
        KNMiry::symbolZpracovani);
    ikona->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    ikona->setFixedWidth(KNMiry::symbolZpracovani);
    l->addWidget(ikona, 0, Qt::AlignTop);
    auto* sloupec = new QVBoxLayout;
    sloupec->setSpacing(KNMiry::mezeraRadkuZpracovani);
    l->addLayout(sloupec, 1);

    // The popover's name for the recording, the guide's test one included.
    auto* nazev = popisekTextu(LiTextyZpracovani::titulek(s), w);
    nazev->setFont(LiPismo::na(font(), KNPismo::titulek));
    sloupec->addWidget(nazev);
    auto* cas = new QHBoxLayout;
    auto* kdy = popisekTextu(KnihovnaModel::datum(s.zacatek.toLocalTime(), Hodiny::ted()), w);
    auto* jakDlouho = popisekTextu(knDelkaBezZlomu(s.delka()), w);
    for (QLabel* t : {kdy, jakDlouho}) {
        t->setFont(LiPismo::na(font(), KNPismo::drobny));
        t->setForegroundRole(QPalette::PlaceholderText);
    }
    cas->addWidget(kdy);
    cas->addStretch();
    cas->addWidget(jakDlouho);
    sloupec->addLayout(cas);
    // Captures locals by reference, so it may be called only while radek runs and must not be
    // connected to a signal.
    auto vedlejsi = [&](const QString& text, LiStylPisma styl = KNPismo::drobny) {
        auto* t = popisekTextu(text, w);
        t->setFont(LiPismo::na(font(), styl));
        t->setForegroundRole(QPalette::PlaceholderText);
        t->setWordWrap(true);
        t->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // With the vertical policy Minimum the hinted height is a lower bound, so the layout does
        // not squeeze wrapped lines.
        t->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        sloupec->addWidget(t);
        return t;
    };
    switch (s.stav) {
        case StavSeance::nahrava:
            vedlejsi(QStringLiteral("Nahrává se"));
            break;
        case StavSeance::zpracovava: {
            // The tray views' bar: a track that shows in both schemes.
            auto* pruh = new LiPruh(s.postup.value_or(0), LiBarvy::ja, w);
            pruh->setFixedHeight(KNMiry::pruhZpracovani);
            pruh->setAccessibleName(QStringLiteral("Zpracovávám"));
            // A recording without progress yet counts as 0 here as in the bar, so screen readers
            // hear the value that is drawn.
            pruh->setAccessibleDescription(Format::procenta(s.postup.value_or(0)));
            sloupec->addWidget(pruh);
            vedlejsi(s.krok.value_or(QStringLiteral("Zpracovávám…")));
            break;
        }
        case StavSeance::ceka:
        case StavSeance::hotovo:
            vedlejsi(LiTextyZpracovani::cekani(s));
            break;
        case StavSeance::chyba: {
            const LidskaChyba e = ChyboveHlasky::prepis(s);
            vedlejsi(e.veta, KNPismo::popis);
            if (e.podrobnosti) {
                sloupec->addWidget(
                    new PodrobnostiChyby(*e.podrobnosti, KNNahledVolby::rozbalitPodrobnosti, w));
            }
            // As many to a line as the column holds: two of the labels side
            // by side are wider than the column at its default width, and a
            // wider row would be cut.
            auto* tlacitka = new KNTok(6, 6);
            auto pridej = [&](const QString& text, auto akce, const LiStyl& styl) {
                auto* b = new LiTlacitko(styl, text, w);
                // With this as the context object, the connection ends with the list, whose
                // pointer the actions capture.
                connect(b, &QAbstractButton::clicked, this, akce);
                tlacitka->addWidget(b);
            };
            // Copied out because e lives only to the end of this case, while the report action
            // runs on a later click.
            const QString veta = e.veta;
            // Holds its own copy of the recording: s refers to an element of seance_, which the
            // next nastav replaces. The callback may be unset; zmeneno goes out in either case.
            auto zkusit = [this, s] {
                if (aplikace_.zkusZnovu) {
                    aplikace_.zkusZnovu(s.id);
                }
                emit zmeneno();
            };
            auto nahlasit = [this, veta] {
                if (aplikace_.nahlasProblem) {
                    aplikace_.nahlasProblem(veta);
                }
            };
            auto zobrazit = [this, s] { knihovna_.zobrazVeSpravci(s.slozka()); };
            auto zahodit = [this, s] { zahoditSPotvrzenim(s); };
            // The popover's failed row: the secondary style, the discard in red.
            const LiStyl vedlejsiStyl =
                LiStyl::vedlejsi(KNMiry::tlacitkoZpracovani, KNPismo::drobny.px);
            pridej(ChyboveHlasky::zkusitZnovu, zkusit, vedlejsiStyl);
            pridej(ChyboveHlasky::nahlasit, nahlasit, vedlejsiStyl);
            pridej(KNTexty::zobrazitVeSpravci, zobrazit, vedlejsiStyl);
            pridej(QStringLiteral("Zahodit…"), zahodit,
                   LiStyl::zahodit(KNMiry::tlacitkoZpracovani, KNPismo::drobny.px));
            sloupec->addSpacing(KNMiry::predTlacitkyZpracovani);
            sloupec->addLayout(tlacitka);
            // The context menu repeats the four buttons with the same lambdas, so a change to an
            // action reaches both.
            w->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(w, &QWidget::customContextMenuRequested, this,
                    [this, w, zkusit, nahlasit, zobrazit, zahodit](const QPoint& misto) {
                        QMenu menu;
                        menu.addAction(ChyboveHlasky::zkusitZnovu, this, zkusit);
                        menu.addAction(ChyboveHlasky::nahlasit, this, nahlasit);
                        menu.addAction(KNTexty::zobrazitVeSpravci, this, zobrazit);
                        menu.addSeparator();
                        menu.addAction(QStringLiteral("Zahodit…"), this, zahodit);
                        // The signal gives the position in the row's coordinates, while exec wants
                        // global ones. It blocks until the menu closes, which is why the menu can
                        // live on the stack.
                        menu.exec(w->mapToGlobal(misto));
                    });
            break;
        }
    }
    return w;
}

void KNSeznamZpracovani::zahoditSPotvrzenim(const Seance& seance) {
    const auto volba = knihovna_.dialogy().potvrzeni(
        QStringLiteral("Zahodit nepovedenou nahrávku?"),
        QStringLiteral("Nahrávka se přesune do Koše a\u00A0přepis z\u00A0ní nevznikne."),
        {QStringLiteral("Zahodit")}, true);
    // 0 stands for the first and only label, "Zahodit"; with another result the recording is left
    // alone and zmeneno is not emitted.
    if (volba == 0) {
        zahodit(seance);
    }
}

// Acts without asking; zahoditSPotvrzenim is the way in with a question. An error goes to the
// model as its last one, and zmeneno is emitted even then, so listeners hear of failed attempts
// too.
void KNSeznamZpracovani::zahodit(const Seance& seance) {
    if (const auto chyba = knihovna_.zahodNepovedenou(seance, bezici_)) {
        knihovna_.nastavPosledniChybu(*chyba);
    }
    emit zmeneno();
}

// Reads just the page on show, the non-empty labels first and the buttons after them. With two
// failed rows, the labels of both come before the buttons of either.
QStringList KNSeznamZpracovani::texty() const {
    QStringList texty;
    for (const QLabel* l : stranky_->currentWidget()->findChildren<QLabel*>()) {
        if (!l->text().isEmpty()) {
            texty.append(l->text());
        }
    }
    for (const LiTlacitko* b : stranky_->currentWidget()->findChildren<LiTlacitko*>()) {
        // The details' switch is no action of the row.
        if (!qobject_cast<const PodrobnostiChyby*>(b->parentWidget())) {
            texty.append(b->text());
        }
    }
    return texty;
}

}  // namespace kvelo
