#include "main/Napoveda.h"

#include "core/Balicek.h"

#include <QSet>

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
// argument as its value. A mode's option matched before the command line is
// looked at; here it is one whose value was missing.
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

}  // namespace

std::optional<QString> chybaPrikazoveRadky(const QStringList& argumenty) {
    for (qsizetype i = 1; i < argumenty.size(); ++i) {
        const QString& a = argumenty[i];
        // Qt reads "--platform" as "-platform".
        const QString qt = a.startsWith(QLatin1String("--")) ? a.mid(1) : a;
        if (volbyBezHodnoty().contains(a) || volbyQtBezHodnoty().contains(qt) ||
            jeVolbaQtSRovnitkem(qt)) {
            continue;
        }
        const bool kvela = volbySHodnotou().contains(a);
        if (kvela || volbyQtSHodnotou().contains(qt)) {
            // Kvelo counts an empty value as none, Qt takes any.
            if (i + 1 == argumenty.size() || (kvela && argumenty[i + 1].isEmpty())) {
                return QStringLiteral("Volba ") + a + QStringLiteral(" potřebuje hodnotu");
            }
            ++i;
            continue;
        }
        if (a.startsWith(u'-')) {
            return QStringLiteral("Neznámá volba ") + a;
        }
        return QStringLiteral("Nečekaný argument ") + a;
    }
    return std::nullopt;
}

}  // namespace kvelo::Napoveda
