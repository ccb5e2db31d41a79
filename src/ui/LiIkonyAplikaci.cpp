#include "ui/LiIkonyAplikaci.h"

#include "core/PravidlaVlaken.h"
#include "ui/spolecne/Symboly.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <QTextStream>

namespace kvelo::LiIkonyAplikaci {

namespace {

QHash<QString, Aplikace>& mezipamet() {
    static QHash<QString, Aplikace> m;
    return m;
}

struct Zaznam {
    QString nazev;
    QString ikona;
    QString trida;
    QString program;
};

// The keys of the [Desktop Entry] group that matter here; a damaged file
// gives what it has, and an entry without a name is no application.
std::optional<Zaznam> precti(const QString& cesta) {
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return std::nullopt;
    }
    Zaznam z;
    bool vSkupine = false;
    QTextStream cteni(&f);
    while (!cteni.atEnd()) {
        const QString radek = cteni.readLine().trimmed();
        if (radek.startsWith(QLatin1Char('['))) {
            vSkupine = radek == QStringLiteral("[Desktop Entry]");
            continue;
        }
        const qsizetype rovnitko = radek.indexOf(QLatin1Char('='));
        if (!vSkupine || rovnitko <= 0) {
            continue;
        }
        const QString klic = radek.left(rovnitko).trimmed();
        const QString hodnota = radek.mid(rovnitko + 1).trimmed();
        if (klic == QStringLiteral("Name")) {
            z.nazev = hodnota;
        } else if (klic == QStringLiteral("Icon")) {
            z.ikona = hodnota;
        } else if (klic == QStringLiteral("StartupWMClass")) {
            z.trida = hodnota;
        } else if (klic == QStringLiteral("Exec")) {
            const QString prvni = hodnota.section(QLatin1Char(' '), 0, 0).remove(QLatin1Char('"'));
            z.program = QFileInfo(prvni).fileName();
        }
    }
    if (z.nazev.isEmpty()) {
        return std::nullopt;
    }
    return z;
}

QIcon ikonaZaznamu(const QString& ikona) {
    if (ikona.isEmpty()) {
        return {};
    }
    if (QFileInfo(ikona).isAbsolute()) {
        return QFileInfo::exists(ikona) ? QIcon(ikona) : QIcon();
    }
    return QIcon::fromTheme(ikona);
}

std::optional<Aplikace> najdi(const QString& id) {
    const QStringList slozky =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                  QStringLiteral("applications"), QStandardPaths::LocateDirectory);
    for (const QString& slozka : slozky) {
        QDirIterator i(slozka, {QStringLiteral("*.desktop")}, QDir::Files,
                       QDirIterator::Subdirectories);
        while (i.hasNext()) {
            const QString cesta = i.next();
            // The desktop-file id: the path below the folder, '/' as '-'.
            QString idSouboru = cesta.mid(slozka.size() + 1);
            idSouboru.chop(int(qstrlen(".desktop")));
            idSouboru.replace(QLatin1Char('/'), QLatin1Char('-'));
            const auto z = precti(cesta);
            if (!z) {
                continue;
            }
            for (const QString& kandidat : {idSouboru, z->trida, z->program}) {
                if (!kandidat.isEmpty() && kandidat.compare(id, Qt::CaseInsensitive) == 0) {
                    return Aplikace{z->nazev, ikonaZaznamu(z->ikona)};
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Aplikace> aplikace(const std::optional<QString>& bundleID) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (!bundleID || bundleID->isEmpty()) {
        return std::nullopt;
    }
    const QString klic = bundleID->toLower();
    if (const auto i = mezipamet().constFind(klic); i != mezipamet().cend()) {
        return *i;
    }
    auto a = najdi(*bundleID);
    if (a) {
        mezipamet().insert(klic, *a);
    }
    return a;
}

QIcon ikona(const std::optional<QString>& bundleID) {
    const auto a = aplikace(bundleID);
    return a ? a->ikona : QIcon();
}

QIcon obecna() {
    // The painted window at the sizes the panels show it, sharp at twice
    // the density: a theme's generic program icon often exists only small
    // and blurs when scaled up.
    QIcon vysledek;
    for (const int strana : {32, 64, 128}) {
        QPixmap obraz(strana, strana);
        obraz.fill(Qt::transparent);
        {
            QPainter p(&obraz);
            kresliNahradu(p, QStringLiteral("app"), QRectF(0, 0, strana, strana),
                          QColor(0x8E, 0x8E, 0x93));
        }
        vysledek.addPixmap(obraz);
    }
    return vysledek;
}

}  // namespace kvelo::LiIkonyAplikaci
