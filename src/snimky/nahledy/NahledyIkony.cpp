/*
 * Draws the tray icon in each prepared state, one state per row, into a light sheet and a dark
 * one. vyrobNahledyIkony takes the text and background colours for a scheme, has arch paint the
 * rows with the picture and title that IkonaVListe::vzhled returns, and hands the finished image
 * to zapis under its PNG name.
 */
#include "Snimky.h"

#include "ui/tray/IkonaVListe.h"

#include <QDir>
#include <QPainter>

namespace kvelo {

namespace {

using StavIkony = Rizeni::StavIkony;

// Logical pixels, as are the next two; arch multiplies the sheet's size by meritkoNahledu.
constexpr int sirkaArchuIkon = 120;
constexpr int vyskaRadku = 26;
constexpr int odsazeni = 12;
// A recording 12:34 long, an offer with 12 seconds left.
constexpr double delkaNahravani = 754;
constexpr int zbyvaOdpoctu = 12;

// The rows from top to bottom in this order. The sheet's height follows the count: 8 states of 26
// make 208.
const StavIkony stavyIkony[] = {
    {},
    {StavIkony::Druh::nabidka, false, std::nullopt},
    StavIkony::nahravani(false),
    StavIkony::nahravani(true),
    StavIkony::zpracovani(0.42),
    StavIkony::zpracovani(std::nullopt),
    {StavIkony::Druh::upozorneni, false, std::nullopt},
    {StavIkony::Druh::nepripraveno, false, std::nullopt},
};

// Light and dark, with the feminine names the sheets have always carried
// and the grey a tray panel has in each.
struct Pozadi {
    Schema schema;
    // Becomes part of the file name, so changing it renames the sheet.
    QString nazev;
};
const Pozadi pozadi[] = {{Schema::svetle, QStringLiteral("svetla")},
                         {Schema::tmave, QStringLiteral("tmava")}};

QImage arch(const QColor& pozadi, const QColor& barvaTextu) {
    constexpr int vyska = vyskaRadku * int(std::size(stavyIkony));
    QImage obraz(QSize(sirkaArchuIkon, vyska) * meritkoNahledu,
                 QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so that all coordinates below stay logical; without it the
    // rows would be drawn at physical pixels and fill only part of a scaled sheet.
    obraz.setDevicePixelRatio(meritkoNahledu);
    // A new QImage holds uninitialized pixels, so the fill has to come before any drawing.
    obraz.fill(pozadi);
    QPainter p(&obraz);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (int i = 0; i < int(std::size(stavyIkony)); ++i) {
        const qreal horni = vyskaRadku * i;
        const IkonaVListe::Vzhled v = IkonaVListe::vzhled(stavyIkony[i], delkaNahravani,
                                                          zbyvaOdpoctu, meritkoNahledu, barvaTextu);
        qreal x = odsazeni;
        if (v.obrazek) {
            const QSizeF velikost = v.obrazek->deviceIndependentSize();
            // Centred in its row: a picture 18 high starts 4 below the row's top.
            p.drawImage(QPointF(x, horni + (vyskaRadku - velikost.height()) / 2), *v.obrazek);
            x += velikost.width();
        }
        if (!v.titulek.text.isEmpty()) {
            // The title follows the picture without a gap: it starts with a
            // space of its own.
            p.setFont(v.titulek.pismo.value_or(QFont()));
            p.setPen(barvaTextu);
            p.drawText(QRectF(x, horni, sirkaArchuIkon - x, vyskaRadku),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, v.titulek.text);
        }
    }
    return obraz;
}

}  // namespace

QList<Snimek> vyrobNahledyIkony(const QString& slozka) {
    QDir().mkpath(slozka);
    QList<Snimek> vysledek;
    for (const Pozadi& p : pozadi) {
        Snimek s;
        s.soubor = slozka + QStringLiteral("/lista-ikona-") + p.nazev + QStringLiteral(".png");
        const QColor barvaTextu = paletaNahledu(p.schema).color(QPalette::WindowText);
        s.obraz = arch(LiBarvy::Nahledy::lista.pro(p.schema == Schema::tmave), barvaTextu);
        // The logical size, 120 by 208, whatever the scale.
        s.velikost = s.obraz.deviceIndependentSize().toSize();
        zapis(s);
        vysledek.append(s);
    }
    return vysledek;
}

}  // namespace kvelo
