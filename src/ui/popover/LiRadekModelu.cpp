/*
 * Shows a summary of the model download as a title, a percentage or a resume button, a bar and a
 * note. The constructor builds the children once and nastav() then only changes their texts,
 * colours and visibility. pozornost() is the switch between the two looks: a phase that waits for
 * the user shows the button and a grey bar, another one the percentage and the coloured bar. Both
 * nastav() and nastavBezServeru() end in pojmenuj(), which reads the labels back to compose the
 * accessible name.
 */
#include "ui/popover/LiRadekModelu.h"

#include "app/modely/TextyStahovani.h"
#include "app/popover/LiTextyZpracovani.h"
#include "ui/spolecne/LiPruh.h"
#include "ui/spolecne/LiText.h"
#include "ui/spolecne/LiTlacitko.h"
#include "ui/spolecne/Symboly.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kvelo {

namespace {

// The warning triangle before a failure's title, in its own colours.
class Varovani : public QWidget {
public:
    explicit Varovani(QWidget* rodic) : QWidget(rodic) { setFixedSize(LiMiry::znakRadku); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        kresliSymbol(p, QStringLiteral("exclamationmark.triangle.fill"), QRectF(0, 2, 11, 11));
    }
};

}  // namespace

LiRadekModelu::LiRadekModelu(const SouhrnModelu& souhrn, std::function<void()> pokracovat,
                             QWidget* rodic)
    : QWidget(rodic) {
    auto* sloupec = new QVBoxLayout(this);
    sloupec->setContentsMargins(LiMiry::Model::okraj, 0, LiMiry::Model::okraj, 0);
    sloupec->setSpacing(LiMiry::Model::mezeraRadku);

    auto* prvni = new QHBoxLayout;
    prvni->setContentsMargins(0, 0, 0, 0);
    prvni->setSpacing(LiMiry::Model::mezera);
    varovani_ = new Varovani(this);
    prvni->addWidget(varovani_, 0, Qt::AlignTop);
    titulek_ = new LiText({}, LiPismo::pismo(LiPismo::Popover::model), LiBarvy::primarni, this);
    titulek_->setWordWrap(true);
    // Room for two lines of the wrapped title: a line spacing of 15 gives a limit of 30.
    titulek_->setMaximumHeight(QFontMetrics(titulek_->font()).lineSpacing() * 2);
    prvni->addWidget(titulek_, 1, Qt::AlignTop);
    prvni->addSpacing(LiMiry::Model::predProcenty);
    procenta_ = new LiText({}, LiPismo::pismo(LiPismo::Popover::drobny), LiBarvy::vedlejsi, this);
    prvni->addWidget(procenta_, 0, Qt::AlignTop);
    pokracovat_ =
        new LiTlacitko(LiStyl::vedlejsi(LiMiry::mensiTlacitko, LiPismo::Popover::mensiTlacitko.px),
                       pokracovatText, this);
    // The callback moves into the connection, so the parameter is empty from here on.
    connect(pokracovat_, &QAbstractButton::clicked, this, [pokracovat = std::move(pokracovat)] {
        if (pokracovat) {
            pokracovat();
        }
    });
    prvni->addWidget(pokracovat_, 0, Qt::AlignTop);
    sloupec->addLayout(prvni);

    pruh_ = new LiPruh(0, LiBarvy::ja, this);
    pruh_->setFixedHeight(LiMiry::Model::pruh);
    sloupec->addWidget(pruh_);

    poznamka_ =
        new LiText(nahravatHned, LiPismo::pismo(LiPismo::Popover::drobny), LiBarvy::vedlejsi, this);
    poznamka_->setWordWrap(true);
    sloupec->addWidget(poznamka_);
    // Last, because nastav() writes to the children made above and, through pojmenuj(), reads the
    // note.
    nastav(souhrn);
}

bool LiRadekModelu::pozornost(SouhrnModelu::Faze::Druh druh) {
    using D = SouhrnModelu::Faze::Druh;
    return druh == D::chybi || druh == D::pozastaveno || druh == D::chyba;
}

// A total of zero or less means there is nothing to take a share of, so no number is given rather
// than a misleading one.
std::optional<QString> LiRadekModelu::procenta(const SouhrnModelu& souhrn) {
    if (pozornost(souhrn.faze.druh) || souhrn.celkem <= 0) {
        return std::nullopt;
    }
    return LiTextyZpracovani::procenta(souhrn.podil());
}

void LiRadekModelu::nastav(const SouhrnModelu& souhrn) {
    const bool pozor = pozornost(souhrn.faze.druh);
    varovani_->setVisible(souhrn.faze.druh == SouhrnModelu::Faze::Druh::chyba);
    titulek_->setText(TextyStahovani::titulek(souhrn));
    const std::optional<QString> p = procenta(souhrn);
    // The text is emptied as well as hidden, since pojmenuj() goes by the text and would read out
    // an old percentage.
    procenta_->setText(p.value_or(QString()));
    procenta_->setVisible(p.has_value());
    pokracovat_->setVisible(pozor);
    pruh_->nastavPodil(souhrn.podil());
    // A grey bar says the download stands, the own colour that it moves.
    pruh_->nastavBarvu(pozor ? LiBarvy::vedlejsi : LiBarvy::ja, pozor ? 0.55 : 1);
    pojmenuj();
}

// Changes the note alone; the name has to be composed again because the note is its last part.
void LiRadekModelu::nastavBezServeru(bool bezServeru) {
    poznamka_->setText(bezServeru ? prepisyPotom : nahravatHned);
    pojmenuj();
}

// A title T with a percentage P becomes "T, P." and then the note; a title that already ends in a
// full stop and has no percentage goes in unchanged.
void LiRadekModelu::pojmenuj() {
    const QString p = procenta_->text();
    QString nazev = titulek_->text() + (p.isEmpty() ? QString() : QStringLiteral(", ") + p);
    // A failure's title is a sentence already ("Počítač není připojený
    // k internetu."), a state's is not.
    if (!nazev.endsWith(u'.') && !nazev.endsWith(u'?') && !nazev.endsWith(u'!')) {
        nazev += u'.';
    }
    setAccessibleName(nazev + u' ' + poznamka_->text());
}

}  // namespace kvelo
