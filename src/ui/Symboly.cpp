#include "ui/Symboly.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <initializer_list>
#include <iterator>

namespace kvelo {

namespace {

// The painted stand-ins, drawn into a 64 × 64 grid scaled to the target.
using Kresba = void (*)(QPainter&, const QColor&);

const QColor vychozi(0x8E, 0x8E, 0x93);

// An open line through the points, round at its ends and joints.
void lomena(QPainter& p, const QColor& barva, qreal sirka, std::initializer_list<QPointF> body) {
    p.setPen(QPen(barva, sirka, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(std::data(body), int(body.size()));
}

void trojuhelnik(QPainter& p, const QColor& barva) {
    QPainterPath cesta;
    cesta.moveTo(32, 4);
    cesta.lineTo(62, 58);
    cesta.lineTo(2, 58);
    cesta.closeSubpath();
    // Without a colour given the sign keeps the warning's own colours.
    const bool vlastni = barva.isValid();
    p.fillPath(cesta, vlastni ? barva : QColor(0xFF, 0xCC, 0x00));
    p.setPen(Qt::NoPen);
    p.setBrush(vlastni ? QColor(Qt::white) : QColor(Qt::black));
    p.drawRoundedRect(QRectF(29, 20, 6, 22), 3, 3);
    p.drawEllipse(QRectF(29, 46, 6, 6));
}

void kruhSVykricnikem(QPainter& p, const QColor& barva) {
    p.setPen(Qt::NoPen);
    p.setBrush(barva);
    p.drawEllipse(QRectF(2, 2, 60, 60));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(28.5, 14, 7, 24), 3.5, 3.5);
    p.drawEllipse(QRectF(28, 43, 8, 8));
}

void ozubeneKolo(QPainter& p, const QColor& barva) {
    QPainterPath kolo;
    constexpr int zubu = 8;
    for (int i = 0; i < zubu * 2; ++i) {
        const double uhel = M_PI * 2 * i / (zubu * 2);
        const double r = i % 2 == 0 ? 30 : 23;
        const double sirka = M_PI / (zubu * 2) * 0.9;
        const QPointF a(32 + r * std::cos(uhel - sirka), 32 + r * std::sin(uhel - sirka));
        const QPointF b(32 + r * std::cos(uhel + sirka), 32 + r * std::sin(uhel + sirka));
        if (i == 0) {
            kolo.moveTo(a);
        } else {
            kolo.lineTo(a);
        }
        kolo.lineTo(b);
    }
    kolo.closeSubpath();
    kolo.addEllipse(QPointF(32, 32), 10, 10);
    kolo.setFillRule(Qt::OddEvenFill);
    p.fillPath(kolo, barva);
}

void knihy(QPainter& p, const QColor& barva) {
    p.setPen(Qt::NoPen);
    p.setBrush(barva);
    p.drawRoundedRect(QRectF(6, 8, 12, 50), 3, 3);
    p.drawRoundedRect(QRectF(22, 8, 12, 50), 3, 3);
    p.save();
    p.translate(44, 10);
    p.rotate(-14);
    p.drawRoundedRect(QRectF(0, 0, 12, 50), 3, 3);
    p.restore();
}

void krizek(QPainter& p, const QColor& barva) {
    lomena(p, barva, 8, {{14, 14}, {50, 50}});
    lomena(p, barva, 8, {{50, 14}, {14, 50}});
}

void ctverec(QPainter& p, const QColor& barva) {
    p.setPen(Qt::NoPen);
    p.setBrush(barva);
    p.drawRoundedRect(QRectF(8, 8, 48, 48), 8, 8);
}

void bublina(QPainter& p, const QColor& barva) {
    QPainterPath cesta;
    cesta.addRoundedRect(QRectF(5, 8, 54, 38), 14, 14);
    QPainterPath ocas;
    ocas.moveTo(12, 40);
    ocas.lineTo(8, 58);
    ocas.lineTo(28, 44);
    ocas.closeSubpath();
    cesta = cesta.united(ocas);
    p.setPen(QPen(barva, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cesta);
}

void fajfka(QPainter& p, const QColor& barva) {
    lomena(p, barva, 8, {{10, 34}, {26, 50}, {54, 14}});
}

void sipkaDolu(QPainter& p, const QColor& barva) {
    lomena(p, barva, 7, {{14, 24}, {32, 42}, {50, 24}});
}

void sipkaVpravo(QPainter& p, const QColor& barva) {
    lomena(p, barva, 7, {{24, 14}, {42, 32}, {24, 50}});
}

struct Symbol {
    QString tema;
    Kresba kresba;
};

const QHash<QString, Symbol>& tabulka() {
    static const QHash<QString, Symbol> t{
        {QStringLiteral("exclamationmark.triangle.fill"),
         {QStringLiteral("dialog-warning"), &trojuhelnik}},
        {QStringLiteral("exclamationmark.circle.fill"),
         {QStringLiteral("dialog-error"), &kruhSVykricnikem}},
        {QStringLiteral("gearshape"), {QStringLiteral("preferences-system"), &ozubeneKolo}},
        {QStringLiteral("books.vertical"), {QStringLiteral("folder"), &knihy}},
        {QStringLiteral("xmark"), {QStringLiteral("window-close"), &krizek}},
        {QStringLiteral("stop.fill"), {QStringLiteral("media-playback-stop"), &ctverec}},
        {QStringLiteral("bubble.left"), {QStringLiteral("internet-group-chat"), &bublina}},
        {QStringLiteral("checkmark"), {QStringLiteral("object-select"), &fajfka}},
        {QStringLiteral("chevron.down"), {QStringLiteral("go-down"), &sipkaDolu}},
        {QStringLiteral("chevron.right"), {QStringLiteral("go-next"), &sipkaVpravo}},
    };
    return t;
}

void nakresli(QPainter& p, Kresba kresba, const QRectF& obdelnik,
              const std::optional<QColor>& barva) {
    const QColor c = barva.value_or(kresba == &trojuhelnik ? QColor() : vychozi);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(obdelnik.topLeft());
    p.scale(obdelnik.width() / 64, obdelnik.height() / 64);
    kresba(p, c);
    p.restore();
}

}  // namespace

QIcon symbol(const QString& nazev) {
    const auto s = tabulka().constFind(nazev);
    if (s == tabulka().cend()) {
        return {};
    }
    QPixmap obraz(64, 64);
    obraz.fill(Qt::transparent);
    {
        QPainter p(&obraz);
        nakresli(p, s->kresba, QRectF(0, 0, 64, 64), std::nullopt);
    }
    return QIcon::fromTheme(s->tema, QIcon(obraz));
}

void kresliSymbol(QPainter& malir, const QString& nazev, const QRectF& obdelnik,
                  const std::optional<QColor>& barva) {
    const auto s = tabulka().constFind(nazev);
    if (s == tabulka().cend()) {
        return;
    }
    if (QIcon::hasThemeIcon(s->tema)) {
        QIcon::fromTheme(s->tema).paint(&malir, obdelnik.toAlignedRect());
        return;
    }
    nakresli(malir, s->kresba, obdelnik, barva);
}

void kresliNahradu(QPainter& malir, const QString& nazev, const QRectF& obdelnik,
                   const QColor& barva) {
    const auto s = tabulka().constFind(nazev);
    if (s != tabulka().cend()) {
        nakresli(malir, s->kresba, obdelnik, barva);
    }
}

}  // namespace kvelo
