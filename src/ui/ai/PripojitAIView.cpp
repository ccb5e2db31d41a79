/*
 * Assembles the scrolling panel for connecting AI clients and keeps its changing parts in step
 * with the model. The introduction, the sample questions and the server command are built once,
 * while ukazKontrolu() and ukazKlienty() run again on the model's signals. Showing the panel, or
 * returning to the application while it is visible, asks the model to refresh, and the model is
 * watched only between showing and hiding. After each rebuild the focus order is sorted anew. The
 * model is held by reference and must outlive the panel, whose destructor still calls it.
 */
#include "ui/ai/PripojitAIView.h"

#include "core/PolozkyNastaveni.h"
#include "ui/ai/PAFormular.h"
#include "ui/ai/PAKontrolaView.h"
#include "ui/ai/PAKopirovat.h"
#include "ui/ai/PARadekView.h"
#include "ui/ai/PASekce.h"
#include "ui/ai/PASymbol.h"
#include "ui/ai/PAUvod.h"
#include "ui/spolecne/LiStylOvladacu.h"
#include "ui/spolecne/PAVzhled.h"
#include "ui/spolecne/PoradiFokusu.h"
#include "ui/spolecne/ProstyText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace kvelo {

namespace {

// A row of text beside what closes it (a copy button), on its first line
// in `pismo`.
QWidget* radekSKopirovanim(QWidget* text, LiStylPisma pismo, const QList<QWidget*>& tlacitka,
                           QWidget* rodic) {
    auto* radek = new QWidget(rodic);
    auto* l = new QHBoxLayout(radek);
    l->setContentsMargins(0, 0, 0, 0);
    paTextSTlacitky(*l, text, LiPismo::pismo(pismo), tlacitka, PAMiry::mezeraRadkuDeniku);
    return radek;
}

// The bottom of a page that goes on below: its lines fade into the
// window's ground instead of ending cut through at the window's edge.
class PrechodKonceStranky : public QWidget {
public:
    explicit PrechodKonceStranky(QWidget* rodic) : QWidget(rodic) {
        // The fade lies over the page's content, so clicks have to pass through to the buttons
        // under it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedHeight(PAMiry::prechodDole);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QColor zem = palette().color(QPalette::Window);
        // The same colour at zero opacity, so that only the opacity changes on the way down:
        // halfway the ground covers the lines by half.
        QColor pruhledna = zem;
        pruhledna.setAlpha(0);
        QLinearGradient prechod(0, 0, 0, height());
        prechod.setColorAt(0, pruhledna);
        prechod.setColorAt(1, zem);
        p.fillRect(rect(), prechod);
    }
};

}  // namespace

PripojitAIView::PripojitAIView(PAModel& model, std::optional<bool> jenCist, QWidget* rodic)
    : QScrollArea(rodic), model_(model) {
    setObjectName(QStringLiteral("PripojitAIView"));
    setAccessibleName(PATexty::nazevZalozky());
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* obsah = new QWidget;
    sloupec_ = new QVBoxLayout(obsah);
    sloupec_->setContentsMargins(PAMiry::okraj);
    sloupec_->setSpacing(PAMiry::mezeraSekci);

    // Introduction and privacy.
    auto* uvod = new PASekce({}, obsah);
    // Without a value the introduction speaks as if read only were off, and the section with the
    // checkbox is left out below.
    uvod_ = new PAUvod(jenCist.value_or(false), uvod);
    uvod->pridej(uvod_);
    auto* soukromi = new QWidget(uvod);
    auto* l = new QHBoxLayout(soukromi);
    l->setContentsMargins(0, 2, 0, 2);
    l->setSpacing(PAMiry::mezeraIkony);
    l->addWidget(new PASymbol(QStringLiteral("lock"), PAMiry::symbolSekce, PAMiry::ikona,
                              PABarva::textTlumeny, soukromi),
                 0, Qt::AlignTop);
    l->addWidget(paText(PATexty::soukromi(), PAPismo::radek, PABarva::textTlumeny), 1);
    uvod->pridej(soukromi);
    sloupec_->addWidget(uvod);

    // Read only.
    if (jenCist) {
        auto* sekce = new PASekce({}, obsah);
        jenCist_ = new QCheckBox(textOvladace(PolozkyNastaveni::aiJenCist.popis.popisek()), sekce);
        // Set before the connection is made: the introduction was already built with this value
        // and needs no signal for it.
        jenCist_->setChecked(*jenCist);
        connect(jenCist_, &QCheckBox::toggled, uvod_, &PAUvod::nastavJenCist);
        sekce->pridej(jenCist_);
        sekce->paticka()->addWidget(paText(PolozkyNastaveni::aiJenCist.popis.napoveda.toString(),
                                           PAPismo::paticka, PABarva::textTlumeny));
        sloupec_->addWidget(sekce);
    }

    // What AI sees.
    mistoKontroly_ = new QWidget(obsah);
    auto* misto = new QVBoxLayout(mistoKontroly_);
    misto->setContentsMargins(0, 0, 0, 0);
    sloupec_->addWidget(mistoKontroly_);

    // The clients.
    klienti_ = new PASekce(PATexty::sekceAplikace(), obsah);
    nenainstalovane_ = paText({}, PAPismo::paticka, PABarva::textTlumeny);
    klienti_->paticka()->addWidget(nenainstalovane_);
    sloupec_->addWidget(klienti_);

    // Questions to ask.
    auto* ukazky = new PASekce(PATexty::sekceUkazky(), obsah);
    for (const QString& otazka : PATexty::ukazky()) {
        // The quotation marks are only for display; the button copies the bare question.
        ukazky->pridej(radekSKopirovanim(
            paText(QStringLiteral("„%1“").arg(otazka), PAPismo::text, PABarva::primarni),
            PAPismo::text,
            {new PAKopirovat(otazka, PATexty::kopirovatDotaz(), model_,
                             QStringLiteral("doc.on.doc"))},
            ukazky));
    }
    ukazky->paticka()->addWidget(
        paText(PATexty::ukazkyPaticka(), PAPismo::paticka, PABarva::textTlumeny));
    sloupec_->addWidget(ukazky);

    // Another application.
    auto* jina = new PASekce(PATexty::sekceJina(), obsah);
    auto* prikaz = new QWidget(jina);
    auto* sloupecPrikazu = new QVBoxLayout(prikaz);
    sloupecPrikazu->setContentsMargins(0, 0, 0, 0);
    sloupecPrikazu->setSpacing(3);
    sloupecPrikazu->addWidget(paText(PATexty::prikazServeru(), PAPismo::text, PABarva::primarni));
    // One string serves both the label and the copy button, so what is copied is what the user
    // reads.
    const QString radekServeru = PAKatalog::prikazServeru(model_.binarka());
    sloupecPrikazu->addWidget(paKodText(radekServeru, PAPismo::paticka, PABarva::textTlumeny));
    jina->pridej(radekSKopirovanim(
        prikaz, PAPismo::text,
        {new PAKopirovat(radekServeru, PATexty::kopirovatPrikaz(), model_,
                         QStringLiteral("doc.on.doc")),
         new PAKopirovat(PAKatalog::obecnyJson(model_.binarka()), PATexty::kopirovatJson(), model_,
                         QStringLiteral("curlybraces"))},
        jina));
    jina->paticka()->addWidget(
        paText(PATexty::jinaPaticka(), PAPismo::paticka, PABarva::textTlumeny));
    sloupec_->addWidget(jina);
    sloupec_->addStretch(1);
    // The content gets its layout before it is handed over, as QScrollArea requires, and from here
    // on the scroll area owns it.
    setWidget(obsah);

    ukazKontrolu();
    ukazKlienty();
    // It shows alone as well as in the settings window, in the look of
    // both.
    pouzijVzhledOvladacu(*this);
    // A child of the viewport and not of the content, so it stays at the bottom edge while the
    // page scrolls.
    prechod_ = new PrechodKonceStranky(viewport());
    // The page can grow without the panel being resized, for example when a client's steps open.
    // The range then changes, and the margin and the fade must follow.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &PripojitAIView::odsadOdPosuvniku);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &PripojitAIView::umistiPrechod);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &PripojitAIView::umistiPrechod);
    umistiPrechod();
    connect(&model_, &PAModel::kontrolaZmenena, this, &PripojitAIView::ukazKontrolu);
    connect(&model_, &PAModel::radkyZmeneny, this, &PripojitAIView::ukazKlienty);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState stav) {
                // A hidden panel skips this, as showEvent() refreshes it anyway.
                if (stav == Qt::ApplicationActive && isVisible()) {
                    obnov();
                }
            });
}

PripojitAIView::~PripojitAIView() {
    // By the time the base classes are destroyed, a hide event no longer reaches this class's
    // hideEvent(), so the watching is ended here. After an ordinary hide this is a second call in
    // a row.
    model_.prestanSledovat();
}

QList<PARadekView*> PripojitAIView::radky() const {
    QList<PARadekView*> vysledek;
    // Follows the model's order and leaves out the clients that have no view here.
    for (const PARadek& r : model_.radky()) {
        if (const auto i = radky_.find(r.id); i != radky_.end()) {
            vysledek << i->second;
        }
    }
    return vysledek;
}

QString PripojitAIView::zadnaAplikace() const {
    // The label exists only while there are no client rows to show; otherwise the result is empty.
    return zadnaAplikace_ ? zadnaAplikace_->text() : QString();
}

QString PripojitAIView::nenainstalovane() const {
    return nenainstalovane_->isHidden() ? QString() : nenainstalovane_->text();
}

void PripojitAIView::showEvent(QShowEvent* udalost) {
    QScrollArea::showEvent(udalost);
    obnov();
    model_.zacniSledovat();
}

void PripojitAIView::hideEvent(QHideEvent* udalost) {
    QScrollArea::hideEvent(udalost);
    model_.prestanSledovat();
}

void PripojitAIView::resizeEvent(QResizeEvent* udalost) {
    QScrollArea::resizeEvent(udalost);
    odsadOdPosuvniku();
    umistiPrechod();
}

void PripojitAIView::odsadOdPosuvniku() {
    // The scroll bar takes its room out of the right margin, so that the
    // cards end where they end without one, as on every other tab. The
    // content's width is the same either way, and so is whether it scrolls.
    const int posuvnik =
        verticalScrollBar()->maximum() > 0 ? verticalScrollBar()->sizeHint().width() : 0;
    // Starts from the design's margin each time and not from the current one, which would shrink
    // further with every call.
    QMargins okraj = PAMiry::okraj;
    // A margin of 20 beside a bar of 14 leaves 6; a bar wider than the margin leaves 0 and never a
    // negative margin.
    okraj.setRight(std::max(0, okraj.right() - posuvnik));
    sloupec_->setContentsMargins(okraj);
}

void PripojitAIView::umistiPrechod() {
    const QScrollBar* posuvnik = verticalScrollBar();
    prechod_->setGeometry(0, viewport()->height() - prechod_->height(), viewport()->width(),
                          prechod_->height());
    // At the very end of the page the last lines must be readable, so the fade goes away. With a
    // maximum of 300 it shows at 299 and not at 300, and a page that fits has 0 for both values
    // and no fade.
    prechod_->setVisible(posuvnik->value() < posuvnik->maximum());
    prechod_->raise();
}

void PripojitAIView::obnov() {
    model_.obnov();
    model_.obnovKontrolu();
}

// Replaces the whole view, as PAKontrolaView cannot be updated in place. The focus is noted before
// the old view is hidden, because hiding would already have moved it.
void PripojitAIView::ukazKontrolu() {
    // A new journal line must not take the focus off the journal's button.
    const bool fokus = kontrola_ && kontrola_->isAncestorOf(QApplication::focusWidget());
    if (kontrola_) {
        // Hidden at once but deleted only from the event loop, so a signal still being delivered
        // from the old view does not lose its sender.
        kontrola_->hide();
        kontrola_->deleteLater();
        kontrola_ = nullptr;
    }
    if (const std::optional<PAKontrola>& k = model_.kontrola()) {
        kontrola_ = new PAKontrolaView(
            *k, [this] { model_.ukazDenik(); }, mistoKontroly_);
        mistoKontroly_->layout()->addWidget(kontrola_);
        // The new view may have no journal button, for instance when the journal has become empty;
        // the focus is then not restored.
        if (fokus && kontrola_->tlacitkoDeniku()) {
            kontrola_->tlacitkoDeniku()->setFocus(Qt::OtherFocusReason);
        }
    }
    // Without a check the empty place is hidden too, or the column would keep a double gap between
    // its neighbours.
    mistoKontroly_->setVisible(kontrola_ != nullptr);
    // Qt puts new widgets at the end of the focus chain, so the new button would otherwise come
    // after everything below it.
    seradFokus(widget());
}

// Brings the client rows, the message that stands in for them and the footer in line with the
// model. Rows are rebuilt only when the set of clients or the need for the message changes;
// changes within a client are left to its own PARadekView.
void PripojitAIView::ukazKlienty() {
    const QList<PARadek> nainstalovane = model_.nainstalovane();
    // False only when nothing is installed and zjistuje() is over. While it still runs, the list
    // may be empty, but the message is held back.
    const bool radky = !nainstalovane.isEmpty() || model_.zjistuje();
    QList<PAKlientID> poradi;
    for (const PARadek& r : radky ? nainstalovane : QList<PARadek>()) {
        poradi << r.id;
    }
    // The map keeps the catalogue's order, which is the rows' order.
    QList<PAKlientID> ukazane;
    for (const auto& [id, v] : radky_) {
        ukazane << id;
    }
    // The second test is true when the message is there although rows are wanted, or missing
    // although they are not. If nothing is installed on the first call, both lists are empty and
    // equal, and only this test gets the message created.
    if (ukazane != poradi || (zadnaAplikace_ != nullptr) == radky) {
        // A row that stays keeps its view, and the focus in it; the others
        // go once the event that changed them is over, since one of their
        // buttons may be what is running now.
        klienti_->vyjmi();
        std::map<PAKlientID, PARadekView*> nove;
        // Going through `poradi` puts kept and new views back into the card in the right order, as
        // the card was emptied just before.
        for (const PAKlientID id : poradi) {
            const auto i = radky_.find(id);
            if (i != radky_.end()) {
                nove[id] = i->second;
            } else {
                nove[id] = new PARadekView(id, model_, klienti_);
                // A row's steps bring widgets that take the focus, so each such change sorts the
                // chain again.
                connect(nove[id], &PARadekView::sestaveno, this, [this] { seradFokus(widget()); });
            }
            klienti_->pridej(nove[id]);
        }
        for (const auto& [id, v] : radky_) {
            if (nove.count(id) == 0) {
                v->hide();
                v->deleteLater();
            }
        }
        // Replaced only after the loop above, which needs the old map to find the views to drop.
        radky_ = std::move(nove);
        if (zadnaAplikace_ && radky) {
            zadnaAplikace_->hide();
            zadnaAplikace_->deleteLater();
            zadnaAplikace_ = nullptr;
        }
        if (!radky) {
            if (!zadnaAplikace_) {
                zadnaAplikace_ = paText(PATexty::zadnaAplikace(), PAPismo::text, PABarva::primarni);
            }
            klienti_->pridej(zadnaAplikace_);
        }
    }

    QStringList chybi;
    for (const PAKlient& k : model_.nenainstalovane()) {
        chybi << PATexty::kratkyNazev(k.id);
    }
    // The footer waits for zjistuje() to end, since a client listed as missing before that might
    // still turn up.
    const bool paticka = !chybi.isEmpty() && !model_.zjistuje();
    nenainstalovane_->setText(paticka ? PATexty::nenainstalovane(chybi, nainstalovane.isEmpty())
                                      : QString());
    nenainstalovane_->setVisible(paticka);
    // Sorted even if no row was rebuilt, as the order costs nothing to confirm and new rows have
    // to come before the sections below.
    seradFokus(widget());
}

}  // namespace kvelo
