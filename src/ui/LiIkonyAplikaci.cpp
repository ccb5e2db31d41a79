#include "ui/LiIkonyAplikaci.h"

#include "core/PravidlaVlaken.h"
#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/Symboly.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace kvelo::LiIkonyAplikaci {

namespace {

std::function<QStringList(const QString&)>& dalsiJmena() {
    static std::function<QStringList(const QString&)> j;
    return j;
}

QHash<QString, Aplikace>& mezipamet() {
    static QHash<QString, Aplikace> m;
    return m;
}

struct Zaznam {
    QString nazev;
    QString ikona;
    QString trida;
    QString program;
    // NoDisplay or Hidden: installed, but not an application to pick.
    bool skryty = false;
    // The name in the user's language, and how closely its key matched.
    QString prelozenyNazev;
    int shodaNazvu = 0;
};

// How closely a key "Name[…]" matches the user's language, as the desktop
// picks the name it shows: 2 for language and country ("Name[cs_CZ]"), 1
// for the language alone ("Name[cs]"), 0 for another key.
int shodaJazyka(const QString& klic) {
    if (!klic.startsWith(QStringLiteral("Name[")) || !klic.endsWith(QLatin1Char(']'))) {
        return 0;
    }
    const QString jazyk = klic.mid(5, klic.size() - 6).section(QLatin1Char('@'), 0, 0);
    const QString systemu = QLocale().name();
    if (jazyk == systemu) {
        return 2;
    }
    return jazyk == systemu.section(QLatin1Char('_'), 0, 0) ? 1 : 0;
}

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
        } else if (const int shoda = shodaJazyka(klic); shoda > z.shodaNazvu) {
            z.prelozenyNazev = hodnota;
            z.shodaNazvu = shoda;
        } else if (klic == QStringLiteral("Icon")) {
            z.ikona = hodnota;
        } else if (klic == QStringLiteral("StartupWMClass")) {
            z.trida = hodnota;
        } else if (klic == QStringLiteral("NoDisplay") || klic == QStringLiteral("Hidden")) {
            z.skryty = z.skryty || hodnota == QStringLiteral("true");
        } else if (klic == QStringLiteral("Exec")) {
            const QString prvni = hodnota.section(QLatin1Char(' '), 0, 0).remove(QLatin1Char('"'));
            z.program = QFileInfo(prvni).fileName();
        }
    }
    if (z.nazev.isEmpty()) {
        return std::nullopt;
    }
    if (!z.prelozenyNazev.isEmpty()) {
        z.nazev = z.prelozenyNazev;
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

// Every readable entry of the applications folders, each desktop-file id
// once (the first folder's entry wins, as the desktop finds it), until
// `dal` answers false.
void prochazej(const std::function<bool(const QString& id, const Zaznam& z)>& dal) {
    const QStringList slozky =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                  QStringLiteral("applications"), QStandardPaths::LocateDirectory);
    QSet<QString> videne;
    for (const QString& slozka : slozky) {
        QDirIterator i(slozka, {QStringLiteral("*.desktop")}, QDir::Files,
                       QDirIterator::Subdirectories);
        while (i.hasNext()) {
            const QString cesta = i.next();
            // The desktop-file id: the path below the folder, '/' as '-'.
            QString idSouboru = cesta.mid(slozka.size() + 1);
            idSouboru.chop(int(qstrlen(".desktop")));
            idSouboru.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (videne.contains(idSouboru)) {
                continue;
            }
            videne.insert(idSouboru);
            const auto z = precti(cesta);
            if (z && !dal(idSouboru, *z)) {
                return;
            }
        }
    }
}

std::optional<Aplikace> najdi(const QString& id) {
    QStringList jmena{id};
    if (dalsiJmena()) {
        jmena += dalsiJmena()(id);
    }
    std::optional<Aplikace> nalezena;
    // The identifier itself first, then the names the desktop knows it by,
    // in their order: an application's own entry before a launcher's.
    for (const QString& jmeno : jmena) {
        prochazej([&](const QString& idSouboru, const Zaznam& z) {
            for (const QString& kandidat : {idSouboru, z.trida, z.program}) {
                if (!kandidat.isEmpty() && kandidat.compare(jmeno, Qt::CaseInsensitive) == 0) {
                    nalezena = Aplikace{z.nazev, ikonaZaznamu(z.ikona)};
                    return false;
                }
            }
            return true;
        });
        if (nalezena) {
            break;
        }
    }
    return nalezena;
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

void nastavDalsiJmena(std::function<QStringList(const QString&)> jmena) {
    KVELO_JEN_HLAVNI_VLAKNO();
    dalsiJmena() = std::move(jmena);
    mezipamet().clear();
}

QIcon ikona(const std::optional<QString>& bundleID) {
    const auto a = aplikace(bundleID);
    return a ? a->ikona : QIcon();
}

QList<Nainstalovana> nainstalovane() {
    KVELO_JEN_HLAVNI_VLAKNO();
    QList<Nainstalovana> vsechny;
    prochazej([&vsechny](const QString& id, const Zaznam& z) {
        if (!z.skryty) {
            vsechny.append({id, {z.nazev, ikonaZaznamu(z.ikona)}});
        }
        return true;
    });
    std::sort(vsechny.begin(), vsechny.end(), [](const Nainstalovana& a, const Nainstalovana& b) {
        return QString::localeAwareCompare(a.aplikace.nazev, b.aplikace.nazev) < 0;
    });
    return vsechny;
}

QIcon obecna() {
    // Drawn at the size it is shown at: a theme's generic program icon
    // often exists only small and blurs when scaled up.
    return nahradaSymbolu(QStringLiteral("app"), LiBarvy::symbol.stala());
}

}  // namespace kvelo::LiIkonyAplikaci
