#include "ui/ai/PAFormular.h"

#include "ui/spolecne/PAVzhled.h"
#include "ui/spolecne/Symboly.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace kvelo {

namespace {

// The card behind a section's rows: a faint fill with a hairline edge.
class Karta : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        kresliKartu(*this, PABarva::karta.pro(*this), PAMiry::polomerKarty);
    }
};

}  // namespace

void kresliKartu(QWidget& w, const QColor& vypln, qreal polomer) {
    QPainter p(&w);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(PABarva::primarni.pro(w, PAMiry::okrajKartyPruhlednost), 1));
    p.setBrush(vypln);
    p.drawRoundedRect(QRectF(w.rect()).adjusted(0.5, 0.5, -0.5, -0.5), polomer, polomer);
}

LiText* paText(const QString& text, LiStylPisma styl, LiBarva barva, QWidget* rodic) {
    auto* t = new LiText(text, LiPismo::pismo(styl), barva, rodic);
    t->setWordWrap(true);
    t->setTextInteractionFlags(Qt::NoTextInteraction);
    return t;
}

LiText* paKodText(const QString& text, LiStylPisma styl, LiBarva barva, QWidget* rodic) {
    auto* t = new LiText(
        text, LiPismo::na(QFontDatabase::systemFont(QFontDatabase::FixedFont), styl), barva, rodic);
    t->setWordWrap(true);
    t->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return t;
}

void paTextSTlacitky(QHBoxLayout& radek, QWidget* text, const QFont& pismo,
                     const QList<QWidget*>& tlacitka, int mezera) {
    int vyska = 0;
    for (const QWidget* t : tlacitka) {
        vyska = std::max(vyska, t->sizeHint().height());
    }
    // Whichever is lower stands that much further down.
    const int posun = qRound((vyska - QFontMetrics(pismo).height()) / 2.0);
    const auto dolu = [](QWidget* w, int o) {
        auto* l = new QVBoxLayout;
        l->setContentsMargins(0, std::max(0, o), 0, 0);
        l->setSpacing(0);
        l->addWidget(w);
        l->addStretch(1);
        return l;
    };
    radek.setSpacing(mezera);
    radek.addLayout(dolu(text, posun), 1);
    radek.addSpacing(PAMiry::mezeraPruzna);
    for (QWidget* t : tlacitka) {
        radek.addLayout(dolu(t, -posun));
    }
}

PASymbol::PASymbol(const QString& nazev, int velikost, int box, LiBarva barva, QWidget* rodic)
    : QWidget(rodic), nazev_(nazev), velikost_(velikost), barva_(barva) {
    setFixedSize(box, box);
    setAccessibleName({});
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PASymbol::nastav(const QString& nazev, LiBarva barva) {
    nazev_ = nazev;
    barva_ = barva;
    update();
}

void PASymbol::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ctverec((width() - velikost_) / 2.0, (height() - velikost_) / 2.0, velikost_,
                         velikost_);
    // Painted, not the theme's: the state is told by the colour.
    kresliNahradu(p, nazev_, ctverec, barva_.pro(*this));
}

PASekce::PASekce(const QString& nadpis, QWidget* rodic) : QWidget(rodic) {
    auto* sloupec = new QVBoxLayout(this);
    sloupec->setContentsMargins(0, 0, 0, 0);
    sloupec->setSpacing(PAMiry::mezeraNadpisu);
    if (!nadpis.isEmpty()) {
        auto* hlavicka = paText(nadpis, PAPismo::nadpis, PABarva::primarni);
        hlavicka->setAccessibleName(nadpis);
        sloupec->addWidget(hlavicka);
    }
    karta_ = new Karta(this);
    auto* obsah = new QVBoxLayout(karta_);
    obsah->setContentsMargins(PAMiry::okrajKarty);
    obsah->setSpacing(PAMiry::mezeraRadkuKarty);
    radky_ = new QVBoxLayout;
    radky_->setContentsMargins(0, 0, 0, 0);
    radky_->setSpacing(PAMiry::mezeraRadkuKarty);
    obsah->addLayout(radky_);
    paticka_ = new QVBoxLayout;
    paticka_->setSpacing(PAMiry::mezeraNadpisu);
    obsah->addLayout(paticka_);
    sloupec->addWidget(karta_);
}

void PASekce::pridej(QWidget* radek) {
    radky_->addWidget(radek);
}

void PASekce::vyjmi() {
    while (QLayoutItem* polozka = radky_->takeAt(0)) {
        delete polozka;
    }
}

}  // namespace kvelo
