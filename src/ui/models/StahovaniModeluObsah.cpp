/*
 * Builds a panel's widgets once and refills them for each summary. The constructor lays out a
 * header, a progress block and an empty row for buttons, then calls zobraz, which later summaries
 * go through as well. zobraz picks the symbol and colours by phase, hides the progress block when
 * there is nothing to show and builds the buttons anew. A click, or Return on the main button,
 * ends in the akce_ callback; the panel itself carries out no action.
 */
#include "ui/models/StahovaniModeluObsah.h"

#include "ui/spolecne/LiPruh.h"
#include "ui/spolecne/LiTlacitko.h"
#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/ProstyText.h"
#include "ui/spolecne/Symboly.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <utility>

namespace kvelo {
namespace {

using F = SouhrnModelu::Faze::Druh;
namespace Miry = LiMiryModelu;
namespace Pismo = LiPismo::Modely;

// The phase's symbol, painted at twice the density in the phase's colour.
QPixmap obrazSymbolu(const QString& nazev, const QColor& barva) {
    // The pixmap has twice the pixels of the icon's size, and the ratio set at the end makes it
    // show at the plain size, sharp on dense screens.
    constexpr int hustota = 2;
    QPixmap obraz(Miry::ikona * hustota, Miry::ikona * hustota);
    // A new pixmap's content is undefined until it is filled.
    obraz.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is changed further and returned.
        QPainter p(&obraz);
        // Two units of margin per side in the icon's own size, scaled like the pixmap.
        const double okraj = 2 * hustota;
        const QRectF plocha(okraj, okraj, obraz.width() - 2 * okraj, obraz.height() - 2 * okraj);
        if (nazev == QStringLiteral("exclamationmark.triangle.fill")) {
            kresliSymbol(p, nazev, plocha);  // the warning keeps its own colours
        } else {
            kresliNahradu(p, nazev, plocha, barva);
        }
    }
    obraz.setDevicePixelRatio(hustota);
    return obraz;
}

}  // namespace

StahovaniModeluObsah::StahovaniModeluObsah(const SouhrnModelu& souhrn, bool vychoziAkce,
                                           std::function<void(AkceModelu)> akce, QWidget* rodic)
    : QWidget(rodic), vychoziAkce_(vychoziAkce), akce_(std::move(akce)) {
    auto* sloupec = new QVBoxLayout(this);
    sloupec->setSpacing(Miry::mezera);

    auto* hlava = new QHBoxLayout;
    hlava->setSpacing(Miry::mezera);
    // The labels start without a parent; they get one when their layouts are joined to the
    // panel's.
    ikona_ = popisekTextu({}, nullptr);
    ikona_->setObjectName("ikona");
    ikona_->setFixedSize(Miry::ikona, Miry::ikona);
    ikona_->setAlignment(Qt::AlignCenter);
    hlava->addWidget(ikona_, 0, Qt::AlignTop);
    auto* texty = new QVBoxLayout;
    texty->setSpacing(Miry::mezeraTextu);
    titulek_ = popisekTextu({}, nullptr);
    titulek_->setObjectName("titulek");
    titulek_->setFont(LiPismo::pismo(Pismo::titulek));
    popis_ = popisekTextu({}, nullptr);
    popis_->setObjectName("popis");
    popis_->setWordWrap(true);
    popis_->setFont(LiPismo::pismo(Pismo::popis));
    popis_->setForegroundRole(QPalette::PlaceholderText);
    texty->addWidget(titulek_);
    texty->addWidget(popis_);
    // The stretch gives the texts all the width the icon leaves, which the wrapping description
    // needs.
    hlava->addLayout(texty, 1);
    sloupec->addLayout(hlava);

    // A widget of its own, so that the bar and its figures can be hidden with one call.
    prubehBlok_ = new QWidget;
    prubehBlok_->setObjectName("prubeh");
    auto* blok = new QVBoxLayout(prubehBlok_);
    blok->setContentsMargins(Miry::odsazeniPrubehu, 0, 0, 0);
    blok->setSpacing(Miry::mezeraPrubehu);
    lista_ = new LiPruh(0, LiBarvy::ja);
    lista_->setFixedHeight(Miry::pruh);
    blok->addWidget(lista_);
    auto* radek = new QHBoxLayout;
    radek->setSpacing(Miry::mezeraCisel);
    vlevo_ = popisekTextu({}, nullptr);
    vlevo_->setObjectName("vlevo");
    vpravo_ = popisekTextu({}, nullptr);
    vpravo_->setObjectName("vpravo");
    for (QLabel* popisek : {vlevo_, vpravo_}) {
        QFont pismo = LiPismo::pismo(Pismo::cisla);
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
    tlacitka_->setSpacing(Miry::mezeraTlacitek);
    sloupec->addLayout(tlacitka_);
    sloupec->addStretch();

    // Has to come last, since zobraz writes into the widgets created above.
    zobraz(souhrn);
}

void StahovaniModeluObsah::zobraz(const SouhrnModelu& souhrn) {
    const bool tmavy = liTmavy(*this);
    // The secondary label colour of the scheme: the palette's placeholder
    // colour nearly vanishes on the dark panel.
    const QColor sekundarni = LiBarvy::vedlejsi.pro(tmavy);

    // The symbol of each phase, from the shared table: no font the setup
    // installs has the pause or shield glyphs.
    struct Ikona {
        QString symbol;
        QColor barva;
    };
    const QString stazeni = QStringLiteral("arrow.down.circle");
    // Stands for the phases that the switch leaves as they are, chybi and stahuje.
    Ikona ikona{stazeni, LiBarvy::ja.pro(tmavy)};
    switch (souhrn.faze.druh) {
        case F::zjistuje:
            ikona = {stazeni, sekundarni};
            break;
        case F::chybi:
        case F::stahuje:
            break;
        case F::overuje:
            ikona = {QStringLiteral("checkmark.shield"), LiBarvy::ja.pro(tmavy)};
            break;
        case F::pozastaveno:
            ikona = {QStringLiteral("pause.circle"), sekundarni};
            break;
        case F::pripraven:
            ikona = {QStringLiteral("checkmark.circle.fill"), LiBarvy::ostatni.pro(tmavy)};
            break;
        case F::chyba:
            // No colour is given because obrazSymbolu does not use one for this symbol.
            ikona = {QStringLiteral("exclamationmark.triangle.fill"), {}};
            break;
    }
    ikona_->setPixmap(obrazSymbolu(ikona.symbol, ikona.barva));
    titulek_->setText(TextyStahovani::titulek(souhrn));
    popis_->setText(TextyStahovani::popis(souhrn));

    const auto radek = TextyStahovani::prubeh(souhrn);
    // Without progress the bar and labels keep their old content, hidden, until a later summary
    // fills them.
    prubehBlok_->setVisible(radek.has_value());
    if (radek) {
        // Only a running download or check gets the accent colour; a paused one, for example,
        // shows a muted bar.
        const bool zive = souhrn.faze.druh == F::stahuje || souhrn.faze.druh == F::overuje;
        lista_->nastavPodil(souhrn.podil());
        if (zive) {
            lista_->nastavBarvu(LiBarvy::ja);
        } else {
            lista_->nastavBarvu(LiBarvy::vedlejsi, 0.7);
        }
        // Takes the title set just above, so the bar is announced with the current phase.
        lista_->setAccessibleName(titulek_->text());
        lista_->setAccessibleDescription(radek->vlevo);
        vlevo_->setText(radek->vlevo);
        vpravo_->setText(radek->vpravo.value_or(QString()));
        vpravo_->setVisible(radek->vpravo.has_value());
    }

    // A button may be the one whose click led here: it goes once its
    // signal has returned.
    while (QLayoutItem* polozka = tlacitka_->takeAt(0)) {
        // The row also holds the trailing stretch, an item with no widget. takeAt hands over each
        // item, so the item is deleted here, apart from its button.
        if (QWidget* stare = polozka->widget()) {
            stare->hide();
            stare->setParent(nullptr);
            stare->deleteLater();
        }
        delete polozka;
    }
    // Cleared before the new buttons are made, so a summary without a main button leaves no
    // pointer to one that is about to be deleted.
    hlavni_ = nullptr;
    for (const TextyStahovani::Tlacitko& t : TextyStahovani::tlacitka(souhrn)) {
        // The tray views' buttons: the main one filled, the others secondary.
        auto* tlacitko =
            new LiTlacitko(t.hlavni ? LiStyl::plny(LiBarvy::jaPlna, Miry::vyskaTlacitka)
                                    : LiStyl::vedlejsi(Miry::vyskaTlacitka, Pismo::tlacitko.px),
                           t.nazev);
        if (t.hlavni) {
            hlavni_ = tlacitko;
        }
        // The action is copied into the handler, because `t` is gone by the time of a click.
        connect(tlacitko, &QAbstractButton::clicked, this, [this, a = t.akce] {
            if (akce_) {
                akce_(a);
            }
        });
        tlacitka_->addWidget(tlacitko);
    }
    // The earlier stretch was removed along with the old buttons, so each redraw adds one to keep
    // the buttons at the left.
    tlacitka_->addStretch();
}

void StahovaniModeluObsah::keyPressEvent(QKeyEvent* udalost) {
    const bool enter = udalost->key() == Qt::Key_Return || udalost->key() == Qt::Key_Enter;
    // Without a main button, or with the default action off, the key goes on to the base class.
    // click() takes the same path as the mouse, through the connected handler.
    if (enter && vychoziAkce_ && hlavni_) {
        hlavni_->click();
        return;
    }
    QWidget::keyPressEvent(udalost);
}

}  // namespace kvelo
