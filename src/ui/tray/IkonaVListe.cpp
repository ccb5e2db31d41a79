/*
 * Turns the recording state into what the tray shows: a picture, a short title and a tooltip
 * sentence. `stavZ` condenses the published state into an icon state, `vzhled` makes the picture
 * and title from it, and `popisek` chooses the sentence with the details `okolnosti` has copied
 * out. Pictures go through `obrazek`, which asks `nakresli` only for a combination it does not
 * hold. That cache is the one thing kept between calls; titles and sentences are built anew each
 * time.
 */
#include "ui/tray/IkonaVListe.h"

#include "app/ZverejnenyStav.h"
#include "brand/Glyf.h"
#include "core/Format.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace kvelo::IkonaVListe {

namespace {

using Druh = Rizeni::StavIkony::Druh;

// The desktop's signal colours: the offer's dot, the recording's dot and the
// two triangles.
const QColor oranzova = LiBarvy::Lista::oranzova.stala();
const QColor cervena = LiBarvy::Lista::cervena.stala();
const QColor zluta = LiBarvy::Lista::zluta.stala();

namespace Miry = LiMiryListy;
namespace Pismo = LiPismo::Lista;

// The picture on a halo of the colour opposite to the text's, one pixel
// wide at 1× and wider on denser screens: the application's text colour
// need not be the panel's, and the halo keeps the glyph visible on dark
// panels and light ones.
QImage sObrysem(const QImage& obraz, const QColor& barvaTextu, double meritko) {
    const QImage zdroj = obraz.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // At least one pixel, so that a scale below 0.5 still gets a halo.
    const int r = std::max(1, static_cast<int>(std::lround(meritko)));
    QImage obrys(zdroj.size(), QImage::Format_ARGB32_Premultiplied);
    const QColor barva = (barvaTextu.lightness() < 128 ? LiBarvy::bila : LiBarvy::cerna).stala();
    for (int y = 0; y < zdroj.height(); ++y) {
        auto* radek = reinterpret_cast<QRgb*>(obrys.scanLine(y));
        for (int x = 0; x < zdroj.width(); ++x) {
            int alfa = 0;
            for (int dy = -r; dy <= r; ++dy) {
                for (int dx = -r; dx <= r; ++dx) {
                    const int sx = x + dx;
                    const int sy = y + dy;
                    // A disc slightly larger than the radius, for a rounder halo. With r = 1 the
                    // limit is 2 and the corners (1, 1) count, so all nine pixels do; with r = 2
                    // the limit is 6, which takes (2, 1) at 5 but not (2, 2) at 8.
                    if (dx * dx + dy * dy <= r * r + r && sx >= 0 && sy >= 0 &&
                        sx < zdroj.width() && sy < zdroj.height()) {
                        // The strongest neighbour sets the halo's opacity, so the soft edges of
                        // the glyph give soft edges to the halo.
                        alfa = std::max(alfa, qAlpha(zdroj.pixel(sx, sy)));
                    }
                }
            }
            radek[x] = qPremultiply(qRgba(barva.red(), barva.green(), barva.blue(), alfa));
        }
    }
    // The ratio must match before painting starts: at a ratio of 2, the source would otherwise be
    // drawn at half its size over the halo.
    obrys.setDevicePixelRatio(zdroj.devicePixelRatio());
    QPainter p(&obrys);
    p.drawImage(QPointF(0, 0), zdroj);
    p.end();
    return obrys;
}

QImage glyf(const KveloZnacka::StavListy& stav, std::optional<QColor> tecka, double meritko,
            const QColor& barvaTextu) {
    return sObrysem(KveloZnacka::obrazekDoListy(stav, tecka, meritko, barvaTextu), barvaTextu,
                    meritko);
}

// The whole per-cent figure of a progress, truncated towards zero; a value
// that is no number or does not fit reads as 0.
long long procenta(double postup) {
    const double p = std::trunc(postup * 100);
    // Checked before the cast, since converting a double that the integer type cannot hold is
    // undefined. Truncation never shows more than was reached: 0.756 gives 75.
    if (!std::isfinite(p) || p < double(std::numeric_limits<int>::min()) ||
        p > double(std::numeric_limits<int>::max())) {
        return 0;
    }
    return static_cast<long long>(p);
}

}  // namespace

Titulek titulek(const QString& text, LiStylPisma styl) {
    return {text, LiPismo::na(QGuiApplication::font(), styl)};
}

std::optional<QImage> trojuhelnik(double velikost, bool cerveny, double meritko) {
    // Size in device pixels, rounded up so that nothing is cut: 11 at a scale of 1.5 is 16.5, so
    // 17. With the ratio set on the image, the drawing below stays in units of `velikost`.
    const int strana = static_cast<int>(std::ceil(velikost * meritko));
    if (strana <= 0) {
        return std::nullopt;
    }
    QImage obraz(strana, strana, QImage::Format_ARGB32_Premultiplied);
    obraz.setDevicePixelRatio(meritko);
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = velikost;
    QPainterPath telo;
    telo.moveTo(s / 2, s * 0.06);
    telo.lineTo(s * 0.97, s * 0.92);
    telo.lineTo(s * 0.03, s * 0.92);
    telo.closeSubpath();
    // The outline has the fill's colour; its round joins are what rounds the triangle's corners.
    p.setPen(QPen(cerveny ? cervena : zluta, s * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(cerveny ? cervena : zluta);
    p.drawPath(telo);
    const QColor znak = (cerveny ? LiBarvy::bila : LiBarvy::cerna).stala();
    p.setPen(QPen(znak, s * 0.12, Qt::SolidLine, Qt::RoundCap));
    // The exclamation mark, in parts of the size: at 20 the stroke runs from 7.2 to 12 and the dot
    // below is centred at 15.2.
    p.drawLine(QPointF(s / 2, s * 0.36), QPointF(s / 2, s * 0.60));
    p.setPen(Qt::NoPen);
    p.setBrush(znak);
    p.drawEllipse(QPointF(s / 2, s * 0.76), s * 0.065, s * 0.065);
    return obraz;
}

QImage vedleSebe(const QImage& prvni, const QImage& druhy, double mezera) {
    // The result takes the first picture's scale, and the layout is in device-independent units. A
    // 44×44 picture at a ratio of 2 counts as 22×22; with a gap of 3 and an 11×11 triangle the
    // whole is 36×22, or 72×44 pixels, and the triangle starts 5.5 from the top.
    const double meritko = prvni.devicePixelRatio();
    const QSizeF a = prvni.deviceIndependentSize();
    const QSizeF b = druhy.deviceIndependentSize();
    const double sirka = a.width() + mezera + b.width();
    const double vyska = std::max(a.height(), b.height());
    QImage obraz(static_cast<int>(std::ceil(sirka * meritko)),
                 static_cast<int>(std::ceil(vyska * meritko)), QImage::Format_ARGB32_Premultiplied);
    obraz.setDevicePixelRatio(meritko);
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    p.drawImage(QPointF(0, (vyska - a.height()) / 2), prvni);
    p.drawImage(QPointF(a.width() + mezera, (vyska - b.height()) / 2), druhy);
    return obraz;
}

namespace {

std::optional<QImage> nakresli(const Rizeni::StavIkony& stav, double meritko,
                               const QColor& barvaTextu) {
    using KveloZnacka::StavListy;
    switch (stav.druh) {
        case Druh::necinna:
            return glyf(StavListy::necinna(), std::nullopt, meritko, barvaTextu);
        case Druh::nabidka:
            return glyf(StavListy::nabidka(), oranzova, meritko, barvaTextu);
        case Druh::nahravani: {
            QImage obraz = glyf(StavListy::nahravani(), cervena, meritko, barvaTextu);
            if (stav.problem) {
                // Without a triangle the recording's glyph is still shown alone.
                if (const auto t = trojuhelnik(Miry::trojuhelnikVNahravani, false, meritko)) {
                    obraz = vedleSebe(obraz, *t, Miry::mezeraTrojuhelniku);
                }
            }
            return obraz;
        }
        case Druh::zpracovani:
            return glyf(StavListy::zpracovani(stav.postup.value_or(0)), std::nullopt, meritko,
                        barvaTextu);
        case Druh::upozorneni:
        case Druh::nepripraveno:
            return trojuhelnik(Miry::trojuhelnik, stav.druh == Druh::nepripraveno, meritko);
    }
    return std::nullopt;
}

// The pictures drawn last, for each state, scale and text colour: the item
// asks for the picture in every size at every refresh while recording, five
// times a second, and the halo is drawn pixel by pixel. A few dozen cover
// every height of the states in use; a processing's progress draws a new
// ring at each step and pushes the oldest out. The main thread's, as the
// tray item.
std::optional<QImage> obrazek(const Rizeni::StavIkony& stav, double meritko,
                              const QColor& barvaTextu) {
    struct Nakresleny {
        Druh druh;
        bool problem;
        std::optional<double> postup;
        double meritko;
        QRgb barva;
        std::optional<QImage> obrazek;
    };
    constexpr size_t nejvys = 32;
    static std::deque<Nakresleny> nakreslene;
    const QRgb barva = barvaTextu.rgba();
    const auto nalez = std::find_if(nakreslene.begin(), nakreslene.end(), [&](const auto& n) {
        // The key has to name everything `nakresli` draws from; a new input left out here would
        // bring back a stale picture. The scales are compared exactly, which works as long as
        // callers compute them the same way each time.
        return n.druh == stav.druh && n.problem == stav.problem && n.postup == stav.postup &&
               n.meritko == meritko && n.barva == barva;
    });
    if (nalez != nakreslene.end()) {
        return nalez->obrazek;
    }
    std::optional<QImage> novy = nakresli(stav, meritko, barvaTextu);
    if (novy) {
        // The halo and the triangle beside the glyph are new pictures: the
        // description goes on what the item shows.
        novy = KveloZnacka::sPopisemGlyfu(*novy);
    }
    // A missing picture is stored too. A hit does not move its entry to the front, so after 32
    // newer pictures even one in constant use drops out and is drawn again.
    nakreslene.push_front({stav.druh, stav.problem, stav.postup, meritko, barva, novy});
    if (nakreslene.size() > nejvys) {
        nakreslene.pop_back();
    }
    return novy;
}

}  // namespace

Vzhled vzhled(const Rizeni::StavIkony& stav, double delka, std::optional<int> odpocet,
              double meritko, const QColor& barvaTextu) {
    // Only the picture is cached. The length and the countdown go into the title alone, so a
    // passing second costs no drawing.
    Vzhled v{obrazek(stav, meritko, barvaTextu), {}, true};
    switch (stav.druh) {
        case Druh::necinna:
            break;
        case Druh::nabidka:
            v.titulek = odpocet
                            ? titulek(QLatin1Char(' ') + QString::number(*odpocet), Pismo::aktivni)
                            : Titulek{};
            v.sablona = false;
            break;
        case Druh::nahravani:
            v.titulek = titulek(QLatin1Char(' ') + Format::stopky(delka), Pismo::aktivni);
            v.sablona = false;
            break;
        case Druh::zpracovani:
            // A progress of 0.5 reads " 50 %", with a no-break space before the sign. An unknown
            // one shows the ellipsis here, while `nakresli` draws its ring at 0.
            v.titulek =
                titulek(stav.postup ? QLatin1Char(' ') + QString::number(procenta(*stav.postup)) +
                                          QStringLiteral("\u00A0%")
                                    : QStringLiteral(" …"),
                        Pismo::postup);
            break;
        case Druh::upozorneni:
        case Druh::nepripraveno:
            v.sablona = false;
            break;
    }
    return v;
}

QString sTitulkem(const QString& popisek, const Titulek& titulek) {
    // Titles start with a space that parts them from the picture; it has to go before the
    // brackets: " 5" after "Začal hovor" gives "Začal hovor (5)".
    const QString text = titulek.text.trimmed();
    return text.isEmpty() ? popisek : popisek + QStringLiteral(" (") + text + QLatin1Char(')');
}

Okolnosti okolnosti(const ZverejnenyStav& stav) {
    Okolnosti o;
    o.upozorneni = stav.upozorneni();
    o.chybiPovoleni = stav.chybiPovoleni();
    o.problemModelu = stav.problemModelu();
    o.nepripraveno = stav.nepripraveno();
    o.nabidka = stav.nabidka().has_value();
    if (stav.nabidka()) {
        o.popisNabidky = stav.nabidka()->popis;
    }
    o.dotaz = stav.dotaz();
    return o;
}

QString popisek(const Rizeni::StavIkony& stav, const Okolnosti& o) {
    const std::optional<QString> vetaPripravenosti =
        o.nepripraveno ? std::optional<QString>(o.nepripraveno->veta) : std::nullopt;
    // Returns the first text that is present, so the order of each list below is the order of
    // importance. Present but empty counts as present. The list holds pointers, which is why
    // `vetaPripravenosti` is a local that outlives the calls.
    auto prvni =
        [](std::initializer_list<const std::optional<QString>*> pole) -> std::optional<QString> {
        for (const std::optional<QString>* p : pole) {
            if (*p) {
                return **p;
            }
        }
        return std::nullopt;
    };
    switch (stav.druh) {
        case Druh::nahravani:
            if (stav.problem) {
                return QStringLiteral("Nahrávám, ale: ") +
                       prvni({&o.upozorneni, &o.chybiPovoleni, &vetaPripravenosti})
                           .value_or(QString());
            }
            return o.dotaz ? QStringLiteral("Nahrávám. ") + o.dotaz->titulek
                           : QStringLiteral("Nahrávám hovor");
        case Druh::zpracovani:
            return QStringLiteral("Zpracovávám přepis");
        case Druh::necinna:
            return stav.cekaNaModel
                       ? QStringLiteral(
                             "Nahrávky čekají na model pro přepis, přepíšu je, až se stáhne")
                       : QStringLiteral("Kvelo");
        case Druh::nabidka:
            return o.nabidka && o.popisNabidky ? *o.popisNabidky : QStringLiteral("Začal hovor");
        case Druh::upozorneni:
            // A warning can stand for several causes, so the model's problem is asked here too,
            // after the notice and the missing permission. The fixed sentence is left for when
            // none of them has a text.
            return prvni({&o.upozorneni, &o.chybiPovoleni, &o.problemModelu, &vetaPripravenosti})
                .value_or(
                    QStringLiteral("Přepis se nepovedl. Podrobnosti jsou v\u00A0nabídce Kvela."));
        case Druh::nepripraveno:
            return prvni({&o.chybiPovoleni, &vetaPripravenosti})
                .value_or(QStringLiteral("Kvelo není připravené nahrávat."));
    }
    return QStringLiteral("Kvelo");
}

Rizeni::StavIkony stavZ(const ZverejnenyStav& stav) {
    // One readiness problem feeds one of two flags: a serious one counts together with a missing
    // permission, a lesser one goes in as the last argument. A missing permission beside a lesser
    // problem sets both, and `Rizeni::stavIkony` decides which state results.
    const auto& problem = stav.nepripraveno();
    return Rizeni::stavIkony(stav.nahrava(), stav.nabidka().has_value(),
                             stav.upozorneni().has_value(), stav.zpracovavane(),
                             stav.problemModelu().has_value(),
                             stav.chybiPovoleni().has_value() || (problem && problem->vazny),
                             problem && !problem->vazny);
}

}  // namespace kvelo::IkonaVListe
