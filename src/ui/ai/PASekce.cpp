/*
 * Builds an optional header over a painted card and gives callers two places in it. Rows go
 * through pridej() into one layout, and footers are added straight to the layout that paticka()
 * returns. Keeping the two apart lets vyjmi() empty the rows without touching the footer.
 */
#include "ui/ai/PASekce.h"

#include "ui/ai/PAFormular.h"
#include "ui/spolecne/PAVzhled.h"

#include <QVBoxLayout>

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

PASekce::PASekce(const QString& nadpis, QWidget* rodic) : QWidget(rodic) {
    auto* sloupec = new QVBoxLayout(this);
    sloupec->setContentsMargins(0, 0, 0, 0);
    sloupec->setSpacing(PAMiry::mezeraNadpisu);
    // Without a title no header is made at all, so no gap remains above the card.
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
    // The layout makes the card the parent of `radek`, whatever parent it was created with.
    radky_->addWidget(radek);
}

void PASekce::vyjmi() {
    // Deleting a layout item does not delete its widget. The rows remain visible children of the
    // card until the caller adds, hides or deletes them. takeAt() returns null once the layout is
    // empty, which ends the loop.
    while (QLayoutItem* polozka = radky_->takeAt(0)) {
        delete polozka;
    }
}

}  // namespace kvelo
