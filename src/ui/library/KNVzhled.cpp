/*
 * Gives speakers their colours and draws the small coloured dots. A KNHlas holds unresolved colour
 * pairs: mapa() hands them out by name, and barvaPro() or textPro() then picks the value for the
 * palette given at each call. The dots are drawn once per key and kept for the process.
 */
#include "ui/library/KNVzhled.h"

#include "app/knihovna/KnihovnaModel.h"

#include <QPainter>

namespace kvelo {

namespace {

QColor sekundarni(const QPalette& paleta) {
    return paleta.color(QPalette::Disabled, QPalette::WindowText);
}

}  // namespace

QColor KNHlas::barvaPro(const QPalette& paleta) const {
    return barva ? barva->pro(paleta) : sekundarni(paleta);
}

QColor KNHlas::textPro(const QPalette& paleta) const {
    return text ? text->pro(paleta) : sekundarni(paleta);
}

const KNHlas KNHlas::ja{LiBarvy::ja, LiBarvy::ja};
const KNHlas KNHlas::ostatni{LiBarvy::ostatni, KNBarva::hlasOstatniText};
const KNHlas KNHlas::okr{KNBarva::okr, KNBarva::okrText};
const KNHlas KNHlas::svestka{KNBarva::svestka, KNBarva::svestka};
const KNHlas KNHlas::modra{KNBarva::modra, KNBarva::modra};
const KNHlas KNHlas::neutralni{std::nullopt, std::nullopt};

// Names from the transcript's own list come before those found only in paragraphs, and empty names
// are skipped. For A, Já, Ostatní, B, C, D the result is A okr, Já ja, Ostatní ostatni, B svestka,
// C modra and D neutralni.
QHash<QString, KNHlas> KNHlas::mapa(const Prepis& prepis, const QList<Odstavec>& odstavce) {
    QStringList jmena;
    const auto pridej = [&jmena](const QString& jmeno) {
        if (!jmeno.isEmpty() && !jmena.contains(jmeno)) {
            jmena.append(jmeno);
        }
    };
    for (const QString& m : prepis.mluvci) {
        pridej(m);
    }
    for (const Odstavec& o : odstavce) {
        pridej(o.mluvci);
    }
    QList<KNHlas> paleta = {ostatni, okr, svestka, modra};
    QHash<QString, KNHlas> vysledek;
    const QString ostatniJmeno = QStringLiteral("Ostatní");
    if (jmena.contains(ostatniJmeno)) {
        vysledek.insert(ostatniJmeno, ostatni);
        // The pair ostatni stands first in the list, so this keeps it from going to a second
        // speaker. When nobody is called "Ostatní", it goes to the first other name.
        paleta.removeFirst();
    }
    for (const QString& jmeno : jmena) {
        if (vysledek.contains(jmeno)) {
            continue;
        }
        if (jmeno == QStringLiteral("Já")) {
            vysledek.insert(jmeno, ja);
        } else if (!paleta.isEmpty()) {
            vysledek.insert(jmeno, paleta.takeFirst());
        } else {
            vysledek.insert(jmeno, neutralni);
        }
    }
    return vysledek;
}

QColor knBarvaZHex(const QString& hex) {
    return KnihovnaModel::barvaNeboSeda(hex);
}

QImage knTecka(const QColor& barva, const QString& klic) {
    // Main thread only, like every painter of the window.
    static QHash<QString, QImage> cache;
    if (const auto it = cache.constFind(klic); it != cache.cend()) {
        return *it;
    }
    QImage obraz(12, 12, QImage::Format_ARGB32_Premultiplied);
    obraz.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is copied into the cache.
        QPainter malir(&obraz);
        malir.setRenderHint(QPainter::Antialiasing);
        malir.setPen(Qt::NoPen);
        malir.setBrush(barva);
        malir.drawEllipse(QRectF(2, 2, 8, 8));
    }
    cache.insert(klic, obraz);
    return obraz;
}

}  // namespace kvelo
