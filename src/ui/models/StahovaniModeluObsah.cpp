#include "ui/models/StahovaniModeluObsah.h"

#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/ProstyText.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kvelo {
namespace {

using F = SouhrnModelu::Faze::Druh;

}  // namespace

// The 4-point progress capsule: a faint track and a fill of the share done.
class StahovaniModeluObsah::Lista : public QWidget {
public:
    using QWidget::QWidget;

    void nastav(double podil, QColor barva) {
        podil_ = std::clamp(podil, 0.0, 1.0);
        barva_ = barva;
        update();
    }
    double podil() const { return podil_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter kreslic(this);
        kreslic.setRenderHint(QPainter::Antialiasing);
        kreslic.setPen(Qt::NoPen);
        QColor stopa = palette().color(QPalette::WindowText);
        stopa.setAlphaF(0.09f);
        const qreal r = height() / 2.0;
        kreslic.setBrush(stopa);
        kreslic.drawRoundedRect(rect(), r, r);
        kreslic.setBrush(barva_);
        kreslic.drawRoundedRect(QRectF(0, 0, width() * podil_, height()), r, r);
    }

private:
    double podil_ = 0.0;
    QColor barva_;
};

StahovaniModeluObsah::StahovaniModeluObsah(const SouhrnModelu& souhrn, bool vychoziAkce,
                                           std::function<void(AkceModelu)> akce, QWidget* rodic)
    : QWidget(rodic), vychoziAkce_(vychoziAkce), akce_(std::move(akce)) {
    auto* sloupec = new QVBoxLayout(this);
    sloupec->setSpacing(10);

    auto* hlava = new QHBoxLayout;
    hlava->setSpacing(10);
    ikona_ = popisekTextu({}, nullptr);
    ikona_->setObjectName("ikona");
    ikona_->setFixedSize(26, 26);
    ikona_->setAlignment(Qt::AlignCenter);
    // Pixel sizes, as every surface sets them: a point size grows with the
    // screen's dots per inch, beyond the texts around the block.
    ikona_->setFont(LiPismo::pismo(18));
    hlava->addWidget(ikona_, 0, Qt::AlignTop);
    auto* texty = new QVBoxLayout;
    texty->setSpacing(3);
    titulek_ = popisekTextu({}, nullptr);
    titulek_->setObjectName("titulek");
    titulek_->setFont(LiPismo::pismo(13, QFont::DemiBold));
    popis_ = popisekTextu({}, nullptr);
    popis_->setObjectName("popis");
    popis_->setWordWrap(true);
    popis_->setFont(LiPismo::pismo(12));
    popis_->setForegroundRole(QPalette::PlaceholderText);
    texty->addWidget(titulek_);
    texty->addWidget(popis_);
    hlava->addLayout(texty, 1);
    sloupec->addLayout(hlava);

    prubehBlok_ = new QWidget;
    prubehBlok_->setObjectName("prubeh");
    auto* blok = new QVBoxLayout(prubehBlok_);
    blok->setContentsMargins(36, 0, 0, 0);
    blok->setSpacing(6);
    lista_ = new Lista;
    lista_->setFixedHeight(4);
    blok->addWidget(lista_);
    auto* radek = new QHBoxLayout;
    radek->setSpacing(8);
    vlevo_ = popisekTextu({}, nullptr);
    vlevo_->setObjectName("vlevo");
    vpravo_ = popisekTextu({}, nullptr);
    vpravo_->setObjectName("vpravo");
    for (QLabel* popisek : {vlevo_, vpravo_}) {
        QFont pismo = LiPismo::pismo(11);
        pismo.setStyleHint(QFont::Monospace);
        popisek->setFont(pismo);
        popisek->setForegroundRole(QPalette::PlaceholderText);
    }
    radek->addWidget(vlevo_);
    radek->addWidget(vpravo_);
    radek->addStretch();
    blok->addLayout(radek);
    sloupec->addWidget(prubehBlok_);

    tlacitka_ = new QHBoxLayout;
    tlacitka_->setSpacing(8);
    sloupec->addLayout(tlacitka_);
    sloupec->addStretch();

    zobraz(souhrn);
}

void StahovaniModeluObsah::zobraz(const SouhrnModelu& souhrn) {
    const bool tmavy = liTmavy(*this);
    const QColor sekundarni = palette().color(QPalette::PlaceholderText);

    // Glyphs stand in for the system symbols of each phase.
    struct Ikona {
        const char* znak;
        QColor barva;
    };
    Ikona ikona{"⬇", LiBarvy::ja.pro(tmavy)};
    switch (souhrn.faze.druh) {
        case F::zjistuje:
            ikona = {"⬇", sekundarni};
            break;
        case F::chybi:
        case F::stahuje:
            break;
        case F::overuje:
            ikona = {"🛡", LiBarvy::ja.pro(tmavy)};
            break;
        case F::pozastaveno:
            ikona = {"⏸", sekundarni};
            break;
        case F::pripraven:
            ikona = {"✔", LiBarvy::ostatni.pro(tmavy)};
            break;
        case F::chyba:
            ikona = {"⚠", QColor(0xFF, 0xCC, 0x00)};
            break;
    }
    ikona_->setText(QString::fromUtf8(ikona.znak));
    ikona_->setStyleSheet("color: " + ikona.barva.name());
    titulek_->setText(TextyStahovani::titulek(souhrn));
    popis_->setText(TextyStahovani::popis(souhrn));

    const auto radek = TextyStahovani::prubeh(souhrn);
    prubehBlok_->setVisible(radek.has_value());
    if (radek) {
        QColor vypln = sekundarni;
        vypln.setAlphaF(0.55f);
        const bool zive = souhrn.faze.druh == F::stahuje || souhrn.faze.druh == F::overuje;
        lista_->nastav(souhrn.podil(), zive ? LiBarvy::ja.pro(tmavy) : vypln);
        lista_->setAccessibleName(titulek_->text());
        lista_->setAccessibleDescription(radek->vlevo);
        vlevo_->setText(radek->vlevo);
        vpravo_->setText(radek->vpravo.value_or(QString()));
        vpravo_->setVisible(radek->vpravo.has_value());
    }

    // A button may be the one whose click led here: it goes once its
    // signal has returned.
    while (QLayoutItem* polozka = tlacitka_->takeAt(0)) {
        if (QWidget* stare = polozka->widget()) {
            stare->hide();
            stare->setParent(nullptr);
            stare->deleteLater();
        }
        delete polozka;
    }
    hlavni_ = nullptr;
    for (const TextyStahovani::Tlacitko& t : TextyStahovani::tlacitka(souhrn)) {
        auto* tlacitko = new QPushButton(t.nazev);
        tlacitko->setAutoDefault(false);
        if (t.hlavni) {
            hlavni_ = tlacitko;
            tlacitko->setDefault(vychoziAkce_);
            QPalette paleta = tlacitko->palette();
            paleta.setColor(QPalette::Button, LiBarvy::ja.pro(tmavy));
            paleta.setColor(QPalette::ButtonText, Qt::white);
            tlacitko->setPalette(paleta);
        }
        connect(tlacitko, &QPushButton::clicked, this, [this, a = t.akce] {
            if (akce_) {
                akce_(a);
            }
        });
        tlacitka_->addWidget(tlacitko);
    }
    tlacitka_->addStretch();
}

void StahovaniModeluObsah::keyPressEvent(QKeyEvent* udalost) {
    const bool enter = udalost->key() == Qt::Key_Return || udalost->key() == Qt::Key_Enter;
    if (enter && vychoziAkce_ && hlavni_) {
        hlavni_->click();
        return;
    }
    QWidget::keyPressEvent(udalost);
}

}  // namespace kvelo
