#include "ui/Symboly.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kvelo {

namespace {

// The warning triangle in the warning colour, with its exclamation mark.
QIcon trojuhelnik() {
    QPixmap obraz(64, 64);
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath cesta;
    cesta.moveTo(32, 4);
    cesta.lineTo(62, 58);
    cesta.lineTo(2, 58);
    cesta.closeSubpath();
    p.fillPath(cesta, QColor(0xFF, 0xCC, 0x00));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(29, 20, 6, 22), 3, 3);
    p.drawEllipse(QRectF(29, 46, 6, 6));
    return QIcon(obraz);
}

// A stand-in drawn in grey lines on a 64 × 64 canvas.
template <class Kresba>
QIcon kresba(Kresba kresli) {
    QPixmap obraz(64, 64);
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x6E, 0x6E, 0x73), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    kresli(p);
    return QIcon(obraz);
}

QIcon kos() {
    return kresba([](QPainter& p) {
        p.drawLine(10, 14, 54, 14);
        p.drawLine(26, 8, 38, 8);
        p.drawRoundedRect(QRectF(16, 14, 32, 42), 4, 4);
    });
}
QIcon prihradka() {
    return kresba([](QPainter& p) {
        p.drawRoundedRect(QRectF(8, 14, 48, 38), 5, 5);
        p.drawLine(8, 36, 22, 36);
        p.drawLine(42, 36, 56, 36);
        p.drawLine(22, 36, 26, 42);
        p.drawLine(26, 42, 38, 42);
        p.drawLine(38, 42, 42, 36);
    });
}
QIcon kalendar() {
    return kresba([](QPainter& p) {
        p.drawRoundedRect(QRectF(8, 12, 48, 44), 5, 5);
        p.drawLine(8, 24, 56, 24);
        p.drawLine(20, 6, 20, 16);
        p.drawLine(44, 6, 44, 16);
    });
}
QIcon vlna() {
    return kresba([](QPainter& p) {
        const int vysky[] = {10, 24, 40, 18, 30, 12};
        for (int i = 0; i < 6; ++i) {
            const int x = 9 + i * 9;
            p.drawLine(x, 32 - vysky[i] / 2, x, 32 + vysky[i] / 2);
        }
    });
}
QIcon plus() {
    return kresba([](QPainter& p) {
        p.drawLine(32, 12, 32, 52);
        p.drawLine(12, 32, 52, 32);
    });
}
QIcon zamek() {
    return kresba([](QPainter& p) {
        p.drawArc(QRectF(20, 8, 24, 28), 0, 180 * 16);
        p.setBrush(QColor(0x6E, 0x6E, 0x73));
        p.drawRoundedRect(QRectF(14, 28, 36, 28), 4, 4);
    });
}
QIcon fajfka() {
    return kresba([](QPainter& p) {
        p.drawEllipse(QRectF(6, 6, 52, 52));
        p.drawLine(20, 33, 29, 42);
        p.drawLine(29, 42, 45, 23);
    });
}
QIcon nahravani() {
    return kresba([](QPainter& p) {
        p.drawEllipse(QRectF(6, 6, 52, 52));
        p.setBrush(QColor(0xE0, 0x3B, 0x3B));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(20, 20, 24, 24));
    });
}
QIcon stop() {
    return kresba([](QPainter& p) {
        p.setBrush(QColor(0xE0, 0x3B, 0x3B));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(6, 6, 52, 52));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(22, 22, 20, 20));
    });
}
QIcon hodiny() {
    return kresba([](QPainter& p) {
        p.drawEllipse(QRectF(6, 6, 52, 52));
        p.drawLine(32, 16, 32, 32);
        p.drawLine(32, 32, 44, 38);
    });
}
QIcon stoh() {
    return kresba([](QPainter& p) {
        p.drawRoundedRect(QRectF(8, 22, 40, 34), 4, 4);
        p.drawLine(16, 14, 52, 14);
        p.drawLine(52, 14, 52, 46);
    });
}
QIcon radky() {
    return kresba([](QPainter& p) {
        p.drawLine(10, 16, 54, 16);
        p.drawLine(10, 28, 46, 28);
        p.drawLine(10, 40, 54, 40);
        p.drawLine(10, 52, 38, 52);
    });
}
QIcon razeni() {
    return kresba([](QPainter& p) {
        p.drawLine(22, 10, 22, 54);
        p.drawLine(12, 20, 22, 10);
        p.drawLine(32, 20, 22, 10);
        p.drawLine(42, 10, 42, 54);
        p.drawLine(32, 44, 42, 54);
        p.drawLine(52, 44, 42, 54);
    });
}

}  // namespace

QIcon symbol(const QString& nazev) {
    struct Symbol {
        QString tema;
        QIcon (*nahrada)();
    };
    static const QHash<QString, Symbol> tabulka{
        {QStringLiteral("exclamationmark.triangle.fill"),
         {QStringLiteral("dialog-warning"), &trojuhelnik}},
        {QStringLiteral("exclamationmark.triangle"),
         {QStringLiteral("dialog-warning"), &trojuhelnik}},
        {QStringLiteral("trash"), {QStringLiteral("user-trash"), &kos}},
        {QStringLiteral("tray.full"), {QStringLiteral("mail-inbox"), &prihradka}},
        {QStringLiteral("tray"), {QStringLiteral("inbox"), &prihradka}},
        {QStringLiteral("calendar"), {QStringLiteral("x-office-calendar"), &kalendar}},
        {QStringLiteral("waveform"), {QStringLiteral("audio-x-generic"), &vlna}},
        {QStringLiteral("plus"), {QStringLiteral("list-add"), &plus}},
        {QStringLiteral("lock.fill"), {QStringLiteral("changes-prevent"), &zamek}},
        {QStringLiteral("checkmark.circle"), {QStringLiteral("emblem-ok"), &fajfka}},
        {QStringLiteral("record.circle"), {QStringLiteral("media-record"), &nahravani}},
        {QStringLiteral("stop.circle.fill"), {QStringLiteral("media-playback-stop"), &stop}},
        {QStringLiteral("clock"), {QStringLiteral("appointment-soon"), &hodiny}},
        {QStringLiteral("square.stack"), {QStringLiteral("edit-copy"), &stoh}},
        {QStringLiteral("text.alignleft"), {QStringLiteral("format-justify-left"), &radky}},
        {QStringLiteral("arrow.up.arrow.down"), {QStringLiteral("view-sort"), &razeni}},
    };
    const auto s = tabulka.constFind(nazev);
    if (s == tabulka.cend()) {
        return {};
    }
    return QIcon::fromTheme(s->tema, s->nahrada());
}

}  // namespace kvelo
