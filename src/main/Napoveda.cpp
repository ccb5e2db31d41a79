#include "main/Napoveda.h"

#include "core/Balicek.h"
#include "main/Vypis.h"

#include <QHash>
#include <QSet>

#include <cstdlib>

namespace kvelo::Napoveda {

QString pouziti() {
    return QStringLiteral(
        "Použití: Kvelo [volba]\n"
        "Bez volby se spustí aplikace v panelu.\n"
        "  --mcp                           server MCP pro asistenty AI\n"
        "  --zpracuj <id>                  zpracuje nahrávku\n"
        "  --import <soubor> [--projekt <název>]\n"
        "                                  naimportuje zvukový soubor a zpracuje ho\n"
        "  --hlaseni <složka> [--popis <text>] [--email <adresa>]\n"
        "                                  připraví hlášení problému\n"
        "  --zkontroluj-aktualizace [--instalovat]\n"
        "                                  zkontroluje, jestli je novější verze\n"
        "  --prevezmi-iphone               převezme přepisy z telefonu\n"
        "  --detekce                       vypíše procesy, které používají mikrofon\n"
        "  --co-pri-startu                 vypíše, co udělá příští start\n"
        "  --snimky <složka>               uloží náhledy obrazovek aplikace\n"
        "  --test                          spustí vestavěné samotesty\n"
        "  --help                          vypíše tuhle nápovědu\n"
        "  --version                       vypíše verzi");
}

QString verze() {
    return QStringLiteral("Kvelo ") + Balicek::verze();
}

namespace {

// Every option of every mode and of the application that takes the next
// argument as its value.
const QSet<QString>& volbySHodnotou() {
    static const QSet<QString> volby = {
        QStringLiteral("--prehraj-sum"), QStringLiteral("--test-prepnuti"),
        QStringLiteral("--hlidac"),      QStringLiteral("--zaneprazdnena"),
        QStringLiteral("--zpracuj"),     QStringLiteral("--import"),
        QStringLiteral("--projekt"),     QStringLiteral("--snimky"),
        QStringLiteral("--hlaseni"),     QStringLiteral("--popis"),
        QStringLiteral("--email"),
    };
    return volby;
}

// The options that take no value, the application's own among them: the
// restart after a crash, and the request to a running copy to open the
// library.
const QSet<QString>& volbyBezHodnoty() {
    static const QSet<QString> volby = {
        QStringLiteral("--prepinat-vystup"),
        QStringLiteral("--prepinat-vstup"),
        QStringLiteral("--mcp"),
        QStringLiteral("--vypni-spousteni"),
        QStringLiteral("--zkontroluj-aktualizace"),
        QStringLiteral("--instalovat"),
        QStringLiteral("--detekce"),
        QStringLiteral("--co-pri-startu"),
        QStringLiteral("--simuluj-start"),
        QStringLiteral("--stahovat"),
        QStringLiteral("--simuluj-spolehlivost"),
        QStringLiteral("--prevezmi-iphone"),
        QStringLiteral("--test"),
        QStringLiteral("--help"),
        QStringLiteral("-h"),
        QStringLiteral("--version"),
        QStringLiteral("--po-padu"),
        QStringLiteral("--knihovna"),
    };
    return volby;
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

// The options that belong to one mode and mean nothing without it, with that
// mode's option.
const QHash<QString, QString>& volbyRezimu() {
    static const QHash<QString, QString> volby = {
        {QStringLiteral("--prepinat-vystup"), QStringLiteral("--test-prepnuti")},
        {QStringLiteral("--prepinat-vstup"), QStringLiteral("--test-prepnuti")},
        {QStringLiteral("--instalovat"), QStringLiteral("--zkontroluj-aktualizace")},
        {QStringLiteral("--zaneprazdnena"), QStringLiteral("--zkontroluj-aktualizace")},
        {QStringLiteral("--projekt"), QStringLiteral("--import")},
        {QStringLiteral("--popis"), QStringLiteral("--hlaseni")},
        {QStringLiteral("--email"), QStringLiteral("--hlaseni")},
        {QStringLiteral("--stahovat"), QStringLiteral("--simuluj-start")},
    };
    return volby;
}

// Whether an argument reads as an option rather than as the value of the one
// before it: "--" and whatever follows it, and every option of Kvelo and of
// Qt. A file or a description that begins so is written "./--x".
bool jeVolba(const QString& a) {
    const QString qt = a.startsWith(QLatin1String("--")) ? a.mid(1) : a;
    return a.startsWith(QLatin1String("--")) || volbyBezHodnoty().contains(a) ||
           volbyQtBezHodnoty().contains(qt) || volbyQtSHodnotou().contains(qt) ||
           jeVolbaQtSRovnitkem(qt);
}

// The mode whose every following argument is its own.
const QString simulaceSpolehlivosti = QStringLiteral("--simuluj-spolehlivost");

}  // namespace

std::optional<QString> chybaPrikazoveRadky(const QStringList& argumenty, const QString& rezim) {
    for (qsizetype i = 1; i < argumenty.size(); ++i) {
        const QString& a = argumenty[i];
        if (a == simulaceSpolehlivosti) {
            return std::nullopt;
        }
        // Qt reads "--platform" as "-platform".
        const QString qt = a.startsWith(QLatin1String("--")) ? a.mid(1) : a;
        const auto patri = volbyRezimu().constFind(a);
        const bool svaVolbaRezimu = patri != volbyRezimu().cend() && *patri == rezim;
        const bool kvela = volbySHodnotou().contains(a);
        if (kvela || volbyQtSHodnotou().contains(qt)) {
            // Kvelo counts an empty value as none, which no mode's option
            // may leave where nothing decided; a mode's own option as the
            // last argument is empty. Qt takes any value but an option.
            const bool posledni = i + 1 == argumenty.size();
            if ((posledni && !svaVolbaRezimu) || (!posledni && jeVolba(argumenty[i + 1])) ||
                (!posledni && kvela && rezim.isEmpty() && argumenty[i + 1].isEmpty())) {
                return QStringLiteral("Volba ") + a + QStringLiteral(" potřebuje hodnotu");
            }
            ++i;
        } else if (!volbyBezHodnoty().contains(a) && !volbyQtBezHodnoty().contains(qt) &&
                   !jeVolbaQtSRovnitkem(qt)) {
            if (a.startsWith(u'-')) {
                return QStringLiteral("Neznámá volba ") + a;
            }
            return QStringLiteral("Nečekaný argument ") + a;
        }
        if (patri != volbyRezimu().cend() && !svaVolbaRezimu) {
            return QStringLiteral("Volba ") + a + QStringLiteral(" patří jen k\u00A0") + *patri;
        }
    }
    return std::nullopt;
}

void vyzadujPrikazovouRadku(const QStringList& argumenty, const QString& rezim) {
    if (const auto chyba = chybaPrikazoveRadky(argumenty, rezim)) {
        vypis(*chyba);
        vypis(pouziti());
        std::exit(2);
    }
}

}  // namespace kvelo::Napoveda
