/*
 * Keeps a fixed set of sample projects, transcripts and recordings in code and, through zaloz(),
 * writes the projects and transcripts to the store. The table from ukazky() ties them together: a
 * row points into projekty() by position, places itself in time relative to now and carries its
 * paragraphs, numbered by kratke(). zaloz() deals with the projects first, then turns row after
 * row into a Prepis under a fixed id, so a second run replaces the samples instead of adding to
 * them. The two recordings are built from the current time on each call and only returned, while
 * projekty() and hlavniOdstavce() are built once and shared.
 */
#include "snimky/ukazky/KNUkazka.h"

#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/PromennaKvelo.h"
#include "store/Prepis.h"
#include "store/Projekty.h"
#include "store/Sklad.h"

#include <QFile>

namespace kvelo::KNUkazka {

namespace {

// The speaker labels shared by the conversations. zaloz() tells speakers apart by comparing these
// texts, so one spelling per speaker keeps its list of speakers free of doubles.
const QString ja = QStringLiteral("Já");
const QString ostatni = QStringLiteral("Ostatní");

// Turns UTF-8 literals into a Projekt. It leaves `duverny` alone; projekty() sets that afterwards
// for the one entry that needs it.
Projekt projekt(const char* nazev, const char* barva, const char* popis,
                std::initializer_list<const char*> slova) {
    Projekt p;
    p.nazev = QString::fromUtf8(nazev);
    p.barva = QString::fromUtf8(barva);
    p.popis = QString::fromUtf8(popis);
    for (const char* slovo : slova) {
        p.klicovaSlova.append(QString::fromUtf8(slovo));
    }
    return p;
}

// When a sample took place: `dnu` days before now at the time of day, or,
// for today's samples while that time is still ahead, `jinakPred` seconds
// before now.
struct Kdy {
    int dnu;
    int hodina;
    int minuta;
    // Read by datum() only when `dnu` is 0, so the rows for earlier days leave it out.
    qint64 jinakPred = 0;
};

QDateTime datum(const Kdy& kdy, const QDateTime& ted) {
    // Only the hour is compared, so the fallback also holds during the sample's own hour. For {0,
    // 14, 30, 3000} a render at 14:50 gives 14:00, which is 3000 seconds earlier, and one at 15:00
    // gives 14:30. Without the fallback a morning render would show a transcript from the future.
    if (kdy.dnu == 0 && ted.time().hour() <= kdy.hodina) {
        return ted.addSecs(-kdy.jinakPred);
    }
    return QDateTime(ted.date().addDays(-kdy.dnu), QTime(kdy.hodina, kdy.minuta));
}

// One row of the sample table. The texts are plain UTF-8 literals that zaloz() converts;
// `aplikace` and `popis` may be null, and zaloz() then leaves the transcript's field as it was
// constructed. The other texts must not be null, as they are converted unchecked.
struct Ukazka {
    const char* id;
    const char* nazev;
    // Index into projekty(); none: unassigned.
    int projekt;
    Kdy kdy;
    double delka;
    const char* zdroj;
    const char* aplikace;
    const char* popis;
    QList<Odstavec> odstavce;
};

// Paragraphs a few seconds apart, speakers as given.
QList<Odstavec> kratke(std::initializer_list<std::tuple<double, QString, const char*>> radky) {
    // The list's size before the append is the paragraph's number, so numbering starts at 0 and
    // follows the order given: three rows get 0, 1 and 2. The times are taken as they are, neither
    // sorted nor checked.
    QList<Odstavec> vysledek;
    for (const auto& [cas, kdo, text] : radky) {
        vysledek.append({static_cast<int>(vysledek.size()), cas, kdo, QString::fromUtf8(text)});
    }
    return vysledek;
}

// Builds the whole table anew on each call. The order of the rows is the order in which zaloz()
// writes and returns the files. The ids are constants and do not follow the dates, which datum()
// works out from `dnu` and the time of day; changing an id would leave the transcript stored under
// the old one in place.
QList<Ukazka> ukazky() {
    return {
        {hlavniId,
         "Konzultace: pronájem vozu",
         0,
         {0, 14, 30, 3000},
         2530,
         "mac",
         "Google Chrome",
         "Domluva ceny, kilometrů a připojištění na okruh pro listopadový sraz.",
         hlavniOdstavce()},
        {"20261118-100500",
         "Nový skript pro navolávání",
         1,
         {0, 10, 5, 10800},
         1092,
         "mac",
         "Zoom",
         "Úprava úvodní věty, odpovědi na námitky k ceně a předávání horkých leadů.",
         kratke({{3, ja,
                  "Úvodní věta je moc dlouhá, operátorky ji nestihnou říct, než to "
                  "lidé položí."},
                 {19, ostatni,
                  "Zkrátíme ji na jméno, firmu a jednu otázku. Na námitku k ceně "
                  "přidáme srovnání s konkurencí."},
                 {41, ja,
                  "A horké leady předáváme obchodníkům ještě ten den, nejpozději do "
                  "čtyř odpoledne."}})},
        {"20261117-090500",
         "Týdenní synchronizace webu",
         2,
         {1, 9, 5},
         1860,
         "mac",
         "Google Chrome",
         "Stav redesignu, termín spuštění a kdo dodá fotky produktů.",
         kratke({{5, ja, "Redesign úvodní stránky je hotový, zbývá košík a stránka produktu."},
                 {22, ostatni,
                  "Spuštění držíme na konci měsíce. Fotky produktů dodá klient "
                  "do pátku."}})},
        {"20261116-161000",
         "Rezervační systém: platby",
         3,
         {2, 16, 10},
         1560,
         "mac",
         "FaceTime",
         "Platby předem, vracení peněz za zrušenou lekci a testovací režim platební brány.",
         kratke({{4, ja, "Klientky budou platit lekce předem kartou při rezervaci."},
                 {27, ostatni,
                  "Když lekci zrušíme my, peníze se vrátí automaticky. Bránu "
                  "nejdřív vyzkoušíme v testovacím režimu."}})},
        {"20261115-113000",
         "Hovor Zoom",
         -1,
         {3, 11, 30},
         420,
         "mac",
         "Zoom",
         nullptr,
         kratke({{2, ja, "Slyšíme se? Posílám odkaz na sdílenou tabulku."},
                 {15, ostatni, "Mám ji, projdu ji a ozvu se zítra."}})},
        {"20261112-081500",
         "Nápady na zimní srazy",
         0,
         {6, 8, 15},
         248,
         "iphone",
         nullptr,
         "Diktát: trasy, termíny a spolupráce s polygonem v Mostě.",
         kratke({{0, QStringLiteral("Mluvčí"),
                  "Zimní sraz bych dal na polygon v Mostě, ideálně druhý víkend v lednu."},
                 {31, QStringLiteral("Mluvčí"),
                  "Trasa přes Krušné hory jen při suchu, jinak rovnou na polygon. Zeptat se "
                  "na cenu za celý den."}})},
        {"20261106-140000",
         "Ochutnávka vín: výběr na firemní akci",
         4,
         {12, 14, 0},
         1320,
         "mac",
         "Google Chrome",
         "Výběr šesti vín, ceny pro firmy a logistika dovozu.",
         kratke({{6, ja,
                  "Na akci potřebujeme šest vín, dvě bílá, dvě červená, růžové a "
                  "šumivé."},
                 {24, ostatni,
                  "Pro firmy dáváme slevu od třiceti lahví, dovoz zajistíme "
                  "sami do týdne."}})},
        {"20261024-170000",
         "Revize cockpitu a palubní desky",
         5,
         {25, 17, 0},
         900,
         "mac",
         "FaceTime",
         "Výběr materiálu na palubní desku a termín montáže.",
         kratke({{3, ja, "Palubní desku bych potáhl alcantarou, kůže se na slunci leskne."},
                 {18, ostatni, "Alcantara jde. Montáž zvládneme za dva týdny od objednání."}})},
    };
}

// A recording of this computer that ran from `zacatekPred` to `konecPred`
// seconds before now.
Seance nahravka(const QString& id, qint64 zacatekPred, qint64 konecPred, const QString& aplikace,
                const QString& bundleID) {
    // Read on each call, so the recording keeps its distance from the present however late it is
    // asked for. `zacatekPred` has to be the larger of the two, or the recording would end before
    // it starts.
    const QDateTime ted = Hodiny::tedUtc();
    Seance s;
    s.id = id;
    s.zacatek = ted.addSecs(-zacatekPred);
    s.konec = ted.addSecs(-konecPred);
    s.zdroj = QStringLiteral("mac");
    s.aplikace = aplikace;
    s.bundleID = bundleID;
    return s;
}

// Completes the stored project list instead of replacing it: projects already there stay, in their
// order, and missing samples go to the end. Names decide what is missing, so a stored project with
// a sample's name keeps its own colour, description and keywords.
void zalozProjekty() {
    if (!promennaKvelo("KVELO_PODPORA")) {
        return;
    }
    QList<Projekt> seznam = Projekty::nacti();
    for (const Projekt& p : projekty()) {
        const bool uzJe = std::any_of(seznam.cbegin(), seznam.cend(),
                                      [&p](const Projekt& q) { return q.nazev == p.nazev; });
        if (!uzJe) {
            seznam.append(p);
        }
    }
    // An added sample already carries the mark from projekty(); this loop is for a project of that
    // name that was in the list before and may lack it.
    for (Projekt& p : seznam) {
        if (p.nazev == projekty()[3].nazev) {
            p.duverny = true;
        }
    }
    try {
        Projekty::uloz(seznam);
    } catch (const Projekty::ProjektyChyba&) {
        // Logged by the store; the transcripts are written all the same.
    }
}

}  // namespace

// The order is part of the data: `Ukazka::projekt` holds positions in this list, and
// zalozProjekty() takes the project at index 3 as the confidential one. Inserting or moving an
// entry would silently assign transcripts to other projects.
const QList<Projekt>& projekty() {
    static const QList<Projekt> seznam = [] {
        QList<Projekt> p = {
            projekt("AUTOKLUB", "#4D9BFF",
                    "Komunita majitelů sportovních aut: srazy, členství Plus a Pro, pronájmy aut.",
                    {"AK Sport", "Autoklub Sport", "srazy", "komunita"}),
            projekt("CALL CENTRUM", "#FF6B5B",
                    "Call centrum klienta: skripty, navolávání a předávání leadů obchodníkům.",
                    {"Telemarket Plus", "navolávání", "operátor"}),
            projekt("WEB OBCHODU", "#5BC77A", "Web klientova obchodu: redesign, obsah a spuštění.",
                    {"Zahradnictví Lípa", "lipa-obchod.example"}),
            projekt("STUDIO CVIČENÍ", "#C46CF2", "Rezervační systém studia a platby za lekce.",
                    {"jóga", "rezervace", "PlatbaPlus"}),
            projekt("VINAŘSTVÍ", "#F26CB0", "Vinařství: firemní akce a dovoz vín.",
                    {"Vinařství Pod Skálou", "víno"}),
            projekt("PROJEKT46", "#3BC4C4", "Sportovní vůz: úpravy interiéru a kokpitu.",
                    {"Sport 46", "S46", "kokpit"}),
        };
        // Index 3 is "STUDIO CVIČENÍ", the same position zalozProjekty() reads; the two must
        // change together.
        p[3].duverny = true;
        return p;
    }();
    return seznam;
}

// Built once through kratke(), so the paragraphs are numbered 0 to 10. The first row of ukazky()
// uses this same list, which keeps the stored transcript and what callers get here identical.
const QList<Odstavec>& hlavniOdstavce() {
    static const QList<Odstavec> odstavce = kratke({
        {4, ja,
         "Dobrý den, děkuju, že jste si našel čas. Chtěl bych probrat ten pronájem na "
         "listopadový sraz."},
        {11, ostatni, "Dobrý den. Jasně, jde o to kupé na tři dny, od pátku do neděle?"},
        {24, ja,
         "Přesně tak. Vyzvedl bych ho v pátek ráno a vrátil v neděli večer. Kolik "
         "by to vyšlo?"},
        {37, ostatni,
         "Na tři dny je to devatenáct tisíc včetně pojištění. Kauce je třicet "
         "tisíc a vracíme ji do týdne po vrácení auta."},
        {62, ja, "A kolik kilometrů je v ceně? Na sraz je to tam a zpátky skoro šest set."},
        {75, ostatni, "V ceně je osm set kilometrů, každý další stojí osm korun."},
        {108, ostatni,
         "Jestli pojedete i na okruh, potřebujete připojištění na okruh. To je "
         "dva a půl tisíce za den jízdy."},
        {130, ja, "Na okruhu budeme jen v sobotu, takže jeden den připojištění."},
        {141, ostatni, "Dobře, připíšu to do smlouvy. Pošlu vám ji dnes odpoledne e-mailem."},
        {155, ja, "Výborně. A předání auta proběhne u vás v dílně?"},
        {164, ostatni,
         "Ano, v pátek od osmi. Vezměte si řidičák a občanku, projdeme auto "
         "spolu a podepíšeme předávací protokol."},
    });
    return odstavce;
}

QStringList zaloz() {
    zalozProjekty();
    QStringList soubory;
    // Taken once for the whole run, so that all samples are dated against the same moment even if
    // the hour or the day changes while they are being written.
    const QDateTime ted = Hodiny::ted();
    for (const Ukazka& u : ukazky()) {
        const QString id = QString::fromUtf8(u.id);
        // The earlier file is found by id, not by path, because the new path is worked out afresh
        // below and need not be the same. Removing it before the save is what makes this a
        // replacement without a kept version.
        if (const std::optional<Prepis> byl = Sklad::najdi(id)) {
            QFile::remove(byl->url);
        }
        Prepis p;
        p.id = id;
        p.nazev = QString::fromUtf8(u.nazev);
        // The transcript stores the project's name, not its index; a negative index stands for
        // unassigned and must be caught before it is used on the list. The name is written even
        // when zalozProjekty() has returned without touching the project list.
        p.projekt = u.projekt < 0 ? Projekt::nezarazeno : projekty()[u.projekt].nazev;
        p.datum = datum(u.kdy, ted);
        p.delka = u.delka;
        p.zdroj = QString::fromUtf8(u.zdroj);
        if (u.aplikace != nullptr) {
            p.aplikace = QString::fromUtf8(u.aplikace);
        }
        if (u.popis != nullptr) {
            p.popis = QString::fromUtf8(u.popis);
        }
        // Collects each speaker once, in the order of first appearance: Já, Ostatní, Já gives Já,
        // Ostatní.
        for (const Odstavec& o : u.odstavce) {
            if (!p.mluvci.contains(o.mluvci)) {
                p.mluvci.append(o.mluvci);
            }
        }
        p.telo = telo(u.odstavce);
        // Asked for after the other fields are filled, since the store is handed the whole
        // transcript to decide the path from.
        p.url = Sklad::cilovaCesta(p);
        try {
            // The path is taken from what the store returns. A failed sample adds nothing, so
            // positions in the result match the rows of ukazky() only when all were saved: if the
            // second fails, the second path belongs to the third row.
            soubory.append(Sklad::uloz(p).url);
        } catch (const SkladChyba& e) {
            log(QStringLiteral("Náhledy: ukázku ") + id + QStringLiteral(" nejde uložit: ") +
                e.popis());
        }
    }
    return soubory;
}

// Runs from 1900 to 200 seconds before now, a recording of 1700 seconds, or 28 minutes 20 seconds.
// The id is a constant and does not follow that start.
Seance zpracovavana() {
    Seance s = nahravka(QStringLiteral("20261118-151200"), 1900, 200,
                        QStringLiteral("Google Chrome"), QStringLiteral("com.google.Chrome"));
    s.stav = StavSeance::zpracovava;
    s.postup = 0.62;
    s.krok = QStringLiteral("Přepisuji stopu Ostatní…");
    return s;
}

// Starts five hours before now and lasts 18000 - 16740 = 1260 seconds, or 21 minutes.
Seance nepovedena() {
    Seance s = nahravka(QStringLiteral("20261118-091500"), 18000, 16740, QStringLiteral("Zoom"),
                        QStringLiteral("us.zoom.xos"));
    s.stav = StavSeance::chyba;
    s.chyba = QStringLiteral("Přepis stopy Já selhal: whisper-cli skončil s kódem 1.");
    return s;
}

// Searches the sample table, not the store, so it answers before zaloz() has run and also for a
// sample whose save failed.
std::optional<QString> nazev(const QString& id) {
    for (const Ukazka& u : ukazky()) {
        if (id == QLatin1String(u.id)) {
            return QString::fromUtf8(u.nazev);
        }
    }
    return std::nullopt;
}

// The one being processed comes first. Both are made anew, so two calls give slightly different
// times.
QList<Seance> zpracovavane() {
    return {zpracovavana(), nepovedena()};
}

}  // namespace kvelo::KNUkazka
