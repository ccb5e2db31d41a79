#include "main/Napoveda.h"

#include "core/Balicek.h"
#include "main/TabulkaRezimu.h"
#include "main/Vypis.h"

#include <QSet>

#include <cstdlib>

namespace kvelo::Napoveda {

namespace {

// The width of the usage's first column; a longer entry puts its
// explanation on the next line.
constexpr qsizetype sirkaVolby = 32;

QString radek(const QString& volba, const char* popis) {
    const QString zacatek = QStringLiteral("  ") + volba;
    const QString text = QString::fromUtf8(popis);
    if (volba.size() + 2 > sirkaVolby) {
        return zacatek + u'\n' + QString(sirkaVolby + 2, u' ') + text;
    }
    return zacatek.leftJustified(sirkaVolby + 2) + text;
}

QString sHodnotou(const char* nazev, const char* hodnota) {
    return QString::fromUtf8(nazev) +
           (hodnota != nullptr ? u' ' + QString::fromUtf8(hodnota) : QString());
}

// The options that QApplication and its X11 platform take out of the command
// line, with one dash or two.
const QSet<QString>& volbyQtSHodnotou() {
    static const QSet<QString> volby = {
        QStringLiteral("-platform"),
        QStringLiteral("-platformpluginpath"),
        QStringLiteral("-platformtheme"),
        QStringLiteral("-plugin"),
        QStringLiteral("-qwindowgeometry"),
        QStringLiteral("-qwindowicon"),
        QStringLiteral("-qwindowtitle"),
        QStringLiteral("-session"),
        QStringLiteral("-style"),
        QStringLiteral("-stylesheet"),
        QStringLiteral("-qmljsdebugger"),
        QStringLiteral("-display"),
        QStringLiteral("-geometry"),
        QStringLiteral("-title"),
        QStringLiteral("-icon"),
        QStringLiteral("-name"),
        QStringLiteral("-visual"),
    };
    return volby;
}

const QSet<QString>& volbyQtBezHodnoty() {
    static const QSet<QString> volby = {
        QStringLiteral("-reverse"), QStringLiteral("-widgetcount"), QStringLiteral("-testability"),
        QStringLiteral("-nograb"),  QStringLiteral("-dograb"),
    };
    return volby;
}

// Qt takes these also with their value after "=".
bool jeVolbaQtSRovnitkem(const QString& volba) {
    for (const char* nazev : {"-style=", "-stylesheet=", "-qmljsdebugger="}) {
        if (volba.startsWith(QLatin1String(nazev))) {
            return true;
        }
    }
    return false;
}

// Whether an argument reads as an option rather than as the value of the one
// before it: "--" and whatever follows it, and every option of Kvelo and of
// Qt. A file or a description that begins so is written "./--x".
bool jeVolba(const QString& a) {
    const QString qt = a.startsWith(QLatin1String("--")) ? a.mid(1) : a;
    return a.startsWith(QLatin1String("--")) || rezimSVolbou(a) != nullptr ||
           volbaRezimu(a).has_value() || volbyQtBezHodnoty().contains(qt) ||
           volbyQtSHodnotou().contains(qt) || jeVolbaQtSRovnitkem(qt);
}

QString nazevRezimu(const Rezim& rezim) {
    return *rezim.volba != '\0' ? QString::fromUtf8(rezim.volba)
                                : QStringLiteral("aplikaci v\u00A0panelu");
}

QString bezHodnoty(const QString& volba) {
    return QStringLiteral("Volba ") + volba + QStringLiteral(" potřebuje hodnotu");
}

}  // namespace

QString radekPouziti(const Rezim& rezim) {
    QString text = sHodnotou(rezim.volba, rezim.hodnota);
    if (rezim.alias != nullptr) {
        text += QStringLiteral(", ") + QString::fromUtf8(rezim.alias);
    }
    for (const VolbaRezimu& v : rezim.volby) {
        text += QStringLiteral(" [") + sHodnotou(v.nazev, v.hodnota) + u']';
    }
    return text;
}

QString pouzitiRezimu(const Rezim& rezim) {
    return QStringLiteral("Použití: Kvelo ") + radekPouziti(rezim);
}

QString pouziti() {
    QStringList radky{QStringLiteral("Použití: Kvelo [režim]")};
    QStringList rezimy;
    for (const Rezim& r : tabulkaRezimu()) {
        if (*r.volba != '\0') {
            rezimy.append(radek(radekPouziti(r), r.popis));
            continue;
        }
        radky.append(QString::fromUtf8(r.popis));
        for (const VolbaRezimu& v : r.volby) {
            radky.append(radek(sHodnotou(v.nazev, v.hodnota), v.popis));
        }
    }
    radky.append(QStringLiteral("Režimy (spustí se vždy jen jeden):"));
    return (radky + rezimy).join(u'\n');
}

QString verze() {
    return QStringLiteral("Kvelo ") + Balicek::verze();
}

std::optional<QString> chybaPrikazoveRadky(const QStringList& argumenty, const Rezim& rezim) {
    QSet<QString> videne;
    for (qsizetype i = 1; i < argumenty.size(); ++i) {
        const QString& a = argumenty[i];
        const bool posledni = i + 1 == argumenty.size();
        const QString dalsi = posledni ? QString() : argumenty[i + 1];
        // Qt reads "--platform" as "-platform".
        const QString qt = a.startsWith(QLatin1String("--")) ? a.mid(1) : a;
        const Rezim* jinyRezim = rezimSVolbou(a);
        const auto svaVolba = volbaRezimu(a);
        if (jinyRezim != nullptr || svaVolba) {
            // Only the first of two is read: the second would be ignored.
            if (videne.contains(a)) {
                return QStringLiteral("Volba ") + a + QStringLiteral(" je na řádce dvakrát");
            }
            videne.insert(a);
        }
        if (jinyRezim != nullptr) {
            if (jinyRezim != &rezim) {
                return QStringLiteral("Režim ") + a +
                       QStringLiteral(" nejde spustit spolu s\u00A0") + nazevRezimu(rezim);
            }
            if (rezim.druh == DruhHodnoty::zbytek) {
                return std::nullopt;
            }
            if (rezim.druh == DruhHodnoty::zadna) {
                continue;
            }
            // The mode's own value: an empty one is none.
            if (posledni || dalsi.isEmpty() || jeVolba(dalsi)) {
                return bezHodnoty(a);
            }
            if (rezim.druh == DruhHodnoty::slozka && dalsi == QLatin1String("-")) {
                return QStringLiteral("Volba ") + a +
                       QStringLiteral(
                           " potřebuje složku a\u00A0„-“ žádnou neoznačuje (složku "
                           "s\u00A0tím názvem zapiš jako ./-)");
            }
            ++i;
        } else if (svaVolba) {
            const auto [vlastnik, volba] = *svaVolba;
            if (vlastnik != &rezim) {
                return QStringLiteral("Volba ") + a + QStringLiteral(" patří jen k\u00A0") +
                       nazevRezimu(*vlastnik);
            }
            if (volba->hodnota != nullptr) {
                // An option's value may be empty ("--popis ''"), but not
                // missing: an option left last would be taken as none.
                if (posledni || jeVolba(dalsi)) {
                    return bezHodnoty(a);
                }
                ++i;
            }
        } else if (volbyQtSHodnotou().contains(qt)) {
            if (posledni || jeVolba(dalsi)) {
                return bezHodnoty(a);
            }
            ++i;
        } else if (!volbyQtBezHodnoty().contains(qt) && !jeVolbaQtSRovnitkem(qt)) {
            if (a.startsWith(u'-')) {
                return QStringLiteral("Neznámá volba ") + a;
            }
            return QStringLiteral("Nečekaný argument ") + a;
        }
    }
    return std::nullopt;
}

void vyzadujPrikazovouRadku(const QStringList& argumenty, const Rezim& rezim) {
    if (const auto chyba = chybaPrikazoveRadky(argumenty, rezim)) {
        vypis(*chyba);
        vypis(pouziti());
        std::exit(2);
    }
}

}  // namespace kvelo::Napoveda
