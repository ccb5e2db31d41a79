#include "Vykresleni.h"

#include "core/Log.h"
#include "ui/VzhledAplikace.h"
#include "ui/spolecne/LiStylAplikace.h"
#include "ui/spolecne/LiVzhled.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImageWriter>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kvelo {

namespace {

// How long a view may take to read what it shows.
constexpr int nejdeleNaPripravu = 5000;

// The drawn title bar of a window's render and the window's corners.
constexpr int vyskaTitulku = 38;
constexpr qreal polomerOkna = LiMiry::rohOkna;

void nechBezet(int ms, const std::function<bool()>& hotovo = {}) {
    QDeadlineTimer konec(ms);
    while (!konec.hasExpired() && !(hotovo && hotovo())) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

// The widget at its own size, with the whole height its wrapped texts take
// at its width: a window's own adjustment leaves them squeezed.
void naSvouVelikost(QWidget& w) {
    w.adjustSize();
    if (w.layout() != nullptr && w.layout()->hasHeightForWidth()) {
        w.resize(w.width(), std::max(w.height(), w.layout()->totalHeightForWidth(w.width())));
    }
}

// The widget as it paints itself, on its window colour; a window that is
// transparent where it paints nothing (a floating panel with its own card
// and shadow) on the backdrop that stands for the desktop.
QImage obraz(QWidget& w) {
    QImage vysledek(w.size() * meritkoNahledu, QImage::Format_ARGB32_Premultiplied);
    vysledek.setDevicePixelRatio(meritkoNahledu);
    vysledek.fill(w.testAttribute(Qt::WA_TranslucentBackground)
                      ? LiBarvy::Nahledy::pozadi.pro(liTmavy(w.palette()))
                      : w.palette().color(QPalette::Window));
    w.render(&vysledek, {}, {}, QWidget::DrawChildren | QWidget::DrawWindowBackground);
    return vysledek;
}

// The widget as a window on the desktop: under a title bar with its title
// and a close button, with rounded corners, transparent outside them. A
// window manager's own decoration cannot be grabbed offscreen, so it is
// drawn here.
QImage vOkne(QWidget& w, const QString& titulek) {
    const QPalette& paleta = w.palette();
    const bool tmave = paleta.color(QPalette::Window).lightness() < 128;
    const QSize velikost(w.width(), w.height() + vyskaTitulku);
    QImage vysledek(velikost * meritkoNahledu, QImage::Format_ARGB32_Premultiplied);
    vysledek.setDevicePixelRatio(meritkoNahledu);
    vysledek.fill(Qt::transparent);
    QPainter p(&vysledek);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath obrys;
    obrys.addRoundedRect(QRectF(QPointF(0, 0), velikost), polomerOkna, polomerOkna);
    p.setClipPath(obrys);
    const QRectF lista(0, 0, w.width(), vyskaTitulku);
    p.fillRect(QRectF(QPointF(0, 0), velikost), paleta.color(QPalette::Window));
    p.fillRect(lista, tmave ? paleta.color(QPalette::Window).lighter(125)
                            : paleta.color(QPalette::Window).darker(108));
    p.setPen(paleta.color(QPalette::Mid));
    p.drawLine(QPointF(0, vyskaTitulku - 0.5), QPointF(w.width(), vyskaTitulku - 0.5));
    QFont pismo = p.font();
    pismo.setPixelSize(13);
    pismo.setWeight(QFont::DemiBold);
    p.setFont(pismo);
    p.setPen(paleta.color(QPalette::WindowText));
    p.drawText(lista, Qt::AlignCenter, titulek);
    // The close button: a circle with a cross at the right end.
    const QPointF stred(w.width() - vyskaTitulku / 2.0, vyskaTitulku / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(paleta.color(QPalette::Button));
    p.drawEllipse(stred, 9, 9);
    p.setPen(QPen(paleta.color(QPalette::ButtonText), 1.5));
    constexpr qreal ramenoKrize = 3.5;
    p.drawLine(stred + QPointF(-ramenoKrize, -ramenoKrize),
               stred + QPointF(ramenoKrize, ramenoKrize));
    p.drawLine(stred + QPointF(-ramenoKrize, ramenoKrize),
               stred + QPointF(ramenoKrize, -ramenoKrize));
    p.end();
    // Painted into a picture of its own first: QWidget::render() takes the
    // painter's clip only as a rectangle, and the content's corners must
    // stay round.
    const QImage obsah = obraz(w);
    QPainter o(&vysledek);
    o.setRenderHint(QPainter::Antialiasing);
    o.setClipPath(obrys);
    o.drawImage(QPointF(0, vyskaTitulku), obsah);
    return vysledek;
}

// The widget as a card on a backdrop: a grey rounded card, its content
// clipped to it, a fine edge and a soft shadow beneath, with a margin of
// backdrop around.
QImage naKarte(QWidget& w, qreal polomer, bool tmave) {
    constexpr int okraj = 28;
    constexpr int rozmazaniStinu = 14;
    constexpr int posunStinu = 6;
    const QSize velikost = w.size() + QSize(2 * okraj, 2 * okraj);
    QImage vysledek(velikost * meritkoNahledu, QImage::Format_ARGB32_Premultiplied);
    vysledek.setDevicePixelRatio(meritkoNahledu);
    vysledek.fill(LiBarvy::Nahledy::pozadi.pro(tmave));
    const QRectF karta(okraj, okraj, w.width(), w.height());
    QPainterPath obrys;
    obrys.addRoundedRect(karta, polomer, polomer);
    QPainter p(&vysledek);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The shadow as rings of falling strength, the nearest the darkest.
    const qreal silaStinu = tmave ? 0.5 : 0.16;
    for (int i = rozmazaniStinu; i > 0; --i) {
        QPainterPath kruh;
        kruh.addRoundedRect(karta.translated(0, posunStinu).adjusted(-i, -i, i, i), polomer + i,
                            polomer + i);
        p.setBrush(LiBarvy::cerna.stala(silaStinu * 2 / (rozmazaniStinu * 3.0)));
        p.drawPath(kruh);
    }
    p.setBrush(LiBarvy::Nahledy::karta.pro(tmave));
    p.drawPath(obrys);
    // The content over the card's grey, without a background of its own.
    QImage obsah(w.size() * meritkoNahledu, QImage::Format_ARGB32_Premultiplied);
    obsah.setDevicePixelRatio(meritkoNahledu);
    obsah.fill(Qt::transparent);
    w.render(&obsah, {}, {}, QWidget::DrawChildren);
    p.save();
    p.setClipPath(obrys);
    p.drawImage(karta.topLeft(), obsah);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(LiBarvy::Nahledy::okrajKarty.pro(tmave), 0.5));
    p.drawPath(obrys);
    return vysledek;
}

Snimek vyfot(const Nahled& nahled, const QString& slozka, Schema schema,
             const std::function<void(QWidget&, Schema)>& prohlidka) {
    // The application's style, as the running application has it.
    pouzijStylAplikace();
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
        naSvouVelikost(w);
    }
    w.show();
    if (scena->pripraveno) {
        nechBezet(nejdeleNaPripravu, scena->pripraveno);
    }
    if (scena->poZobrazeni) {
        scena->poZobrazeni();
    }
    QApplication::processEvents();
    nechBezet(scena->usazeniMs);
    if (!scena->velikost.isValid()) {
        naSvouVelikost(w);
        QApplication::processEvents();
    }

    Snimek s;
    s.soubor = souborNahledu(slozka, nahled, schema);
    s.obraz = scena->titulekOkna ? vOkne(w, scena->titulekOkna())
              : scena->karta     ? naKarte(w, *scena->karta, schema == Schema::tmave)
                                 : obraz(w);
    s.velikost = s.obraz.deviceIndependentSize().toSize();
    if (prohlidka) {
        prohlidka(w, schema);
    }
    zapis(s);
    return s;
}

}  // namespace

void zapis(Snimek& snimek) {
    QImageWriter zapis(snimek.soubor, "png");
    if (!zapis.write(snimek.obraz)) {
        snimek.chyba = QStringLiteral("Náhledy: zápis ") + snimek.soubor +
                       QStringLiteral(" selhal: ") + zapis.errorString();
        log(snimek.chyba);
    }
}

QString nazevSchematu(Schema schema) {
    return schema == Schema::tmave ? QStringLiteral("tmavy") : QStringLiteral("svetly");
}

QPalette paletaNahledu(Schema schema) {
    return paletaAplikace(schema == Schema::tmave);
}

QString souborNahledu(const QString& slozka, const Nahled& nahled, Schema schema) {
    QString nazev = nahled.obrazovka;
    if (!nahled.stav.isEmpty()) {
        nazev += QLatin1Char('-') + nahled.stav;
    }
    return slozka + QLatin1Char('/') + nazev + QLatin1Char('-') + nazevSchematu(schema) +
           QStringLiteral(".png");
}

Snimek vykresli(const Nahled& nahled, const QString& slozka, Schema schema,
                const std::function<void(QWidget&, Schema)>& prohlidka) {
    QDir().mkpath(slozka);
    return vyfot(nahled, slozka, schema, prohlidka);
}

std::optional<QImage> sestavArch(const QList<QList<QImage>>& radky, int sloupcu, qreal meritko) {
    const QImage* prvni = nullptr;
    QList<QList<QImage>> radkyArchu;
    for (const QList<QImage>& radek : radky) {
        for (qsizetype i = 0; i < radek.size(); i += sloupcu) {
            radkyArchu.append(radek.mid(i, sloupcu));
        }
        if (prvni == nullptr && !radek.isEmpty()) {
            prvni = &radek.front();
        }
    }
    if (prvni == nullptr || sloupcu < 1) {
        return std::nullopt;
    }
    constexpr int mezera = 24;
    const QSizeF bunka = QSizeF(prvni->size()) * meritko;
    const QSize velikost(int(std::lround((bunka.width() + mezera) * sloupcu + mezera)),
                         int(std::lround((bunka.height() + mezera) * radkyArchu.size() + mezera)));
    QImage arch(velikost, QImage::Format_ARGB32_Premultiplied);
    if (arch.isNull()) {
        return std::nullopt;
    }
    arch.fill(LiBarvy::Nahledy::arch.stala());
    QPainter p(&arch);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (qsizetype r = 0; r < radkyArchu.size(); ++r) {
        for (qsizetype c = 0; c < radkyArchu[r].size(); ++c) {
            const QImage& obraz = radkyArchu[r][c];
            const QRectF cil(QPointF((bunka.width() + mezera) * c + mezera,
                                     (bunka.height() + mezera) * r + mezera),
                             bunka);
            p.drawImage(cil, obraz, QRectF(QPointF(0, 0), QSizeF(obraz.size())));
        }
    }
    return arch;
}

QList<Snimek> vykresli(const Nahled& nahled, const QString& slozka,
                       const std::function<void(QWidget&, Schema)>& prohlidka) {
    QList<Snimek> vysledek;
    for (const Schema schema : schemata) {
        vysledek.append(vykresli(nahled, slozka, schema, prohlidka));
    }
    return vysledek;
}

}  // namespace kvelo
