#include "ui/popover/LiNahravani.h"

#include "app/ZverejnenyStav.h"
#include "core/Format.h"
#include "core/Pozorovani.h"
#include "ui/LiIkonyAplikaci.h"
#include "ui/LiNahledVolby.h"
#include "ui/popover/LiPulzujiciTecka.h"
#include "ui/popover/LiUkazatele.h"
#include "ui/popover/LiUpozornitUcastniky.h"
#include "ui/spolecne/LiText.h"
#include "ui/spolecne/LiTlacitko.h"
#include "ui/spolecne/PopisekIkony.h"
#include "ui/spolecne/RozvrzeniBezOkraju.h"

#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QVBoxLayout>

#include <cmath>

namespace kvelo {

namespace {

// The card's column leaves a text button's side margin of its own margin
// to its text buttons: their labels then stand on the content's edges where
// the other lines of the card start and end, which keep the whole margin.
constexpr int presah = LiMiry::okrajTextovehoTlacitka;

QMargins okrajeSloupce(int dole) {
    QMargins okraje = LiMiry::okrajKarty;
    okraje.setLeft(okraje.left() - presah);
    okraje.setRight(okraje.right() - presah);
    okraje.setBottom(dole);
    return okraje;
}

// The widget in a row of its own, `vlevo` and `vpravo` in from the column.
QHBoxLayout* odsazeny(QWidget* widget, int vlevo, int vpravo) {
    auto* radek = new QHBoxLayout;
    radek->setContentsMargins(vlevo, 0, vpravo, 0);
    radek->addWidget(widget);
    return radek;
}

}  // namespace

LiNahravani::LiNahravani(const ZverejnenyStav& stav, const Nastaveni& nastaveni,
                         const LiHistorie& historie, const AkcePopoveru& akce, QWidget* rodic)
    : QWidget(rodic), stav_(stav), nastaveni_(nastaveni), akce_(akce) {
    sloupec_ = new QVBoxLayout(this);
    sloupec_->setSpacing(0);

    auto* stavovy = new QWidget(this);
    auto* sr = vodorovne(LiMiry::Nahravani::mezeraStavu, stavovy);
    tecka_ = new LiPulzujiciTecka(stavovy);
    cas_ = new LiText({}, LiPismo::pismo(LiPismo::Popover::cas), LiBarvy::primarni, stavovy);
    sr->addWidget(tecka_);
    sr->addWidget(cas_);
    sr->addStretch(1);
    sr->addSpacing(LiMiry::Nahravani::mezeraStavu);
    auto* aplikace = new QWidget(stavovy);
    auto* ar = vodorovne(LiMiry::Nahravani::mezeraAplikace, aplikace);
    ikona_ = new PopisekIkony(aplikace);
    ikona_->setFixedSize(LiMiry::ikonaAplikace, LiMiry::ikonaAplikace);
    aplikace_ = new LiText({}, LiPismo::pismo(LiPismo::Popover::text), LiBarvy::vedlejsi, aplikace);
    ar->addWidget(ikona_);
    ar->addWidget(aplikace_);
    sr->addWidget(aplikace);
    sloupec_->addLayout(odsazeny(stavovy, presah, presah));
    sloupec_->addSpacing(LiMiry::mezeraKarty);

    ukazatele_ = new LiUkazatele(stav_, akce_.nazevZarizeni, historie, this);
    sloupec_->addLayout(odsazeny(ukazatele_, presah, presah));
    // While a glide's frames come, a third of the step between samples
    // apart, the dot's steps go with them and both are painted in one pass;
    // between glides the dot takes its steps alone.
    connect(ukazatele_, &LiUkazatele::snimkovano, tecka_,
            [this] { tecka_->snimek(ukazatele_->klouze()); });
    connect(tecka_, &LiPulzujiciTecka::stupenNaRade, this, [this] {
        if (!ukazatele_->klouze()) {
            tecka_->snimek();
        }
    });
    sloupec_->addSpacing(LiMiry::mezeraKarty);

    normalni_ = new QWidget(this);
    auto* nr = vodorovne(LiMiry::Nahravani::mezeraTlacitek, normalni_);
    zastavit_ = new LiTlacitko(LiStyl::plny(LiBarvy::nahravaniPlna, LiMiry::vyskaTlacitka),
                               QStringLiteral("Zastavit a\u00A0přepsat"), normalni_);
    zastavit_->nastavSymbol(QStringLiteral("stop.fill"), LiMiry::Nahravani::symbolZastavit);
    zahodit_ = new LiTlacitko(LiStyl::textovy(), QStringLiteral("Zahodit"), normalni_);
    nr->addWidget(zastavit_);
    nr->addStretch(1);
    nr->addWidget(zahodit_);
    connect(zastavit_, &QAbstractButton::clicked, this, [this] {
        if (akce_.zastavit) {
            akce_.zastavit();
        }
    });
    connect(zahodit_, &QAbstractButton::clicked, this, [this] { nastavPotvrditZahozeni(true); });
    // "Zahodit" is a text button: it reaches into the margin on the right.
    sloupec_->addLayout(odsazeny(normalni_, presah, 0));

    otazka_ = new QWidget(this);
    auto* or_ = vodorovne(LiMiry::Nahravani::mezeraTlacitek, otazka_);
    auto* texty = new QVBoxLayout;
    texty->setSpacing(0);
    texty->addWidget(new LiText(QStringLiteral("Zahodit nahrávku?"),
                                LiPismo::pismo(LiPismo::Popover::nadpis), LiBarvy::primarni,
                                otazka_));
    texty->addWidget(new LiText(QStringLiteral("Půjde do Koše bez přepisu."),
                                LiPismo::pismo(LiPismo::Popover::drobny), LiBarvy::vedlejsi,
                                otazka_));
    or_->addLayout(texty);
    or_->addStretch(1);
    zrusit_ =
        new LiTlacitko(LiStyl::vedlejsi(LiMiry::vyskaTlacitka, LiPismo::Tlacitka::vedlejsi.px),
                       QStringLiteral("Zrušit"), otazka_);
    zahoditPotvrzeni_ = new LiTlacitko(LiStyl::zahodit(), QStringLiteral("Zahodit"), otazka_);
    or_->addWidget(zrusit_);
    or_->addWidget(zahoditPotvrzeni_);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), otazka_);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, zrusit_, &QAbstractButton::click);
    connect(zrusit_, &QAbstractButton::clicked, this, [this] { nastavPotvrditZahozeni(false); });
    connect(zahoditPotvrzeni_, &QAbstractButton::clicked, this, [this] {
        nastavPotvrditZahozeni(false);
        if (akce_.zahodit) {
            akce_.zahodit();
        }
    });
    sloupec_->addLayout(odsazeny(otazka_, presah, presah));

    pozoruj(stav_, &ZverejnenyStav::tedChanged, &ZverejnenyStav::ted, this,
            [this](const QDateTime&) { obnovCas(); });
    pozoruj(stav_, &ZverejnenyStav::seanceChanged, &ZverejnenyStav::seance, this,
            [this](const std::optional<Seance>&) {
                obnovAplikaci();
                obnovCas();
            });
    // The application's icon may be known only after the card is made.
    LiIkonyAplikaci::sleduj(this, [this] { obnovAplikaci(); });
    potvrdit_ = !LiNahledVolby::potvrditZahozeni;
    nastavPotvrditZahozeni(LiNahledVolby::potvrditZahozeni);
}

void LiNahravani::nastavPotvrditZahozeni(bool potvrdit) {
    lhuta_.zrus();
    if (potvrdit) {
        lhuta_.spust(naZahozeni, [this] { nastavPotvrditZahozeni(false); });
    }
    if (potvrdit == potvrdit_) {
        return;
    }
    potvrdit_ = potvrdit;
    normalni_->setVisible(!potvrdit);
    otazka_->setVisible(potvrdit);
    // The participants' row goes with the question and comes back fresh.
    // Its button overhangs its frame at both ends, and the frame sits as
    // much higher: the gap above it shrinks by twice that, the margin below
    // by once.
    if (potvrdit) {
        delete ucastnici_;
        ucastnici_ = nullptr;
        // The row that held it goes too.
        if (QLayoutItem* posledni = sloupec_->itemAt(sloupec_->count() - 1);
            posledni && posledni->layout() && posledni->layout()->isEmpty()) {
            delete sloupec_->takeAt(sloupec_->count() - 1);
        }
        sloupec_->setContentsMargins(okrajeSloupce(LiMiry::okrajKarty.bottom()));
    } else if (!ucastnici_) {
        ucastnici_ = new LiUpozornitUcastniky(nastaveni_, LiNahledVolby::upozornenoUcastniky, this);
        sloupec_->addSpacing(LiMiry::mezeraKarty - 2 * LiMiry::Nahravani::presahUcastniku);
        // A text button too: it reaches into the margin on the left.
        sloupec_->addLayout(odsazeny(ucastnici_, 0, presah));
        sloupec_->setContentsMargins(
            okrajeSloupce(LiMiry::okrajKarty.bottom() - LiMiry::Nahravani::presahUcastniku));
    }
    if (potvrdit) {
        // The spacing left above the removed row goes too.
        if (QLayoutItem* posledni = sloupec_->itemAt(sloupec_->count() - 1);
            posledni && posledni->spacerItem()) {
            delete sloupec_->takeAt(sloupec_->count() - 1);
        }
    }
}

void LiNahravani::priZavreni() {
    nastavPotvrditZahozeni(false);
}

void LiNahravani::nastavOmezitPohyb(bool omezit) {
    tecka_->nastavOmezitPohyb(omezit);
    ukazatele_->nastavOmezitPohyb(omezit);
}

void LiNahravani::obnovCas() {
    const double delka = stav_.delkaNahravani();
    cas_->setText(Format::stopky(delka));
    // Every tick comes here, the name changes once a second; each new name
    // is an accessibility event.
    const QString nazev = QStringLiteral("Nahrává se, ") + Format::delka(delka);
    if (cas_->accessibleName() != nazev) {
        cas_->setAccessibleName(nazev);
    }
}

void LiNahravani::obnovAplikaci() {
    const std::optional<Seance>& s = stav_.seance();
    const bool sAplikaci = s && s->aplikace && !s->aplikace->isEmpty();
    aplikace_->setText(sAplikaci ? *s->aplikace : QStringLiteral("Ruční nahrávání"));
    // The icon of the application's desktop entry, when its identifier
    // names an installed one.
    QIcon ikona;
    if (sAplikaci && s->bundleID) {
        ikona = LiIkonyAplikaci::ikona(*s->bundleID);
    }
    ikona_->setVisible(!ikona.isNull());
    if (!ikona.isNull()) {
        ikona_->nastavIkonu(ikona, LiMiry::ikonaAplikace);
    }
}

void LiNahravani::paintEvent(QPaintEvent* udalost) {
    QPainter p(this);
    const bool tmavy = liTmavy(*this);
    // The meters and the dot repaint small areas inside the card many times
    // a second. Away from its rounded corners and its border the card is a
    // plain fill, the same pixels the outline gives there.
    const int r = static_cast<int>(std::ceil(LiMiry::polomerKarty));
    const QRegion vnitrek =
        QRegion(rect().adjusted(1, r, -1, -r)) + QRegion(rect().adjusted(r, 1, -r, -1));
    if ((udalost->region() - vnitrek).isEmpty()) {
        for (const QRect& obdelnik : udalost->region()) {
            p.fillRect(obdelnik, LiBarvy::primarni.pro(tmavy, LiMiry::vyplnKarty));
        }
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tvar;
    tvar.addRoundedRect(QRectF(rect()), LiMiry::polomerKarty, LiMiry::polomerKarty);
    p.fillPath(tvar, LiBarvy::primarni.pro(tmavy, LiMiry::vyplnKarty));
    QPainterPath okraj;
    okraj.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25),
                         LiMiry::polomerKarty - 0.25, LiMiry::polomerKarty - 0.25);
    p.strokePath(okraj, QPen(LiBarvy::primarni.pro(tmavy, LiMiry::okrajKartyPruhlednost), 0.5));
}

}  // namespace kvelo
