/*
 * Lays out a heading and three rows, each a painted tile beside a title and a description. It is
 * all built once in the constructor and has nothing to refresh; the tiles look up their colours at
 * each paint and so follow the palette of that moment. Each row also gives its two texts to screen
 * readers.
 */
#include "ui/pruvodce/PruvodceKrokVitej.h"

#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodceCastiKroku.h"
#include "ui/pruvodce/PruvodceNadpis.h"
#include "ui/spolecne/Symboly.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kvelo {

namespace {

constexpr int dlazdice = PruvodceMiry::dlazdice;
constexpr qreal ikona = PruvodceMiry::symbolDlazdice;
// The two-track mark: two bars, the own track's and the others'.
constexpr QSizeF stopa = PruvodceMiry::stopaDlazdice;
constexpr qreal mezeraStop = PruvodceMiry::mezeraStopDlazdice;

// The icon tile of a row: a symbol in `t1`, or, without one, the two-track
// mark.
class Dlazdice : public QWidget {
public:
    explicit Dlazdice(QString symbol) : symbol_(std::move(symbol)) {
        setFixedSize(dlazdice, dlazdice);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const PruvodceBarvy b = PruvodceBarvy::pro(*this);
        pruvodceVypln(p, QRectF(rect()), 8, b.dlazdice);
        const QPointF stred = QRectF(rect()).center();
        if (!symbol_.isEmpty()) {
            // The square starts half its side to the left of and above the centre, which puts the
            // symbol in the tile's middle.
            kresliNahradu(p, symbol_,
                          QRectF(stred.x() - ikona / 2, stred.y() - ikona / 2, ikona, ikona), b.t1);
            return;
        }
        // The bars and the gap between them are centred as one group, so the first bar starts one
        // bar and half a gap left of the centre. With bars 4 wide and a gap of 2, that is 4 + 1 =
        // 5 to the left.
        const qreal x = stred.x() - stopa.width() - mezeraStop / 2;
        const qreal y = stred.y() - stopa.height() / 2;
        pruvodceVypln(p, QRectF(QPointF(x, y), stopa), 2, b.ja);
        // One bar and one gap further right: in the same example 6 on from 5 left of the centre,
        // so 1 to its right, which mirrors the first bar.
        pruvodceVypln(p, QRectF(QPointF(x + stopa.width() + mezeraStop, y), stopa), 2, b.ostatni);
    }

private:
    QString symbol_;
};

// A row is read as one element: its title, then its description.
class Radek : public QWidget, public PruvodcePristupny {
public:
    Radek(const QString& symbol, const QString& titulek, const QString& popis) {
        setAccessibleName(titulek);
        setAccessibleDescription(popis);
        auto* radek = new QHBoxLayout(this);
        radek->setContentsMargins(0, 0, 0, 0);
        radek->setSpacing(PruvodceMiry::Vitej::zaDlazdici);
        // Aligned to the top, the tile stays beside the title when a long description makes the
        // row taller.
        radek->addWidget(new Dlazdice(symbol), 0, Qt::AlignTop);
        auto* texty = new QVBoxLayout;
        texty->setSpacing(PruvodceMiry::Vitej::mezeraTextu);
        texty->addWidget(
            new PruvodceSazba(titulek, LiPismo::pismo(PruvodcePismo::titulek), &PruvodceBarvy::t1));
        texty->addWidget(new PruvodceSazba(popis, LiPismo::pismo(PruvodcePismo::popis),
                                           &PruvodceBarvy::t2, 2.5));
        // The stretch gives the texts all the width that the tile leaves.
        radek->addLayout(texty, 1);
    }

    QAccessible::Role rolePristupnosti() const override { return QAccessible::StaticText; }
};

}  // namespace

PruvodceKrokVitej::PruvodceKrokVitej(QWidget* rodic)
    : QWidget(rodic),
      nadpis_(new PruvodceNadpis(PruvodceText::vitejNadpis(), PruvodceText::vitejPopis())) {
    QVBoxLayout* sloupec = pruvodceSloupec(this);
    sloupec->addWidget(nadpis_);
    sloupec->addSpacing(PruvodceMiry::Vitej::podNadpisem);
    auto* radky = new QVBoxLayout;
    radky->setSpacing(PruvodceMiry::Vitej::mezeraRadku);
    radky->addWidget(new Radek(QStringLiteral("person.2.wave.2"),
                               PruvodceText::vitejSchuzkyNadpis(),
                               PruvodceText::vitejSchuzkyPopis()));
    // The empty symbol makes the tile draw the two-track mark.
    radky->addWidget(
        new Radek({}, PruvodceText::vitejStopyNadpis(), PruvodceText::vitejStopyPopis()));
    radky->addWidget(new Radek(QStringLiteral("lock"), PruvodceText::vitejSoukromiNadpis(),
                               PruvodceText::vitejSoukromiPopis()));
    sloupec->addLayout(radky);
    // Takes up the spare height, so the rows keep their spacing at the top of the page.
    sloupec->addStretch(1);
}

}  // namespace kvelo
