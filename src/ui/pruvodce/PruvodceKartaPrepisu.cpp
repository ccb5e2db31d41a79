/*
 * Builds the card for a finished test transcript once, from the result it is given; nothing in it
 * is refreshed afterwards. The constructor stacks the title, a line with date and length, and the
 * paragraphs, each made by odstavec, which sets the time stamp beside a column of speaker and
 * text. The text is a widget of its own that breaks, cuts, measures and paints its lines.
 * Measuring and painting share one line-breaking method, so the height a layout reserves fits the
 * lines drawn as long as both use the same width.
 */
#include "ui/pruvodce/PruvodceKartaPrepisu.h"

#include "app/pruvodce/PruvodceKrokZkusebniFormat.h"
#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodceKarta.h"
#include "ui/pruvodce/PruvodceRadekTextu.h"
#include "ui/pruvodce/PruvodceZnak.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

namespace kvelo {

namespace {

namespace F = PruvodceKrokZkusebniFormat;

// A paragraph's text: at most two lines, the second cut with an ellipsis
// when the text goes on, and as high as the lines it shows.
class DvaRadky : public QWidget {
public:
    explicit DvaRadky(const QString& text)
        : text_(text), pismo_(LiPismo::pismo(PruvodcePismo::text)) {
        setAccessibleName(text);
        // As high as its lines, never squeezed by a tall column.
        QSizePolicy politika(QSizePolicy::Preferred, QSizePolicy::Fixed);
        politika.setHeightForWidth(true);
        setSizePolicy(politika);
    }

    bool hasHeightForWidth() const override { return true; }
    // Rounded up so that the last line is not clipped: two lines at a spacing of 18.4 need 36.8
    // pixels and get 37. A text that fits on one line gets the height of one.
    int heightForWidth(int sirka) const override {
        return static_cast<int>(
            std::ceil(radky(sirka).size() * QFontMetricsF(pismo_).lineSpacing()));
    }
    // The 200 pixels are only a width to start from; heightForWidth gives the height for the width
    // a layout really has.
    QSize sizeHint() const override { return {200, heightForWidth(200)}; }
    QSize minimumSizeHint() const override { return {0, heightForWidth(200)}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setFont(pismo_);
        p.setPen(PruvodceBarvy::pro(*this).t1);
        const QFontMetricsF miry(pismo_);
        // drawText takes the baseline, not the top, so the first line starts one ascent down.
        qreal y = miry.ascent();
        for (const QString& radek : radky(width())) {
            p.drawText(QPointF(0, y), radek);
            y += miry.lineSpacing();
        }
    }

private:
    // Returns the strings to show at this width. The first is what the layout put on its first
    // line; the second starts where the layout's second line starts but runs to the end of the
    // text, so that elidedText can tell whether anything has to be cut.
    QStringList radky(int sirka) const {
        QTextLayout sazba(text_, pismo_);
        QTextOption volby;
        // A word wider than the line is broken inside instead of running past the edge.
        volby.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        sazba.setTextOption(volby);
        sazba.beginLayout();
        QStringList radky;
        while (radky.size() < 2) {
            QTextLine radek = sazba.createLine();
            // The text ended on the line before, so a short paragraph returns a single string.
            if (!radek.isValid()) {
                break;
            }
            // A widget can be 0 pixels wide; the layout still gets a width of at least 1.
            radek.setLineWidth(std::max(sirka, 1));
            if (radky.size() == 1) {
                // The last line shown takes the rest of the text, cut to fit.
                radky.append(QFontMetricsF(pismo_).elidedText(
                    text_.mid(radek.textStart()).simplified(), Qt::ElideRight, sirka));
                break;
            }
            // The space at which the line broke counts as part of the line, hence the trimming.
            radky.append(text_.mid(radek.textStart(), radek.textLength()).trimmed());
        }
        sazba.endLayout();
        return radky;
    }

    QString text_;
    QFont pismo_;
};

// A label of the meta line: a small symbol and its text.
QWidget* meta(const QString& ikona, const QString& text) {
    auto* stitek = new QWidget;
    auto* radek = new QHBoxLayout(stitek);
    radek->setContentsMargins(0, 0, 0, 0);
    radek->setSpacing(PruvodceMiry::Zkusebni::zaSymbolemUdaje);
    radek->addWidget(
        new PruvodceZnak(ikona, PruvodceMiry::Zkusebni::symbolUdaje, &PruvodceBarvy::t2));
    radek->addWidget(
        pruvodceRadekTextu(text, LiPismo::pismo(PruvodcePismo::drobny), &PruvodceBarvy::t2));
    return stitek;
}

QWidget* odstavec(const PruvodceOdstavec& o) {
    const bool ja = o.mluvci == PruvodceMluvci::ja;
    const QString znacka = F::znacka(o.cas);
    const QString mluvci = ja ? PruvodceText::stopaJa() : PruvodceText::stopaOstatni();
    auto* radek = new QWidget;
    // Carries the whole text, even where the two lines on screen cut it.
    radek->setAccessibleName(znacka + QLatin1Char(' ') + mluvci + QLatin1Char(' ') + o.text);
    auto* vodorovne = new QHBoxLayout(radek);
    vodorovne->setContentsMargins(0, 0, 0, 0);
    vodorovne->setSpacing(0);
    auto* cas =
        pruvodceRadekTextu(znacka, LiPismo::pismo(PruvodcePismo::drobny), &PruvodceBarvy::t3);
    // A fixed width makes the texts of all paragraphs start at the same edge, however long their
    // time stamps are.
    cas->setFixedWidth(PruvodceMiry::Zkusebni::sirkaCasu);
    auto* sloupec = new QVBoxLayout;
    sloupec->setSpacing(PruvodceMiry::Zkusebni::mezeraOdstavce);
    auto* kdo = pruvodceRadekTextu(mluvci, LiPismo::pismo(PruvodcePismo::stitek),
                                   ja ? &PruvodceBarvy::ja : &PruvodceBarvy::ostatniText);
    sloupec->addWidget(kdo);
    sloupec->addWidget(new DvaRadky(o.text));
    // The time stamp stands on the speaker's baseline.
    const int posun = kdo->prvniUcarii() - cas->prvniUcarii();
    auto* casSloupec = new QVBoxLayout;
    // The smaller type has its baseline higher up: with baselines at 14 and 11 the stamp moves
    // down by 3. A negative difference leaves it at the top.
    casSloupec->setContentsMargins(0, std::max(posun, 0), 0, 0);
    casSloupec->addWidget(cas);
    casSloupec->addStretch(1);
    vodorovne->addLayout(casSloupec);
    vodorovne->addLayout(sloupec, 1);
    return radek;
}

}  // namespace

PruvodceKartaPrepisu::PruvodceKartaPrepisu(const VysledekZkusebniNahravky& v, QWidget* rodic)
    : PruvodceKarta(rodic) {
    auto* sloupec = new QVBoxLayout;
    sloupec->setContentsMargins(PruvodceMiry::okrajKarty, PruvodceMiry::okrajKartyNahore,
                                PruvodceMiry::okrajKarty, PruvodceMiry::okrajKartyDole);
    sloupec->setSpacing(0);
    sloupec->addWidget(new PruvodceSazba(v.nazev, LiPismo::pismo(PruvodcePismo::nazevPrepisu),
                                         &PruvodceBarvy::t1));
    sloupec->addSpacing(PruvodceMiry::Zkusebni::podNazvem);
    auto* radek = new QHBoxLayout;
    radek->setSpacing(PruvodceMiry::Zkusebni::mezeraUdaju);
    radek->addWidget(meta(QStringLiteral("calendar"), F::datum(v.datum)));
    radek->addWidget(meta(QStringLiteral("clock"), F::delka(v.delka)));
    radek->addStretch(1);
    sloupec->addLayout(radek);
    // A transcript without paragraphs leaves out the gap too, so the card ends right under the
    // date and length.
    if (!v.odstavce.isEmpty()) {
        sloupec->addSpacing(PruvodceMiry::Zkusebni::predOdstavci);
        auto* odstavce = new QVBoxLayout;
        odstavce->setSpacing(PruvodceMiry::Zkusebni::mezeraOdstavcu);
        // Of five paragraphs the first three are shown; with fewer than three, mid returns what
        // there is.
        for (const PruvodceOdstavec& o : v.odstavce.mid(0, maxOdstavcu)) {
            odstavce->addWidget(odstavec(o));
        }
        sloupec->addLayout(odstavce);
    }
    obsah().addLayout(sloupec);
}

}  // namespace kvelo
