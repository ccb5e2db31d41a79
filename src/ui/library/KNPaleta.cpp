/*
 * Paints the palette of project colours as round swatches and lets the user pick one by mouse or
 * keyboard. The layout starts in vRadku, which tells how many swatches fit a width; vzorek turns
 * that into a rectangle for an index, and painting, hit testing and the focus frame all take their
 * place from it, so they agree after wrapping. Clicks and keys both end in nastavVybranou, which
 * stores the value, repaints and signals the change. The choice is kept as text, and zvoleny looks
 * up its index for the keys and the focus frame.
 */
#include "ui/library/KNPaleta.h"

#include "app/knihovna/KnihovnaModel.h"
#include "ui/library/KNVzhled.h"

#include <QColor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace kvelo {

namespace {

// The names of the project palette's colours, in its order.
const QHash<QString, QString>& nazvyBarev() {
    static const QHash<QString, QString> nazvy = [] {
        const QStringList jmena = {
            QStringLiteral("Červená"), QStringLiteral("Oranžová"),    QStringLiteral("Žlutá"),
            QStringLiteral("Zelená"),  QStringLiteral("Tyrkysová"),   QStringLiteral("Modrá"),
            QStringLiteral("Fialová"), QStringLiteral("Levandulová"), QStringLiteral("Růžová"),
            QStringLiteral("Siena"),   QStringLiteral("Smaragdová"),  QStringLiteral("Cihlová"),
        };
        const QStringList& paleta = KnihovnaModel::paletaProjektu();
        QHash<QString, QString> podleBarvy;
        // Names and colours are paired by position, so a colour put into the middle of the palette
        // shifts the names after it. The shorter list ends the pairing; a colour left without a
        // name here gets one from its hue in nazev.
        for (qsizetype i = 0; i < std::min(paleta.size(), jmena.size()); ++i) {
            // The keys are in upper case because nazev looks them up that way.
            podleBarvy.insert(paleta[i].toUpper(), jmena[i]);
        }
        return podleBarvy;
    }();
    return nazvy;
}

constexpr int velikostVzorku = KNMiry::vzorek;
constexpr int rozestupVzorku = KNMiry::rozestupVzorku;

}  // namespace

KNPaleta::KNPaleta(QWidget* rodic) : QWidget(rodic) {
    QSizePolicy pravidla(QSizePolicy::Preferred, QSizePolicy::Minimum);
    pravidla.setHeightForWidth(true);
    setSizePolicy(pravidla);
    setAccessibleName(QStringLiteral("Barva projektu"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

// A palette colour has its own name; another valid colour is named after its hue, and text that
// gives no colour yields the general word.
QString KNPaleta::nazev(const QString& barva) {
    if (const auto n = nazvyBarev().constFind(barva.toUpper()); n != nazvyBarev().cend()) {
        return *n;
    }
    const std::optional<QColor> b = KnihovnaModel::barva(barva);
    if (!b) {
        return QStringLiteral("Barva");
    }
    const QColor c = *b;
    // Tested before the hue, which says little about a colour this close to grey.
    if (c.hsvSaturationF() < 0.15F) {
        return QStringLiteral("Šedá");
    }
    // Qt reports the hue as a fraction of the circle, and as -1 for a colour without one, hence
    // the lower bound.
    const double odstin = std::max(0.0F, c.hsvHueF()) * 360.0;
    // Upper bounds in degrees, exclusive and ascending, as the first match wins: 30 is past 15 but
    // below 45, so it is orange. A hue from 330 up passes them all and comes back to red.
    const std::pair<double, const char*> hranice[] = {
        {15, "Červená"},    {45, "Oranžová"}, {70, "Žlutá"},    {160, "Zelená"},
        {200, "Tyrkysová"}, {250, "Modrá"},   {285, "Fialová"}, {330, "Růžová"},
    };
    for (const auto& [mez, jmeno] : hranice) {
        if (odstin < mez) {
            return QString::fromUtf8(jmeno);
        }
    }
    return QStringLiteral("Červená");
}

void KNPaleta::nastavVybranou(const QString& barva) {
    // Setting the same value again does nothing, so a listener that writes the value back does not
    // start a loop.
    if (vybrana_ != barva) {
        vybrana_ = barva;
        setAccessibleDescription(barva.isEmpty() ? QString() : nazev(barva));
        update();
        emit vybranaChanged();
    }
}

QSize KNPaleta::sizeHint() const {
    const auto n = static_cast<int>(KnihovnaModel::paletaProjektu().size());
    return {n * velikostVzorku + (n - 1) * rozestupVzorku, velikostVzorku};
}

// Four swatches to a row at the least; a narrower column wraps the rest.
QSize KNPaleta::minimumSizeHint() const {
    constexpr int nejmene = 4;
    return {nejmene * velikostVzorku + (nejmene - 1) * rozestupVzorku, velikostVzorku};
}

int KNPaleta::heightForWidth(int sirka) const {
    const auto n = static_cast<int>(KnihovnaModel::paletaProjektu().size());
    // Division rounded up: 12 swatches at 5 to a row give (12 + 5 - 1) / 5 = 3 rows.
    const int radku = (n + vRadku(sirka) - 1) / vRadku(sirka);
    return radku * velikostVzorku + (radku - 1) * rozestupVzorku;
}

int KNPaleta::vRadku(int sirka) {
    // The last swatch of a row needs no gap after it, so one gap is added to the width before
    // dividing. At least 1 is returned, which keeps the divisions by this number valid at any
    // width.
    return std::max(1, (sirka + rozestupVzorku) / (velikostVzorku + rozestupVzorku));
}

QRect KNPaleta::vzorek(int i) const {
    const int krok = velikostVzorku + rozestupVzorku;
    const int radek = vRadku(width());
    // With 5 to a row, swatch 7 lies in column 7 % 5 = 2 of row 7 / 5 = 1, both counted from zero.
    return {i % radek * krok, i / radek * krok, velikostVzorku, velikostVzorku};
}

void KNPaleta::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QStringList& barvy = KnihovnaModel::paletaProjektu();
    for (int i = 0; i < barvy.size(); ++i) {
        const QRectF v(vzorek(i));
        p.setPen(Qt::NoPen);
        p.setBrush(knBarvaZHex(barvy[i]));
        p.drawEllipse(v.adjusted(2.5, 2.5, -2.5, -2.5));
        if (vybrana_.toLower() == barvy[i].toLower()) {
            QColor okraj = palette().color(QPalette::WindowText);
            okraj.setAlphaF(0.55F);
            p.setPen(QPen(okraj, 1.5));
            p.setBrush(Qt::NoBrush);
            // The inset is half the pen's width, so the ring stays inside the swatch; it covers
            // the outer 1.5 px and leaves 1 px free before the disc.
            p.drawEllipse(v.adjusted(0.75, 0.75, -0.75, -0.75));
        }
    }
    if (hasFocus() && !barvy.isEmpty()) {
        QStyleOptionFocusRect o;
        o.initFrom(this);
        // While no palette colour is chosen, the frame goes to the first swatch, the one Space
        // would pick.
        o.rect = vzorek(std::max(0, zvoleny()));
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
    }
}

int KNPaleta::zvoleny() const {
    const QStringList& barvy = KnihovnaModel::paletaProjektu();
    for (int i = 0; i < barvy.size(); ++i) {
        if (vybrana_.compare(barvy[i], Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

void KNPaleta::keyPressEvent(QKeyEvent* udalost) {
    const QStringList& barvy = KnihovnaModel::paletaProjektu();
    const int posledni = int(barvy.size()) - 1;
    const int i = zvoleny();
    int cil = -1;
    switch (udalost->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            cil = i < 0 ? 0 : std::max(0, i - 1);
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            cil = i < 0 ? 0 : std::min(posledni, i + 1);
            break;
        case Qt::Key_Home:
            cil = 0;
            break;
        case Qt::Key_End:
            cil = posledni;
            break;
        case Qt::Key_Space:
            cil = std::max(0, i);
            break;
        default:
            QWidget::keyPressEvent(udalost);
            return;
    }
    // An empty palette makes posledni -1, so no target passes this test and the list is not read.
    if (cil >= 0 && cil <= posledni) {
        nastavVybranou(barvy[cil]);
    }
}

void KNPaleta::mousePressEvent(QMouseEvent* udalost) {
    const QStringList& barvy = KnihovnaModel::paletaProjektu();
    for (int i = 0; i < barvy.size(); ++i) {
        // The whole square of the swatch takes the click, its corners included; a click into a gap
        // changes nothing.
        if (vzorek(i).contains(udalost->position().toPoint())) {
            nastavVybranou(barvy[i]);
            return;
        }
    }
}

}  // namespace kvelo
