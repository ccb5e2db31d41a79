#include "main/Vstup.h"

#include "core/Balicek.h"
#include "core/Cesty.h"
#include "core/Identita.h"
#include "core/Log.h"
#include "detection/DetektorHovoru.h"
#include "devicetest/TestPrepnuti.h"
#include "main/OddelenaData.h"
#include "main/RezimyStartu.h"
#include "main/Vypis.h"
#include "mcp/MCPServer.h"
#include "processing/Zpracovani.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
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

int pouziti(const QString& text) {
    vypis(text);
    return 2;
}

// Options whose modes this build does not carry yet are refused rather than
// ignored, so that none of them falls through to a later mode or to the tray
// application.
int nedostupne(const QString& volba) {
    vypisChybu(QStringLiteral("Kvelo ") + volba +
               QStringLiteral(": tenhle režim v tomto sestavení Kvelou ještě není."));
    return 2;
}

int aplikace() {
    if (!Identita::jeOstra()) {
        const QProcessEnvironment prostredi = QProcessEnvironment::systemEnvironment();
        for (const char* promenna : {"KVELO_NASTAVENI", "KVELO_PODPORA", "KVELO_KNIHOVNA"}) {
            if (prostredi.value(QLatin1String(promenna)).isEmpty()) {
                vypisChybu(QStringLiteral("Tohle je testovací sestavení Kvelou (") +
                           Balicek::identifikator().value_or(QStringLiteral("bez balíčku")) +
                           QStringLiteral("). Jako aplikace se spustí jen s KVELO_NASTAVENI, "
                                          "KVELO_PODPORA a KVELO_KNIHOVNA, ať nesahá na skutečná "
                                          "data."));
                return 2;
            }
        }
    }
    vypisChybu(
        QStringLiteral("Kvelo: aplikace v liště v tomto sestavení ještě není; zatím "
                       "běží jen kvelo --mcp."));
    return 2;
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

bool jePid(const QString& text) {
    static const QRegularExpression cislo(QStringLiteral("^[+-]?[0-9]+$"));
    bool ok = false;
    text.toInt(&ok);
    return ok && cislo.match(text).hasMatch();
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

int vstup(int& argc, char** argv) {
    QStringList& a = ulozene();
    for (int i = 0; i < argc; ++i) {
        a.append(QString::fromLocal8Bit(argv[i]));
    }
    // The log flushes its queue by itself when the process exits, so every
    // exit below keeps the last lines of a mode.

    if (ma(QStringLiteral("--prehraj-sum"))) {
        if (hodnota(QStringLiteral("--prehraj-sum")).isEmpty()) {
            return pouziti(
                QStringLiteral("Použití: Kvelo --prehraj-sum <UID výstupního zařízení>"));
        }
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
        // Before anything reads the well-known folders: the tool redirects
        // them into its own folder.
        QCoreApplication aplikace(argc, argv);
        return testPrepnuti(slozka, ma(QStringLiteral("--prepinat-vystup")),
                            ma(QStringLiteral("--prepinat-vstup")));
    }
    if (ma(QStringLiteral("--mcp"))) {
        QCoreApplication aplikace(argc, argv);
        vyzadujOddelenaData(QStringLiteral("--mcp"), false);
        MCPServer::spust();
    }
    if (ma(QStringLiteral("--hlidac"))) {
        vyzadujOddelenaData(QStringLiteral("--hlidac"), false);
        if (!jePid(hodnota(QStringLiteral("--hlidac")))) {
            return pouziti(QStringLiteral("Použití: Kvelo --hlidac <pid>"));
        }
        return rezimHlidace(hodnota(QStringLiteral("--hlidac")));
    }
    if (ma(QStringLiteral("--vypni-spousteni"))) {
        if (!Identita::ostryProvoz()) {
            return pouziti(QStringLiteral("--vypni-spousteni: jen v nainstalované aplikaci"));
        }
        return rezimVypniSpousteni();
    }

    // The remaining modes, in their order: whether a missing value makes the
    // option count as absent, and whether the data guard runs first.
    struct Rezim {
        const char* volba;
        bool sHodnotou;
        bool strazce;
    };
    static constexpr Rezim dalsi[] = {
        {"--zkontroluj-aktualizace", false, true},
        {"--zpracuj", true, true},
        {"--import", true, true},
        {"--detekce", false, false},
        {"--snimky", true, true},
        {"--hlaseni", true, true},
        {"--co-pri-startu", false, false},
        {"--simuluj-start", false, true},
        {"--simuluj-spolehlivost", false, true},
        {"--prevezmi-iphone", false, true},
        {"--test", false, true},
    };
    for (const Rezim& r : dalsi) {
        const QString volba = QLatin1String(r.volba);
        if (!ma(volba) || (r.sHodnotou && hodnota(volba).isEmpty())) {
            continue;
        }
        if (volba == QLatin1String("--detekce")) {
            return detekce();
        }
        if (r.strazce) {
            vyzadujOddelenaData(volba, true);
        }
        if (volba == QLatin1String("--zpracuj") || volba == QLatin1String("--import")) {
            return zpracujNeboImportuj(argc, argv, volba == QLatin1String("--import"));
        }
        if (volba == QLatin1String("--zkontroluj-aktualizace")) {
            return rezimAktualizaci();
        }
        if (volba == QLatin1String("--co-pri-startu")) {
            return rezimCoPriStartu();
        }
        return nedostupne(volba);
    }
    return aplikace();
}

}  // namespace kvelo
