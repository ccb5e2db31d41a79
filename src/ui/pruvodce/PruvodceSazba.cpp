/*
 * Draws one or more coloured runs as a single paragraph and reports the height it needs at a given
 * width. Measuring and painting each build a fresh QTextLayout from the joined runs and break it
 * with the same function, so the reported height matches the drawn lines. Changes to the runs,
 * font or line mode end in zmena(), which makes the parent layout ask for sizes again, while a new
 * base colour only repaints. Single-line mode skips the text layout and elides instead.
 */
#include "ui/pruvodce/PruvodceSazba.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace kvelo {

namespace {

// Lays the text out at `sirka` and returns the lines' total height; the
// formats colour each run.
qreal rozvrhni(QTextLayout& sazba, qreal sirka, qreal radkovani) {
    QTextOption volba;
    volba.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    sazba.setTextOption(volba);
    sazba.beginLayout();
    qreal y = 0;
    for (QTextLine radek = sazba.createLine(); radek.isValid(); radek = sazba.createLine()) {
        // The width comes first because it decides what fits on the line, and with it the height
        // that moves y on.
        radek.setLineWidth(sirka);
        radek.setPosition(QPointF(0, y));
        y += radek.height() + radkovani;
    }
    sazba.endLayout();
    // Spacing belongs between lines only, so the last one is taken off: three lines of 16 with
    // spacing 3 add up to 57 and return 54.
    return sazba.lineCount() > 0 ? y - radkovani : 0;
}

}  // namespace

PruvodceSazba::PruvodceSazba(const QString& text, const QFont& pismo, PruvodceBarva barva,
                             qreal radkovani, QWidget* rodic)
    : QWidget(rodic), pismo_(pismo), barva_(barva), radkovani_(radkovani) {
    QSizePolicy politika(QSizePolicy::Preferred, QSizePolicy::Preferred);
    politika.setHeightForWidth(true);
    setSizePolicy(politika);
    nastavText(text);
}

void PruvodceSazba::nastavText(const QString& text) {
    nastavBehy({{text, std::nullopt}});
}

void PruvodceSazba::nastavBehy(const QList<PruvodceBeh>& behy) {
    // Runs are compared pairwise, so the same characters split differently count as a change.
    // Equal runs return before any relayout or repaint.
    if (behy.size() == behy_.size() &&
        std::equal(behy.begin(), behy.end(), behy_.begin(), [](const auto& a, const auto& b) {
            return a.text == b.text && a.barva == b.barva;
        })) {
        return;
    }
    behy_ = behy;
    setAccessibleName(text());
    zmena();
}

void PruvodceSazba::nastavBarvu(PruvodceBarva barva) {
    if (barva != barva_) {
        barva_ = barva;
        update();
    }
}

void PruvodceSazba::nastavPismo(const QFont& pismo) {
    pismo_ = pismo;
    zmena();
}

void PruvodceSazba::nastavJedenRadek(bool jeden) {
    jedenRadek_ = jeden;
    QSizePolicy politika = sizePolicy();
    // Kept in step with hasHeightForWidth(), which is also false for a single line.
    politika.setHeightForWidth(!jeden);
    setSizePolicy(politika);
    zmena();
}

QString PruvodceSazba::text() const {
    QString t;
    for (const PruvodceBeh& b : behy_) {
        t += b.text;
    }
    return t;
}

QColor PruvodceSazba::barvaBehu(int beh) const {
    const PruvodceBarvy b = PruvodceBarvy::pro(*this);
    // An index out of range yields an empty run from value(), and so the text's own colour.
    return b.*(behy_.value(beh).barva.value_or(barva_));
}

int PruvodceSazba::vyskaRadku() const {
    return int(std::ceil(QFontMetricsF(pismo_).height()));
}

int PruvodceSazba::prvniUcarii() const {
    return int(std::round(QFontMetricsF(pismo_).ascent()));
}

int PruvodceSazba::pocetRadku(int sirka) const {
    if (jedenRadek_) {
        return 1;
    }
    QTextLayout sazba(text(), pismo_);
    rozvrhni(sazba, std::max(1, sirka), radkovani_);
    return sazba.lineCount();
}

int PruvodceSazba::heightForWidth(int sirka) const {
    // An empty text keeps the height of one line instead of collapsing to nothing.
    if (jedenRadek_ || text().isEmpty()) {
        return vyskaRadku();
    }
    QTextLayout sazba(text(), pismo_);
    return int(std::ceil(rozvrhni(sazba, std::max(1, sirka), radkovani_)));
}

QSize PruvodceSazba::sizeHint() const {
    const int sirka = int(std::ceil(QFontMetricsF(pismo_).horizontalAdvance(text())));
    // A long text offers a column's width, not one long line.
    const int nabidka = jedenRadek_ ? sirka : std::min(sirka, PruvodceMiry::sirkaKroku);
    return {nabidka, heightForWidth(nabidka)};
}

QSize PruvodceSazba::minimumSizeHint() const {
    // Width 0 lets a layout squeeze the text freely; the height is then what the lines need at the
    // present width.
    return {0, jedenRadek_ ? vyskaRadku()
                           : heightForWidth(width() > 0 ? width() : PruvodceMiry::sirkaKroku)};
}

void PruvodceSazba::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const PruvodceBarvy b = PruvodceBarvy::pro(*this);
    if (jedenRadek_) {
        p.setFont(pismo_);
        p.setPen(b.*barva_);
        const QString t = QFontMetrics(pismo_).elidedText(text(), Qt::ElideRight, width());
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, t);
        return;
    }
    QTextLayout sazba(text(), pismo_);
    QList<QTextLayout::FormatRange> formaty;
    int zacatek = 0;
    for (const PruvodceBeh& beh : behy_) {
        QTextLayout::FormatRange f;
        // Ranges count characters of the joined text: runs of 5 and 3 characters start at 0 and 5.
        // They carry only a colour, so lines break just as in heightForWidth(), which sets no
        // formats.
        f.start = zacatek;
        f.length = int(beh.text.size());
        f.format.setForeground(b.*(beh.barva.value_or(barva_)));
        formaty.append(f);
        zacatek += f.length;
    }
    sazba.setFormats(formaty);
    rozvrhni(sazba, width(), radkovani_);
    sazba.draw(&p, QPointF(0, 0));
}

void PruvodceSazba::changeEvent(QEvent* udalost) {
    if (udalost->type() == QEvent::PaletteChange) {
        update();
    }
    QWidget::changeEvent(udalost);
}

void PruvodceSazba::zmena() {
    updateGeometry();
    update();
}

}  // namespace kvelo
