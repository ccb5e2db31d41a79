/*
 * Turns entries of the application index into names and icons for the views. A single lookup
 * builds its icon at once, while the full list gives each row an icon that calls the same loader
 * only when it is needed. Change notices and the readiness check pass straight to the index.
 */
#include "ui/LiIkonyAplikaci.h"

#include "core/PravidlaVlaken.h"
#include "platform/plocha/RejstrikAplikaci.h"
#include "ui/OdlozenaIkona.h"
#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/Symboly.h"

#include <QPixmap>

#include <algorithm>

namespace kvelo::LiIkonyAplikaci {

namespace {

QIcon ikonaZaznamu(const ZaznamAplikace& z) {
    // A picture carried by the record wins over the theme name; with neither, the null icon lets
    // the list's rows fall back to their replacement.
    if (!z.obrazek.isNull()) {
        return QIcon(QPixmap::fromImage(z.obrazek));
    }
    return z.ikona.isEmpty() ? QIcon() : QIcon::fromTheme(z.ikona);
}

Aplikace zeZaznamu(const ZaznamAplikace& z) {
    return {z.nazev, ikonaZaznamu(z)};
}

}  // namespace

std::optional<Aplikace> aplikace(const std::optional<QString>& bundleID) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (!bundleID) {
        return std::nullopt;
    }
    const auto z = RejstrikAplikaci::najdi(*bundleID);
    return z ? std::optional(zeZaznamu(*z)) : std::nullopt;
}

void nastavDalsiJmena(std::function<QStringList(const QString&)> jmena) {
    RejstrikAplikaci::nastavDalsiJmena(std::move(jmena));
}

QIcon ikona(const std::optional<QString>& bundleID) {
    const auto a = aplikace(bundleID);
    return a ? a->ikona : QIcon();
}

QList<Nainstalovana> nainstalovane() {
    KVELO_JEN_HLAVNI_VLAKNO();
    QList<Nainstalovana> vsechny;
    // One replacement is made up front and shared by all the rows.
    const QIcon nahrada = obecna();
    for (const RejstrikAplikaci::Polozka& p : RejstrikAplikaci::vsechny()) {
        // The loader below keeps its own copy of the record, since it runs after this loop has
        // ended.
        if (!p.zaznam.skryty) {
            // Thousands of entries: each icon is loaded when its row shows.
            const QIcon ikona =
                OdlozenaIkona::vytvor([z = p.zaznam] { return ikonaZaznamu(z); }, nahrada);
            vsechny.append({p.id, {p.zaznam.nazev, ikona}});
        }
    }
    // Compared by the locale's rules rather than by code value, so accented letters fall where a
    // reader expects them; entries with equal names come in no fixed order.
    std::sort(vsechny.begin(), vsechny.end(), [](const Nainstalovana& a, const Nainstalovana& b) {
        return QString::localeAwareCompare(a.aplikace.nazev, b.aplikace.nazev) < 0;
    });
    return vsechny;
}

void sleduj(QObject* kontext, std::function<void()> priZmene) {
    QObject::connect(&RejstrikAplikaci::zmeny(), &RejstrikAplikaci::Zmeny::zmenen, kontext,
                     std::move(priZmene));
}

bool pripraveno() {
    return RejstrikAplikaci::pripraven();
}

QIcon obecna() {
    // Drawn at the size it is shown at: a theme's generic program icon
    // often exists only small and blurs when scaled up.
    return nahradaSymbolu(QStringLiteral("app"), LiBarvy::symbol.stala());
}

}  // namespace kvelo::LiIkonyAplikaci
