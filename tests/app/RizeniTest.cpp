/*
 * Checks the decisions in Rizeni: which state the icon shows, what follows when a call ends,
 * whether a trial goes on as a call, and which quit codes come from the system. The first three
 * run through tables of named cases, where each row holds the inputs and the expected answer. All
 * inputs go in as arguments, so no test sets up application state or needs another one to run
 * first. The tables also fix which rule wins when several apply, so a change in the order of the
 * rules shows up as a named row.
 */
#include "app/Rizeni.h"
#include "processing/Zpracovani.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using Rizeni::Navazani;
using Rizeni::StavIkony;
using Druh = StavIkony::Druh;

// The id is just the text of the status, so two recordings with the same status share an id, as in
// the row with {ceka, ceka}. Without postup the progress stays empty, which is not the same as 0.
Seance seance(StavSeance stav, std::optional<double> postup = std::nullopt) {
    Seance s;
    s.id = textStavu(stav);
    s.stav = stav;
    s.postup = postup;
    return s;
}

TEST(Rizeni, StavIkonyFirstMatchingRuleWins) {
    const Seance ceka = seance(StavSeance::ceka);
    const Seance zpracovava03 = seance(StavSeance::zpracovava, 0.3);
    const Seance zpracovava042 = seance(StavSeance::zpracovava, 0.42);
    const Seance chyba = seance(StavSeance::chyba);
    const Seance hotovo = seance(StavSeance::hotovo);
    Seance cekaNaModel = seance(StavSeance::ceka);
    // The status stays ceka; only this step sets the recording apart from a queued one. Alone it
    // leaves the icon at Druh::necinna, while a plain ceka beside it gives
    // zpracovani(std::nullopt).
    cekaNaModel.krok = Zpracovani::krokCekaNaModel;
    // Rows are filled by position, so swapping two neighbouring flags here would still compile and
    // quietly change what each row tests. Keep the fields in the order of the arguments of
    // stavIkony.
    struct Pripad {
        const char* nazev;
        bool nahrava, nabidka, upozorneni;
        QList<Seance> zpracovavane;
        bool problemModelu, nepripraveno, drobnost;
        StavIkony ocekavany;
    };
    // Recording wins over everything, then the offer, then not ready, then a warning, then the
    // list of recordings. While recording, a warning or a state of not being ready sets the flag
    // of nahravani, but a model problem or a minor problem does not. In the list, one recording in
    // processing hides both a model problem and a minor problem, and its progress is taken from
    // the first such item: {ceka, 0.42, 0.3} gives 0.42. With only waiting recordings the model
    // problem shows as a warning instead. A failed recording shows only when nothing waits or is
    // processed.
    const std::vector<Pripad> pripady{
        {"nothing at all", false, false, false, {}, false, false, false, {}},
        {"recording alone",
         true,
         false,
         false,
         {},
         false,
         false,
         false,
         StavIkony::nahravani(false)},
        {"recording with a warning",
         true,
         false,
         true,
         {},
         false,
         false,
         false,
         StavIkony::nahravani(true)},
        {"recording while not ready",
         true,
         false,
         false,
         {},
         false,
         true,
         false,
         StavIkony::nahravani(true)},
        {"recording hides offer, processing and model problem",
         true,
         true,
         false,
         {zpracovava03},
         true,
         false,
         true,
         StavIkony::nahravani(false)},
        {"offer and warning", false, true, true, {}, false, false, false, {Druh::nabidka}},
        {"offer while not ready", false, true, false, {}, false, true, false, {Druh::nabidka}},
        {"not ready, warning, processing 0.3",
         false,
         false,
         true,
         {zpracovava03},
         false,
         true,
         false,
         {Druh::nepripraveno}},
        {"warning with processing 0.3",
         false,
         false,
         true,
         {zpracovava03},
         false,
         false,
         false,
         {Druh::upozorneni}},
        {"minor problem, nothing in processing",
         false,
         false,
         false,
         {},
         false,
         false,
         true,
         {Druh::upozorneni}},
        {"minor problem, processing 0.3",
         false,
         false,
         false,
         {zpracovava03},
         false,
         false,
         true,
         StavIkony::zpracovani(0.3)},
        {"only a failed recording",
         false,
         false,
         false,
         {chyba},
         false,
         false,
         false,
         {Druh::upozorneni}},
        {"failed and waiting",
         false,
         false,
         false,
         {chyba, ceka},
         false,
         false,
         false,
         StavIkony::zpracovani(std::nullopt)},
        {"waiting, processing 0.42, failed",
         false,
         false,
         false,
         {ceka, zpracovava042, chyba},
         false,
         false,
         false,
         StavIkony::zpracovani(0.42)},
        {"the first one in processing gives the progress",
         false,
         false,
         false,
         {ceka, zpracovava042, zpracovava03},
         false,
         false,
         false,
         StavIkony::zpracovani(0.42)},
        {"model problem with only waiting recordings",
         false,
         false,
         false,
         {ceka, ceka},
         true,
         false,
         false,
         {Druh::upozorneni}},
        {"model problem while one is processed",
         false,
         false,
         false,
         {ceka, zpracovava03},
         true,
         false,
         false,
         StavIkony::zpracovani(0.3)},
        {"model problem with an empty list",
         false,
         false,
         false,
         {},
         true,
         false,
         false,
         {Druh::upozorneni}},
        {"done recordings are idle", false, false, false, {hotovo}, false, false, false, {}},
        {"recordings that wait for the model being downloaded are not in processing",
         false,
         false,
         false,
         {cekaNaModel, hotovo},
         false,
         false,
         false,
         {Druh::necinna, false, std::nullopt, true}},
        {"one waits for the model, another one is queued",
         false,
         false,
         false,
         {cekaNaModel, ceka},
         false,
         false,
         false,
         StavIkony::zpracovani(std::nullopt)},
        {"waiting for a model whose download failed",
         false,
         false,
         false,
         {cekaNaModel},
         true,
         false,
         false,
         {Druh::upozorneni}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        EXPECT_EQ(Rizeni::stavIkony(p.nahrava, p.nabidka, p.upozorneni, p.zpracovavane,
                                    p.problemModelu, p.nepripraveno, p.drobnost),
                  p.ocekavany);
    }
}

// Every call gets the same pid, so the pid cannot be what tells two applications apart here: the
// browser counts as another application than Zoom although both have 42.
ZjistenyHovor hovor(const QString& bundleID) {
    ZjistenyHovor h;
    h.bundleID = bundleID;
    h.aplikace = bundleID;
    h.pid = 42;
    return h;
}

// A call of one application ends while a meeting goes on in a browser.
TEST(Rizeni, NavazaniPoKonciHovoru) {
    const ZjistenyHovor zoom = hovor(QStringLiteral("us.zoom.xos"));
    const ZjistenyHovor prohlizec = hovor(QStringLiteral("org.mozilla.firefox"));
    // A separate object with the same contents, so the row for the same application depends on
    // equal values and not on one shared object.
    const ZjistenyHovor zoomZnovu = hovor(QStringLiteral("us.zoom.xos"));
    // Also passed as the never list in the row "never offered", because both lists hold bundle
    // identifiers.
    const QStringList vzdy{prohlizec.bundleID};
    const QSet<QString> odmitnuto{prohlizec.bundleID};
    struct Pripad {
        const char* nazev;
        std::optional<ZjistenyHovor> aktivni;
        RezimDetekce rezim;
        QStringList vzdy, nikdy;
        QSet<QString> odmitnuto;
        Navazani ocekavane;
    };
    // Countdown and automatic both lead to nahrat, and asking leads to nabidnout unless the
    // application is on the always list. That list does not help against a declined call or
    // detection that is off: both rows include it and still expect nic. The row for the same
    // application uses the automatic mode, which would otherwise record.
    const std::vector<Pripad> pripady{
        {"countdown", prohlizec, RezimDetekce::odpocet, {}, {}, {}, Navazani::nahrat(prohlizec)},
        {"automatic",
         prohlizec,
         RezimDetekce::automaticky,
         {},
         {},
         {},
         Navazani::nahrat(prohlizec)},
        {"ask", prohlizec, RezimDetekce::zeptat, {}, {}, {}, Navazani::nabidnout(prohlizec)},
        {"ask, always recorded",
         prohlizec,
         RezimDetekce::zeptat,
         vzdy,
         {},
         {},
         Navazani::nahrat(prohlizec)},
        {"never offered", prohlizec, RezimDetekce::odpocet, {}, vzdy, {}, Navazani::nic()},
        {"declined", prohlizec, RezimDetekce::automaticky, vzdy, {}, odmitnuto, Navazani::nic()},
        {"off", prohlizec, RezimDetekce::vypnuto, vzdy, {}, {}, Navazani::nic()},
        {"same application still active",
         zoomZnovu,
         RezimDetekce::automaticky,
         {},
         {},
         {},
         Navazani::nic()},
        {"no active call", std::nullopt, RezimDetekce::automaticky, {}, {}, {}, Navazani::nic()},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        EXPECT_EQ(Rizeni::navazani(zoom, p.aktivni, p.rezim, p.vzdy, p.nikdy, p.odmitnuto),
                  p.ocekavane);
    }
    // The follow-up carries the active call with all its fields.
    ZjistenyHovor jiny = prohlizec;
    // The name of the meeting is the only difference from prohlizec, whose own row for the
    // countdown expects nahrat(prohlizec). A result rebuilt from the bundle identifier alone would
    // compare equal and fail here.
    jiny.nazevSchuzky = QStringLiteral("Porada");
    EXPECT_NE(Rizeni::navazani(zoom, jiny, RezimDetekce::odpocet, {}, {}, {}),
              Navazani::nahrat(prohlizec));
}

TEST(Rizeni, ZkusebniPokracujeJakoHovor) {
    const ZjistenyHovor h = hovor(QStringLiteral("com.microsoft.teams2"));
    const QStringList tento{h.bundleID};
    struct Pripad {
        const char* nazev;
        RezimDetekce rezim;
        QStringList vzdy, nikdy;
        QSet<QString> odmitnuto;
        bool ocekavano;
    };
    // The answer is true in just those settings where navazani gives nahrat for another
    // application's call. Asking counts as no, since nobody has agreed yet, unless the application
    // is on the always list. Being off, on the never list or declined each outweighs the always
    // list, which is why those three rows fill it too.
    const std::vector<Pripad> pripady{
        {"automatic", RezimDetekce::automaticky, {}, {}, {}, true},
        {"countdown", RezimDetekce::odpocet, {}, {}, {}, true},
        {"ask", RezimDetekce::zeptat, {}, {}, {}, false},
        {"ask, always recorded", RezimDetekce::zeptat, tento, {}, {}, true},
        {"off, always recorded", RezimDetekce::vypnuto, tento, {}, {}, false},
        {"never offered", RezimDetekce::automaticky, tento, tento, {}, false},
        {"declined", RezimDetekce::automaticky, tento, {}, {h.bundleID}, false},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        EXPECT_EQ(Rizeni::zkusebniPokracujeJakoHovor(h, p.rezim, p.vzdy, p.nikdy, p.odmitnuto),
                  p.ocekavano);
    }
}

TEST(Rizeni, UkonceniSystemem) {
    for (const char* k : {"logo", "rlgo", "rrst", "rsdn", "rest", "shut"}) {
        SCOPED_TRACE(k);
        // The loop variable is a pointer and has lost the length of its literal, so the four
        // letters and the terminator are spelled out to match the form of a literal such as
        // "quit".
        EXPECT_TRUE(Rizeni::ukonceniSystemem(Rizeni::kod({k[0], k[1], k[2], k[3], '\0'})));
    }
    EXPECT_FALSE(Rizeni::ukonceniSystemem(Rizeni::kod("quit")));
    // Neither a zero code nor a missing one counts as the system ending the session, so a quit
    // without a known reason is treated like one by the user.
    EXPECT_FALSE(Rizeni::ukonceniSystemem(0));
    EXPECT_FALSE(Rizeni::ukonceniSystemem(std::nullopt));
    // The first letter lands in the highest byte: l is 0x6c, o is 0x6f, g is 0x67 and o is 0x6f
    // again. Packing in the opposite order would give 0x6f676f6c.
    EXPECT_EQ(Rizeni::kod("logo"), 0x6c6f676fu);
}

}  // namespace
}  // namespace kvelo
