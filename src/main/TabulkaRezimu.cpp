/*
 * Decides what one run of the program does, from a constant table in which a row ties a
 * command-line option to its guard, its value check, its texts and the function to run. vstup
 * stores the arguments, asks zvolRezim for the row, applies the guard and the value check, and
 * then calls the row's spust. The row functions read their values back from the stored arguments,
 * so they work only after vstup has stored them. The order of the rows settles which mode wins
 * when a line names several.
 */
#include "main/TabulkaRezimu.h"

#include "core/VychoziSlozka.h"
#include "detection/DetektorHovoru.h"
#include "devicetest/TestPrepnuti.h"
#include "main/Aplikace.h"
#include "main/KonecFronty.h"
#include "main/Napoveda.h"
#include "main/RezimHlaseni.h"
#include "main/RezimMCP.h"
#include "main/RezimPrevzeti.h"
#include "main/RezimSnimky.h"
#include "main/RezimZpracovani.h"
#include "main/RezimyStartu.h"
#include "main/SimulaceSpolehlivosti.h"
#include "main/SimulaceStartu.h"
#include "main/Vstup.h"
#include "main/Vypis.h"
#include "selftest/Samotesty.h"

#include <QCoreApplication>

namespace kvelo {

namespace {

// Compares whole arguments, at any position of the stored line: "--stahovat" is found,
// "--stahovat=1" is not.
bool ma(const char* volba) {
    return argumenty().contains(QLatin1String(volba));
}

QString hodnotaZ(const char* volba) {
    return hodnota(QLatin1String(volba));
}

// These arrays list the further options that a mode accepts beside its own. A second string names
// the value that follows the option; without one the option is a bare switch. volbaRezimu finds
// the owner of an option through them.
constexpr VolbaRezimu volbyTestuPrepnuti[] = {{"--prepinat-vystup"}, {"--prepinat-vstup"}};
constexpr VolbaRezimu volbyAktualizaci[] = {{"--instalovat"}, {"--zaneprazdnena", "<s>"}};
constexpr VolbaRezimu volbyImportu[] = {{"--projekt", "<název>"}};
constexpr VolbaRezimu volbyHlaseni[] = {{"--popis", "<text>"}, {"--email", "<adresa>"}};
constexpr VolbaRezimu volbySimulaceStartu[] = {{"--stahovat"}};
// The restart after a crash, and the request to a running copy to open the
// library.
constexpr VolbaRezimu volbyAplikace[] = {
    {"--knihovna", nullptr, "spustí aplikaci, a\u00A0když už běží, otevře v\u00A0ní knihovnu"},
    {"--po-padu", nullptr, "spustí aplikaci po pádu (předává ho hlídač)"},
};

// The position of a row is its priority: with "--version --detekce" on the line the row of
// "--detekce" runs, because it stands higher. The application has to stay last, as zvolRezim
// starts from the last element. vstup skips the value check for a row whose platnaHodnota is null.
constexpr Rezim tabulka[] = {
    {.volba = "--prehraj-sum",
     .druh = DruhHodnoty::text,
     .hodnota = "<UID výstupního zařízení>",
     .strazce = Strazce::skutecnaDomena,
     .platnaHodnota = [](const QString& uid) { return !uid.isEmpty(); },
     .spust =
         [](KontextRezimu& k) {
             // Qt keeps a reference to the argc it is given, so the context has to outlive this
             // object; it does, as vstup holds it until spust returns. The value is read from the
             // stored copy of the arguments, which stays whole even if Qt takes arguments of its
             // own out of argv.
             QCoreApplication aplikace(k.argc, k.argv);
             return prehrajTestovaciSum(hodnotaZ("--prehraj-sum"));
         },
     .popis = "hraje zkušební šum do výstupního zařízení (pro --test-prepnuti)"},
    {.volba = "--test-prepnuti",
     .druh = DruhHodnoty::slozka,
     .hodnota = "<složka>",
     .volby = volbyTestuPrepnuti,
     .strazce = Strazce::skutecnaDomena,
     .platnaHodnota =
         [](const QString& slozka) {
             // With the folder forgotten, the next option would stand in for it: in
             // "--test-prepnuti --prepinat-vystup" the element after the mode is
             // "--prepinat-vystup". It is refused here, and vstup answers with the usage and
             // status 2.
             return !slozka.isEmpty() && !slozka.startsWith(QLatin1String("--"));
         },
     .spust =
         [](KontextRezimu& k) {
             // Before anything reads the well-known folders: the tool
             // redirects them into its own folder.
             QCoreApplication aplikace(k.argc, k.argv);
             return testPrepnuti(hodnotaZ("--test-prepnuti"), ma("--prepinat-vystup"),
                                 ma("--prepinat-vstup"));
         },
     .popis = "nahrává 20\u00A0s a\u00A0mezitím přepne zvuková zařízení: přežije to nahrávka?"},
    radekMCP,
    {.volba = "--hlidac",
     .druh = DruhHodnoty::text,
     .hodnota = "<pid>",
     .strazce = Strazce::oddelenaData,
     .platnaHodnota = [](const QString& pid) { return celeCislo(pid).has_value(); },
     .spust = [](KontextRezimu&) { return rezimHlidace(hodnotaZ("--hlidac")); },
     .popis = "hlídá běžící aplikaci a\u00A0po pádu ji spustí znovu (spouští ho aplikace sama)"},
    {.volba = "--vypni-spousteni",
     .strazce = Strazce::ostraAplikace,
     .spust = [](KontextRezimu&) { return rezimVypniSpousteni(); },
     .popis = "vypne spouštění po přihlášení"},
    {.volba = "--zkontroluj-aktualizace",
     .volby = volbyAktualizaci,
     .strazce = Strazce::oddelenaDataVzdy,
     .spust = [](KontextRezimu&) { return rezimAktualizaci(); },
     .popis = "zkontroluje, jestli je novější verze, s\u00A0--instalovat ji i\u00A0nainstaluje"},
    {.volba = "--zpracuj",
     .druh = DruhHodnoty::text,
     .hodnota = "<id>",
     .strazce = Strazce::oddelenaDataVzdy,
     .spust = rezimZpracuj,
     .popis = "zpracuje nahrávku"},
    {.volba = "--import",
     .druh = DruhHodnoty::text,
     .hodnota = "<soubor>",
     .volby = volbyImportu,
     .strazce = Strazce::oddelenaDataVzdy,
     .spust = rezimImport,
     .popis = "naimportuje zvukový soubor a\u00A0zpracuje ho"},
    {.volba = "--detekce",
     .strazce = Strazce::skutecnaDomena,
     .spust =
         [](KontextRezimu&) {
             // With no process using the microphone nothing is printed and the status is still 0.
             for (const auto& [pid, identifikator] : DetektorHovoru::procesySMikrofonem()) {
                 vypis(QString::number(pid) + u'\t' + identifikator);
             }
             return 0;
         },
     .popis = "vypíše procesy, které používají mikrofon"},
    {.volba = volbaSnimky,
     .druh = DruhHodnoty::slozka,
     .hodnota = "<složka>",
     .strazce = Strazce::oddelenaDataVzdy,
     .spust =
         [](KontextRezimu& k) {
             if (k.snimky == nullptr) {
                 // The program file opens the renders' library for this
                 // mode.
                 vypisChybu(QStringLiteral("Kvelo: chybí část programu (kvelo-snimky.so)"));
                 return 1;
             }
             return k.snimky(k.argc, k.argv);
         },
     .popis = "uloží náhledy obrazovek aplikace"},
    {.volba = "--hlaseni",
     .druh = DruhHodnoty::slozka,
     .hodnota = "<složka>",
     .volby = volbyHlaseni,
     .strazce = Strazce::oddelenaDataVzdy,
     .spust =
         [](KontextRezimu& k) {
             QCoreApplication aplikace(k.argc, k.argv);
             return rezimHlaseni();
         },
     .popis = "připraví hlášení problému"},
    {.volba = "--co-pri-startu",
     .strazce = Strazce::skutecnaDomena,
     .spust = [](KontextRezimu&) { return rezimCoPriStartu(); },
     .popis = "vypíše, co udělá příští start"},
    {.volba = "--simuluj-start",
     .volby = volbySimulaceStartu,
     .strazce = Strazce::oddelenaDataVzdy,
     .spust =
         [](KontextRezimu& k) {
             QCoreApplication aplikace(k.argc, k.argv);
             return simulujStart(ma("--stahovat"));
         },
     .popis = "jednou projde kroky startu aplikace bez okna"},
    {.volba = "--simuluj-spolehlivost",
     .druh = DruhHodnoty::zbytek,
     .hodnota = "disk [--balast-mb N] | ticho <mic.wav> | schuzky --ja A.wav --ostatni B.wav "
                "--po-konci C.wav | prerus <mic.wav> [--pamet GB]",
     .strazce = Strazce::oddelenaDataVzdy,
     .spust =
         [](KontextRezimu& k) {
             // Declared before konec and so destroyed after it: an application object still exists
             // while konec is torn down.
             QCoreApplication aplikace(k.argc, k.argv);
             // The interruption scenario runs the processing queue.
             const KonecFronty konec;
             // The search finds the option, since this row is chosen only when it is among the
             // arguments. For "kvelo --simuluj-spolehlivost ticho mic.wav" i is 1 and the scenario
             // gets "ticho" and "mic.wav"; with nothing behind the option it gets an empty list.
             const qsizetype i = argumenty().indexOf(QStringLiteral("--simuluj-spolehlivost"));
             return simulujSpolehlivost(argumenty().mid(i + 1));
         },
     .popis = "přehraje jednu poruchu přes skutečné nahrávání, detekci a\u00A0zpracování"},
    {.volba = "--prevezmi-iphone",
     .strazce = Strazce::oddelenaDataVzdy,
     .spust = [](KontextRezimu&) { return rezimPrevzetiIPhone(); },
     .popis = "převezme přepisy z\u00A0telefonu"},
    {.volba = "--test",
     .strazce = Strazce::oddelenaDataVzdy,
     .spust =
         [](KontextRezimu& k) {
             QCoreApplication aplikace(k.argc, k.argv);
             Cesty::priprav(true);
             return Samotesty::spust(Samotesty::tabulka(), vypis);
         },
     .popis = "spustí vestavěné samotesty"},
    {.volba = "--help",
     .alias = "-h",
     .strazce = Strazce::skutecnaDomena,
     .spust =
         [](KontextRezimu&) {
             vypis(Napoveda::pouziti());
             return 0;
         },
     .popis = "vypíše tuhle nápovědu"},
    {.volba = "--version",
     .strazce = Strazce::skutecnaDomena,
     .spust =
         [](KontextRezimu&) {
             vypis(Napoveda::verze());
             return 0;
         },
     .popis = "vypíše verzi"},
    // The application itself, for a line without a mode; its test build
    // wants the folders redirected as well, which it judges itself.
    {.volba = "",
     .volby = volbyAplikace,
     .strazce = Strazce::skutecnaDomena,
     .spust = [](KontextRezimu& k) { return spustAplikaci(k.argc, k.argv); },
     .popis = "Bez režimu se spustí aplikace v\u00A0panelu:"},
};

}  // namespace

// The span refers to the constant table itself, so it and the pointers from the lookups below stay
// valid for the whole run and nobody frees them.
std::span<const Rezim> tabulkaRezimu() {
    return tabulka;
}

const Rezim* rezimSVolbou(const QString& argument) {
    for (const Rezim& r : tabulka) {
        // The application's empty option is passed over, because an empty argument would otherwise
        // count as naming it. The null test does the same for rows without a second spelling, as a
        // QLatin1String made from null equals an empty string.
        if (*r.volba != '\0' && (argument == QLatin1String(r.volba) ||
                                 (r.alias != nullptr && argument == QLatin1String(r.alias)))) {
            return &r;
        }
    }
    return nullptr;
}

// Searches in table order and returns the first match, so if two modes listed the same option, the
// earlier row would be given as its owner.
std::optional<std::pair<const Rezim*, const VolbaRezimu*>> volbaRezimu(const QString& argument) {
    for (const Rezim& r : tabulka) {
        for (const VolbaRezimu& v : r.volby) {
            if (argument == QLatin1String(v.nazev)) {
                return std::pair{&r, &v};
            }
        }
    }
    return std::nullopt;
}

const Rezim& zvolRezim(const QStringList& argumenty) {
    // The application's row remains the answer when no argument names a mode.
    const Rezim* zvoleny = &tabulka[std::size(tabulka) - 1];
    // Element 0 is the program path, not an option.
    for (qsizetype i = 1; i < argumenty.size(); ++i) {
        const Rezim* r = rezimSVolbou(argumenty[i]);
        // Both pointers lie in the same array, so comparing them compares row positions. For
        // "--test --import a.wav" the row of "--test" is taken first and then replaced by the
        // earlier "--import"; in the opposite order the second match changes nothing.
        if (r != nullptr && r < zvoleny) {
            zvoleny = r;
        }
        // What follows is that mode's, whatever it looks like.
        if (r != nullptr && r->druh == DruhHodnoty::zbytek) {
            // Without this stop, "--simuluj-spolehlivost disk --detekce" would run the detection
            // listing, whose row stands higher.
            break;
        }
    }
    return *zvoleny;
}

}  // namespace kvelo
