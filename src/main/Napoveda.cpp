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

std::optional<QString> neznamaVolba(const QStringList& argumenty) {
    // Every option of every mode: one that lacks its value falls through to
    // the application, as it always has.
    static const QSet<QString> zname = {
        QStringLiteral("--prehraj-sum"),
        QStringLiteral("--test-prepnuti"),
        QStringLiteral("--prepinat-vystup"),
        QStringLiteral("--prepinat-vstup"),
        QStringLiteral("--mcp"),
        QStringLiteral("--hlidac"),
        QStringLiteral("--vypni-spousteni"),
        QStringLiteral("--zkontroluj-aktualizace"),
        QStringLiteral("--instalovat"),
        QStringLiteral("--zaneprazdnena"),
        QStringLiteral("--zpracuj"),
        QStringLiteral("--import"),
        QStringLiteral("--projekt"),
        QStringLiteral("--detekce"),
        QStringLiteral("--snimky"),
        QStringLiteral("--hlaseni"),
        QStringLiteral("--popis"),
        QStringLiteral("--email"),
        QStringLiteral("--co-pri-startu"),
        QStringLiteral("--simuluj-start"),
        QStringLiteral("--stahovat"),
        QStringLiteral("--simuluj-spolehlivost"),
        QStringLiteral("--prevezmi-iphone"),
        QStringLiteral("--test"),
        // The application's own: the restart after a crash, and the
        // request to a running instance to open the library.
        QStringLiteral("--po-padu"),
        QStringLiteral("--knihovna"),
    };
    for (qsizetype i = 1; i < argumenty.size(); ++i) {
        const QString& a = argumenty[i];
        if (a.startsWith(u'-') && !zname.contains(a)) {
            return a;
        }
    }
    return std::nullopt;
}

}  // namespace kvelo::Napoveda
