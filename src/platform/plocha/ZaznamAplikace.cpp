#include "platform/plocha/ZaznamAplikace.h"

#include "core/SouborZvenku.h"
#include "core/Unicode.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

namespace kvelo {

namespace {

const QString kdo = QStringLiteral("Aplikace na ploše");

// A desktop entry is a few kilobytes: one with its name, comment and
// keywords in some sixty languages (vim's) takes under 6 kB. Anything ten
// times that is no entry a package installs, and is not read: a single
// line of hundreds of megabytes would otherwise be held whole.
constexpr qint64 nejvetsiZaznam = 64 * 1024;

// An icon file is a picture of at most a few hundred kilobytes; a picture
// that claims more than this on a side is refused before it is decoded,
// since decoding allocates for every pixel it claims.
constexpr qint64 nejvetsiIkona = 4 * 1024 * 1024;
constexpr int nejvetsiStranaIkony = 2048;

// How closely a key "Name[…]" matches the user's language, as the desktop
// picks the name it shows: 2 for language and country ("Name[cs_CZ]"), 1
// for the language alone ("Name[cs]"), 0 for another key.
int shodaJazyka(const QString& klic, const QString& jazykUzivatele) {
    if (!klic.startsWith(QStringLiteral("Name[")) || !klic.endsWith(QLatin1Char(']'))) {
        return 0;
    }
    const QString jazyk = klic.mid(5, klic.size() - 6).section(QLatin1Char('@'), 0, 0);
    if (jazyk == jazykUzivatele) {
        return 2;
    }
    return jazyk == jazykUzivatele.section(QLatin1Char('_'), 0, 0) ? 1 : 0;
}

// A name shown in a row, a button's accessible name and a menu: control
// and direction characters would act instead of showing.
QString cistyNazev(const QString& nazev) {
    return Unicode::bezRidicichZnaku(nazev).simplified();
}

}  // namespace

std::optional<ZaznamAplikace> prectiZaznamAplikace(const QString& cesta, const QString& jazyk,
                                                   int ikona) {
    const SouborZvenku::Vysledek soubor = SouborZvenku::cti(cesta, nejvetsiZaznam, kdo);
    if (!soubor.data) {
        return std::nullopt;
    }
    ZaznamAplikace z;
    QString nazev;
    QString prelozenyNazev;
    int shodaNazvu = 0;
    QString cestaIkony;
    bool vSkupine = false;
    for (const QString& cely : Unicode::zUtf8(*soubor.data).split(QLatin1Char('\n'))) {
        const QString radek = cely.trimmed();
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
            nazev = hodnota;
        } else if (const int shoda = shodaJazyka(klic, jazyk); shoda > shodaNazvu) {
            prelozenyNazev = hodnota;
            shodaNazvu = shoda;
        } else if (klic == QStringLiteral("Icon")) {
            cestaIkony = hodnota;
        } else if (klic == QStringLiteral("StartupWMClass")) {
            z.trida = hodnota;
        } else if (klic == QStringLiteral("NoDisplay") || klic == QStringLiteral("Hidden")) {
            z.skryty = z.skryty || hodnota == QStringLiteral("true");
        } else if (klic == QStringLiteral("Exec")) {
            const QString prvni = hodnota.section(QLatin1Char(' '), 0, 0).remove(QLatin1Char('"'));
            z.program = QFileInfo(prvni).fileName();
        }
    }
    if (nazev.isEmpty()) {
        return std::nullopt;
    }
    z.nazev = cistyNazev(prelozenyNazev.isEmpty() ? nazev : prelozenyNazev);
    if (z.nazev.isEmpty()) {
        return std::nullopt;
    }
    // An icon is a file or a name of the theme; a theme's names hold no
    // folder, so a relative path is neither.
    if (QFileInfo(cestaIkony).isAbsolute()) {
        z.obrazek = obrazekIkony(cestaIkony, ikona);
    } else if (!cestaIkony.contains(QLatin1Char('/'))) {
        z.ikona = cestaIkony;
    }
    return z;
}

QImage obrazekIkony(const QString& cesta, int strana) {
    const SouborZvenku::Vysledek soubor = SouborZvenku::cti(cesta, nejvetsiIkona, kdo);
    if (!soubor.data) {
        return {};
    }
    QBuffer data;
    data.setData(*soubor.data);
    data.open(QIODevice::ReadOnly);
    QImageReader cteni(&data);
    const QSize velikost = cteni.size();
    if (!velikost.isValid() || velikost.width() > nejvetsiStranaIkony ||
        velikost.height() > nejvetsiStranaIkony) {
        SouborZvenku::nahlasPreskoceny(kdo, cesta, QStringLiteral("není to obrázek ikony"));
        return {};
    }
    if (velikost.width() > strana || velikost.height() > strana) {
        cteni.setScaledSize(velikost.scaled(strana, strana, Qt::KeepAspectRatio));
    }
    const QImage obrazek = cteni.read();
    if (obrazek.isNull()) {
        SouborZvenku::nahlasPreskoceny(kdo, cesta, QStringLiteral("není to obrázek ikony"));
    }
    return obrazek;
}

}  // namespace kvelo
