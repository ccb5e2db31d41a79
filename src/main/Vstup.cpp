#include "main/Vstup.h"

#include "core/Cesty.h"
#include "core/Identita.h"
#include "core/Log.h"
#include "core/PromennaKvelo.h"
#include "core/TestovaciBeh.h"
#include "core/VychoziSlozka.h"
#include "detection/DetektorHovoru.h"
#include "devicetest/TestPrepnuti.h"
#include "main/Aplikace.h"
#include "main/Napoveda.h"
#include "main/OddelenaData.h"
#include "main/RezimHlaseni.h"
#include "main/RezimMCP.h"
#include "main/RezimPrevzeti.h"
#include "main/RezimyStartu.h"
#include "main/SimulaceSpolehlivosti.h"
#include "main/SimulaceStartu.h"
#include "main/Vypis.h"
#include "processing/Zpracovani.h"
#include "selftest/Samotesty.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace kvelo {

namespace {

QStringList& ulozene() {
    static QStringList a;
    return a;
}

bool ma(const QString& volba) {
    return argumenty().contains(volba);
}

// An option whose value is required counts only with a value.
bool maSHodnotou(const QString& volba) {
    return ma(volba) && !hodnota(volba).isEmpty();
}

int pouziti(const QString& text) {
    vypis(text);
    return 2;
}

// The mode that the fixed order chose runs only when the rest of the command
// line is its own; otherwise the usage, status 2, and nothing starts.
void jenSvaRadka(const QString& volba) {
    Napoveda::vyzadujPrikazovouRadku(argumenty(), volba);
}

// The same after the mode's data guard, which decides first.
void vyzadujRezim(const QString& volba, bool vzdy) {
    vyzadujOddelenaData(volba, vzdy);
    jenSvaRadka(volba);
}

// One line per process that uses the microphone now: its pid, a tab and the
// application's identifier.
int detekce() {
    for (const auto& [pid, identifikator] : DetektorHovoru::procesySMikrofonem()) {
        vypis(QString::number(pid) + u'\t' + identifikator);
    }
    return 0;
}

// Processes one recording at once, or imports a file and processes it, and
// prints where the transcript went.
int zpracujNeboImportuj(int& argc, char** argv, bool import) {
    QCoreApplication aplikace(argc, argv);
    Cesty::priprav(true);
    Zpracovani& fronta = Zpracovani::shared();
    QString id = hodnota(QStringLiteral("--zpracuj"));
    if (import) {
        const QString projekt = hodnota(QStringLiteral("--projekt"));
        const auto nove = fronta.importujSVysledkem(
            hodnota(QStringLiteral("--import")), QStringLiteral("import"), std::nullopt,
            projekt.isEmpty() ? std::nullopt : std::optional<QString>(projekt));
        if (!nove.id) {
            vypis(QStringLiteral("Import selhal"));
            vypisChybu(nove.chyba);
            logVyprazdni();
            return 1;
        }
        id = *nove.id;
    }
    const auto prepis = fronta.zpracujHned(id);
    if (prepis) {
        vypis(prepis->url);
    } else {
        vypis(QStringLiteral("Zpracování selhalo, viz ") + Cesty::logSoubor());
    }
    logVyprazdni();
    return prepis ? 0 : 1;
}

// Runs the built-in self-tests and prints their failures, or that all passed.
int samotesty(int& argc, char** argv) {
    QCoreApplication aplikace(argc, argv);
    Cesty::priprav(true);
    return Samotesty::spust(Samotesty::tabulka(), vypis);
}

}  // namespace

const QStringList& argumenty() {
    return ulozene();
}

QString hodnota(const QString& volba) {
    const QStringList& a = argumenty();
    const qsizetype i = a.indexOf(volba);
    return i >= 0 && i + 1 < a.size() ? a[i + 1] : QString();
}

std::optional<qint32> celeCislo(const QString& text) {
    // Decimal digits with an optional sign and nothing else: toInt() alone
    // would also take spaces around them.
    static const QRegularExpression cislo(QStringLiteral("^[+-]?[0-9]+$"));
    bool ok = false;
    const int hodnota = text.toInt(&ok);
    if (!ok || !cislo.match(text).hasMatch()) {
        return std::nullopt;
    }
    return hodnota;
}

int vstup(int& argc, char** argv, int (*snimky)(int&, char**)) {
    QStringList& a = ulozene();
    for (int i = 0; i < argc; ++i) {
        a.append(QString::fromLocal8Bit(argv[i]));
    }
    // The log flushes its queue by itself when the process exits, so every
    // exit below keeps the last lines of a mode.

    // A settings redirection that opens no domain ends every mode, the
    // application too, before anything reads or writes a setting.
    if (const auto presmerovani = promennaKvelo("KVELO_NASTAVENI")) {
        if (const auto vadne = vadnePresmerovaniNastaveni(*presmerovani)) {
            vypisChybu(QStringLiteral("Kvelo: ") + *vadne);
            return 2;
        }
    }

    // The options are tested in this order whatever their order on the
    // command line; the first that matches decides.
    if (ma(QStringLiteral("--prehraj-sum"))) {
        if (hodnota(QStringLiteral("--prehraj-sum")).isEmpty()) {
            return pouziti(
                QStringLiteral("Použití: Kvelo --prehraj-sum <UID výstupního zařízení>"));
        }
        jenSvaRadka(QStringLiteral("--prehraj-sum"));
        QCoreApplication aplikace(argc, argv);
        return prehrajTestovaciSum(hodnota(QStringLiteral("--prehraj-sum")));
    }
    if (ma(QStringLiteral("--test-prepnuti"))) {
        const QString slozka = hodnota(QStringLiteral("--test-prepnuti"));
        if (slozka.isEmpty() || slozka.startsWith(QStringLiteral("--"))) {
            return pouziti(
                QStringLiteral("Použití: Kvelo --test-prepnuti <složka> "
                               "[--prepinat-vystup] [--prepinat-vstup]"));
        }
        jenSvaRadka(QStringLiteral("--test-prepnuti"));
        // Before anything reads the well-known folders: the tool redirects
        // them into its own folder.
        QCoreApplication aplikace(argc, argv);
        return testPrepnuti(slozka, ma(QStringLiteral("--prepinat-vystup")),
                            ma(QStringLiteral("--prepinat-vstup")));
    }
    if (ma(QStringLiteral("--mcp"))) {
        rezimMCP(argc, argv);
    }
    if (ma(QStringLiteral("--hlidac"))) {
        // The guard comes first: a refused run learns nothing about its value.
        vyzadujOddelenaData(QStringLiteral("--hlidac"), false);
        if (!celeCislo(hodnota(QStringLiteral("--hlidac")))) {
            return pouziti(QStringLiteral("Použití: Kvelo --hlidac <pid>"));
        }
        jenSvaRadka(QStringLiteral("--hlidac"));
        return rezimHlidace(hodnota(QStringLiteral("--hlidac")));
    }
    if (ma(QStringLiteral("--vypni-spousteni"))) {
        if (!Identita::ostryProvoz()) {
            return pouziti(QStringLiteral("--vypni-spousteni: jen v nainstalované aplikaci"));
        }
        jenSvaRadka(QStringLiteral("--vypni-spousteni"));
        return rezimVypniSpousteni();
    }
    if (ma(QStringLiteral("--zkontroluj-aktualizace"))) {
        vyzadujRezim(QStringLiteral("--zkontroluj-aktualizace"), true);
        return rezimAktualizaci();
    }
    if (maSHodnotou(QStringLiteral("--zpracuj"))) {
        vyzadujRezim(QStringLiteral("--zpracuj"), true);
        return zpracujNeboImportuj(argc, argv, false);
    }
    if (maSHodnotou(QStringLiteral("--import"))) {
        vyzadujRezim(QStringLiteral("--import"), true);
        return zpracujNeboImportuj(argc, argv, true);
    }
    if (ma(QStringLiteral("--detekce"))) {
        jenSvaRadka(QStringLiteral("--detekce"));
        return detekce();
    }
    if (maSHodnotou(QStringLiteral("--snimky"))) {
        vyzadujRezim(QStringLiteral("--snimky"), true);
        if (snimky == nullptr) {
            // The program file opens the renders' library for this mode.
            vypisChybu(QStringLiteral("Kvelo: chybí část programu (kvelo-snimky.so)"));
            return 1;
        }
        return snimky(argc, argv);
    }
    if (maSHodnotou(QStringLiteral("--hlaseni"))) {
        vyzadujRezim(QStringLiteral("--hlaseni"), true);
        QCoreApplication aplikace(argc, argv);
        return rezimHlaseni();
    }
    if (ma(QStringLiteral("--co-pri-startu"))) {
        jenSvaRadka(QStringLiteral("--co-pri-startu"));
        return rezimCoPriStartu();
    }
    // The remaining modes all run over separated data only.
    if (ma(QStringLiteral("--simuluj-start"))) {
        vyzadujRezim(QStringLiteral("--simuluj-start"), true);
        QCoreApplication aplikace(argc, argv);
        return simulujStart(ma(QStringLiteral("--stahovat")));
    }
    if (ma(QStringLiteral("--simuluj-spolehlivost"))) {
        vyzadujRezim(QStringLiteral("--simuluj-spolehlivost"), true);
        QCoreApplication aplikace(argc, argv);
        const qsizetype i = argumenty().indexOf(QStringLiteral("--simuluj-spolehlivost"));
        return simulujSpolehlivost(argumenty().mid(i + 1));
    }
    if (ma(QStringLiteral("--prevezmi-iphone"))) {
        vyzadujRezim(QStringLiteral("--prevezmi-iphone"), true);
        return rezimPrevzetiIPhone();
    }
    if (ma(QStringLiteral("--test"))) {
        vyzadujRezim(QStringLiteral("--test"), true);
        return samotesty(argc, argv);
    }
    if (ma(QStringLiteral("--help")) || ma(QStringLiteral("-h"))) {
        vypis(Napoveda::pouziti());
        return 0;
    }
    if (ma(QStringLiteral("--version"))) {
        vypis(Napoveda::verze());
        return 0;
    }
    Napoveda::vyzadujPrikazovouRadku(argumenty(), QString());
    return spustAplikaci(argc, argv);
}

}  // namespace kvelo
