/*
 * Paints a view without putting it on the screen and saves it as a PNG, once for each colour
 * scheme. For each scheme vykresli() has vyfot() make a scene, show it, let events run until it
 * has settled, paint it into an image and write the file. It shows widgets and handles events, so
 * it needs a running QApplication and its main thread.
 */
#include "Vykresleni.h"

#include "core/Log.h"
#include "ui/VzhledAplikace.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImageWriter>

namespace kvelo {

namespace {

// How long a view may take to read what it shows.
constexpr int nejdeleNaPripravu = 5000;

// Handles events until the time is up or `hotovo` returns true, and does not tell the caller which
// it was. Zero milliseconds expire at once, so nothing is handled then; a negative time would
// never expire.
void nechBezet(int ms, const std::function<bool()>& hotovo = {}) {
    QDeadlineTimer konec(ms);
    while (!konec.hasExpired() && !(hotovo && hotovo())) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

Snimek vyfot(const Nahled& nahled, const QString& slozka, Schema schema,
             const std::function<void(QWidget&, Schema)>& prohlidka) {
    // The scene is made anew for each scheme and destroyed on return, so `w` must not be kept
    // beyond this call.
    const std::unique_ptr<Scena> scena = nahled.vyrob();
    QWidget& w = *scena->pohled;
    w.setPalette(paletaNahledu(schema));
    // Never on a real screen: the renders also run inside a desktop session.
    // A popup would grab the pointer and the keyboard while it is painted,
    // and the application would take it for the open popover; a plain
    // frameless window paints the same.
    w.setAttribute(Qt::WA_DontShowOnScreen);
    if (w.windowType() == Qt::Popup) {
        w.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    }
    if (scena->velikost.isValid()) {
        w.resize(scena->velikost);
    } else {
        w.adjustSize();
    }
    w.show();
    if (scena->pripraveno) {
        // If the view is not ready in time, it is painted as it then stands.
        nechBezet(nejdeleNaPripravu, scena->pripraveno);
    }
    if (scena->poZobrazeni) {
        scena->poZobrazeni();
    }
    QApplication::processEvents();
    nechBezet(scena->usazeniMs);
    // The contents may have changed size since the first fitting, so a view without a fixed size
    // is fitted again, and the events this causes are handled before its size is read.
    if (!scena->velikost.isValid()) {
        w.adjustSize();
        QApplication::processEvents();
    }

    Snimek s;
    s.soubor = souborNahledu(slozka, nahled, schema);
    s.velikost = w.size();
    // The image is sized in physical pixels and the ratio maps them back. At a scale of 2, a view
    // of 300 by 200 gets 600 by 400 pixels, while `velikost` stays 300 by 200.
    s.obraz = QImage(w.size() * meritkoNahledu, QImage::Format_ARGB32_Premultiplied);
    s.obraz.setDevicePixelRatio(meritkoNahledu);
    // A new QImage starts with undefined pixels.
    s.obraz.fill(w.palette().color(QPalette::Window));
    w.render(&s.obraz, {}, {}, QWidget::DrawChildren | QWidget::DrawWindowBackground);
    if (prohlidka) {
        // Runs after the painting, so what it does to the widget is not in the picture.
        prohlidka(w, schema);
    }
    QImageWriter zapis(s.soubor, "png");
    if (!zapis.write(s.obraz)) {
        s.chyba = QStringLiteral("Náhledy: zápis ") + s.soubor + QStringLiteral(" selhal: ") +
                  zapis.errorString();
        log(s.chyba);
    }
    return s;
}

}  // namespace

QString nazevSchematu(Schema schema) {
    return schema == Schema::tmave ? QStringLiteral("tmavy") : QStringLiteral("svetly");
}

QPalette paletaNahledu(Schema schema) {
    return paletaAplikace(schema == Schema::tmave);
}

// An empty state leaves out its hyphen too: "pruvodce-vitej" gives "pruvodce-vitej-svetly.png",
// and with the state "ticho" a "pruvodce-zvuk" gives "pruvodce-zvuk-ticho-svetly.png".
QString souborNahledu(const QString& slozka, const Nahled& nahled, Schema schema) {
    QString nazev = nahled.obrazovka;
    if (!nahled.stav.isEmpty()) {
        nazev += QLatin1Char('-') + nahled.stav;
    }
    return slozka + QLatin1Char('/') + nazev + QLatin1Char('-') + nazevSchematu(schema) +
           QStringLiteral(".png");
}

QList<Snimek> vykresli(const Nahled& nahled, const QString& slozka,
                       const std::function<void(QWidget&, Schema)>& prohlidka) {
    // A folder that cannot be made shows up as a failed write of each picture.
    QDir().mkpath(slozka);
    QList<Snimek> vysledek;
    for (const Schema schema : schemata) {
        vysledek.append(vyfot(nahled, slozka, schema, prohlidka));
    }
    return vysledek;
}

}  // namespace kvelo
