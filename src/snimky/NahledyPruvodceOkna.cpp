/*
 * Describes states of the whole guide window as data and turns each description into a scene on
 * demand. Two static tables hold the Okno entries, and okno() plays one: it resets the
 * permissions, applies the entry's services, opens the model, runs the entry's actions and finally
 * sets the step, progress and skipped steps to show. The small helpers above the tables are the
 * vocabulary the entries are written in. The lambdas handed out refer to entries in the tables,
 * which therefore have to live as long as the program.
 */
#include "SluzbyPruvodceNahledu.h"
#include "Snimky.h"

#include "app/pruvodce/PruvodceModel.h"
#include "models/ModelWhisper.h"
#include "nahrady/PruvodceUkazka.h"
#include "ui/pruvodceokno/PruvodceView.h"

// The guide's whole window in every state worth reviewing: one scene for
// each step, then the variants, each light and dark, and a sheet of the
// eight steps.
namespace kvelo {

namespace {

using P = PruvodcePovoleni;
using K = PruvodceKrok;
using M = PruvodceStavModelu;
using N = ZkusebniSchuzka::Nalez;

// One state of the window: the step shown, how far the user got and what
// was skipped, the services as they answer, and what the scene does with
// the model once the step is entered.
struct Okno {
    // Entries are written positionally, so the order of these fields is part of every table row; a
    // new field belongs at the end, with a default.
    QString nazev;
    K krok;
    // Runs before the model is opened, so it decides what the model finds; left empty, the
    // defaults from okno() stand.
    std::function<void(SluzbyNahledu&)> sluzby = {};
    // Runs on the opened model, also with the services at hand so that it can send recording
    // events.
    std::function<void(PruvodceModel&, SluzbyNahledu&)> nastav = {};
    // Left empty when the row makes no claim about progress; rows such as 5a name a later step
    // than the one shown.
    std::optional<K> nejdale = std::nullopt;
    QSet<K> preskoceno = {};
    // Copied to the scene as its settling time. The done step in the main table asks for 1450
    // instead.
    int usazeniMs = 350;
};

// Both permissions allowed and the computer's sound heard.
void povoleno(SluzbyNahledu& s) {
    // The signature matches Okno::sluzby, so rows name this function directly; others call it
    // first and then change single answers.
    s.zaklad.opravneni->mikrofon = P::povoleno;
    s.zaklad.opravneni->zvukSystemu = P::povoleno;
}

// Allowing the sound is not enough for it to count as heard: the check has to be run as well. Row
// 3c leaves this call out to show permission without a check, and 3b runs it with `kontrola`
// turned off.
void slysi(PruvodceModel& m) {
    m.spustKontrolu();
}

// Fills both histories to their full length with generated speech, scaled by a strength for each
// side. It replaces whatever a check or a recording left behind, so it has to come after them. Row
// 7, for example, starts recording and then sets 0.12 for the user and 0.75 for the others at time
// 5.
void urovne(PruvodceModel& m, double sila, double silaOstatnich,
            std::optional<double> cas = std::nullopt) {
    PruvodceUrovne& u = m.urovne();
    // Without this the generated levels would be appended to those already there.
    u.vynuluj();
    for (const double l : PruvodceUkazka::rec(PruvodceUrovne::delkaHistorie, 1.3, sila)) {
        u.pridejJa(l);
    }
    for (const double l : PruvodceUkazka::rec(PruvodceUrovne::delkaHistorie, 4.1, silaOstatnich)) {
        u.pridejOstatni(l);
    }
    // Rows that show no running time leave this out.
    if (cas) {
        u.nastavCas(*cas);
    }
}

// Applies a change to a copy of the choices and returns the whole set to the model, so a row has
// to name only what it changes.
void volby(PruvodceModel& m, const std::function<void(VolbyPruvodce&)>& zmen) {
    VolbyPruvodce v = m.volby();
    zmen(v);
    m.nastavVolby(v);
}

void potvrzeno(PruvodceModel& m) {
    volby(m, [](VolbyPruvodce& v) { v.odpovednostPotvrzena = true; });
}

// The test recording started; `urovne` seconds of levels of the two voices
// arrive, then `konec`.
void nahravej(PruvodceModel& m, SluzbyNahledu& s, double do_, const Urovne& ja,
              const Urovne& ostatni, std::optional<UdalostZkusebniNahravky> konec = {}) {
    // The start goes through the model and the rest through the service, so the recording must be
    // started before any level or event is sent. Several rows pass 0 seconds and empty level
    // functions and draw the histories themselves with urovne() afterwards.
    m.proved(PruvodceAkce::prosta(PruvodceAkce::Druh::nahrat));
    s.nahravka->urovne(do_, ja, ostatni);
    if (konec) {
        s.nahravka->posli(*konec);
    }
}

// The sample result, whole or cut to its first or last paragraph.
VysledekZkusebniNahravky vysledekUkazky(std::optional<bool> prvni = std::nullopt) {
    // Empty keeps the whole result, true keeps the first paragraph and false the last. Cutting
    // needs at least one paragraph in the sample, since front() and back() have no meaning on an
    // empty list.
    VysledekZkusebniNahravky v = PruvodceUkazka::vysledek();
    if (prvni) {
        v.odstavce = {*prvni ? v.odstavce.front() : v.odstavce.back()};
    }
    return v;
}

UdalostZkusebniNahravky hotovaUkazka(std::optional<bool> prvni = std::nullopt) {
    return {UdalostZkusebniNahravky::Hotovo{vysledekUkazky(prvni)}};
}

// A test result on the done step: the recording is made on the test step.
void vysledekNaHotovo(PruvodceModel& m, SluzbyNahledu& s) {
    // Leaves the model on the test step; okno() moves it to the done step afterwards, when it
    // applies the row's own step.
    m.nastavNahled(K::zkusebniNahravka);
    nahravej(m, s, 0, {}, {}, hotovaUkazka());
}

const QList<Okno>& hlavni() {
    // Static because nahledy() hands out lambdas that refer to these rows; a list built anew for
    // each call would leave them dangling.
    static const QList<Okno> vse{
        {"1-vitej", K::vitej},
        {"2-mikrofon", K::mikrofon,
         [](SluzbyNahledu& s) { s.zaklad.opravneni->mikrofon = P::povoleno; },
         [](PruvodceModel& m, SluzbyNahledu&) { urovne(m, 1, 0); }},
        {"3-zvuk-ostatnich", K::zvukOstatnich, povoleno,
         [](PruvodceModel& m, SluzbyNahledu&) {
             slysi(m);
             // Only the others' history is emptied, so the tone replaces what the check may have
             // left there and the user's side is not touched.
             m.urovne().vynulujOstatni();
             for (const double l : PruvodceUkazka::ton()) {
                 m.urovne().pridejOstatni(l);
             }
         }},
        {"4-pravidla", K::pravidla, povoleno,
         [](PruvodceModel& m, SluzbyNahledu&) {
             slysi(m);
             potvrzeno(m);
         }},
        {"5-pojmenovani", K::pojmenovani, povoleno,
         [](PruvodceModel& m, SluzbyNahledu&) {
             slysi(m);
             potvrzeno(m);
         }},
        {"6-projekty", K::projekty, povoleno,
         [](PruvodceModel& m, SluzbyNahledu&) {
             slysi(m);
             QStringList pole = m.projektyPole();
             // Grows the list to two fields when it is shorter, so the indexed writes below are
             // valid, and never cuts a longer one: 1 becomes 2, while 4 stays 4.
             pole.resize(std::max<qsizetype>(pole.size(), 2));
             pole[0] = QStringLiteral("Nový web");
             pole[1] = QStringLiteral("Klient Sever");
             m.nastavProjektyPole(pole);
         }},
        {"7-zkusebni-schuzka", K::zkusebniNahravka, povoleno,
         [](PruvodceModel& m, SluzbyNahledu& s) {
             slysi(m);
             nahravej(m, s, 0, {}, {});
             // Has to follow the start of the recording, which would otherwise come after the
             // drawn levels.
             urovne(m, 0.12, 0.75, 5);
         }},
        {"8-hotovo",
         K::hotovo,
         [](SluzbyNahledu& s) {
             povoleno(s);
             // Set after povoleno, which leaves notifications alone, so this one answer stays open
             // among the allowed ones.
             s.nastaveni->oznameni = P::nezjisteno;
         },
         [](PruvodceModel& m, SluzbyNahledu& s) {
             slysi(m);
             vysledekNaHotovo(m, s);
         },
         std::nullopt,
         {},
         1450},
    };
    return vse;
}

// Replaces the whole browser list, and allows both permissions so that only notifications and
// browsers differ between the rows using it.
void prohlizece(SluzbyNahledu& s, P oznameni, const QList<PruvodceProhlizec>& seznam) {
    povoleno(s);
    s.nastaveni->oznameni = oznameni;
    s.nastaveni->seznamProhlizecu = seznam;
}

PruvodceProhlizec prohlizec(const char* id, const char* nazev, PruvodceProhlizec::Stav stav) {
    return {QString::fromUtf8(id), QString::fromUtf8(nazev), stav};
}

// A constant 0.01 stands for a silent track: a faint level and not an exact zero.
Urovne ticho() {
    return [](double) { return 0.01; };
}

const QList<Okno>& navic() {
    using S = PruvodceProhlizec::Stav;
    // The computer's sound stays not determined, as okno() set it.
    const auto jenMikrofon = [](SluzbyNahledu& s) { s.zaklad.opravneni->mikrofon = P::povoleno; };
    const auto slysiAPotvrzeno = [](PruvodceModel& m, SluzbyNahledu&) {
        slysi(m);
        potvrzeno(m);
    };
    const auto jenSlysi = [](PruvodceModel& m, SluzbyNahledu&) { slysi(m); };
    // Static for the same reason as the main table. The shared lambdas above are copied into the
    // rows, so they need not outlive the first call.
    static const QList<Okno> vse{
        {"2a-mikrofon-pred-povolenim", K::mikrofon},
        {"2b-mikrofon-zamitnuto", K::mikrofon,
         [](SluzbyNahledu& s) { s.zaklad.opravneni->mikrofon = P::zamitnuto; },
         [](PruvodceModel& m, SluzbyNahledu&) {
             // The refusal is already in place; running the action as well shows the step after
             // the user has asked for the settings.
             m.proved(PruvodceAkce::otevritNastaveni(PruvodceOpravneni::mikrofon));
         }},
        {"2c-mikrofon-bez-serveru", K::mikrofon,
         [](SluzbyNahledu& s) { s.zaklad.opravneni->server = PruvodceServerZvuku::nebezi; },
         [](PruvodceModel& m, SluzbyNahledu&) { m.proved(m.paticka().hlavni->akce); }},
        {"3a-zvuk-pred-povolenim", K::zvukOstatnich, jenMikrofon},
        {"3b-zvuk-ticho", K::zvukOstatnich,
         [](SluzbyNahledu& s) {
             s.zaklad.opravneni->mikrofon = P::povoleno;
             // Makes the check that jenSlysi starts find no sound.
             s.zaklad.opravneni->kontrola = false;
         },
         jenSlysi},
        {"4a-pravidla-nepotvrzeno", K::pravidla, povoleno, jenSlysi},
        {"5a-pojmenovani-vybrano", K::pojmenovani, povoleno,
         [](PruvodceModel& m, SluzbyNahledu&) {
             slysi(m);
             // The row names the test step as the farthest one, so this is a user who came back to
             // a step already passed.
             volby(m, [](VolbyPruvodce& v) { v.pojmenovaniVCloudu = true; });
         },
         K::zkusebniNahravka},
        {"6a-projekty-prazdne", K::projekty, povoleno, jenSlysi},
        {"6b-projekty-uz-existuji", K::projekty,
         [](SluzbyNahledu& s) {
             povoleno(s);
             s.nastaveni->projekty = {QStringLiteral("Nový web"), QStringLiteral("Účetnictví")};
         },
         [](PruvodceModel& m, SluzbyNahledu&) {
             slysi(m);
             QStringList pole = m.projektyPole();
             // One field is enough here; an empty list grows to 1 and a longer one keeps its
             // length.
             pole.resize(std::max<qsizetype>(pole.size(), 1));
             pole[0] = QStringLiteral("Nábor");
             m.nastavProjektyPole(pole);
         }},
        {"7a-zkusebni-pripraveno", K::zkusebniNahravka, povoleno, jenSlysi},
        {"7b-zkusebni-prepisuje", K::zkusebniNahravka, povoleno,
         [](PruvodceModel& m, SluzbyNahledu& s) {
             slysi(m);
             nahravej(m, s, 0, {}, {},
                      UdalostZkusebniNahravky{UdalostZkusebniNahravky::Prepisuje{0.62}});
             // Drawn after the transcription event, so the histories are full although no seconds
             // of levels were sent.
             urovne(m, 1, 0.75);
         }},
        {"7c-zkusebni-model-stahuje", K::zkusebniNahravka,
         [](SluzbyNahledu& s) {
             povoleno(s);
             s.model = M::stahuje(312'000'000, velikostModeluPrepisu);
         },
         jenSlysi},
        {"7d-zkusebni-ceka-na-model", K::zkusebniNahravka,
         [](SluzbyNahledu& s) {
             povoleno(s);
             s.model = M::stahuje(401'000'000, velikostModeluPrepisu);
         },
         [](PruvodceModel& m, SluzbyNahledu& s) {
             slysi(m);
             // The recording is over but the model is still downloading, so the progress is empty,
             // unlike the 0.62 of row 7b.
             nahravej(m, s, 0, {}, {},
                      UdalostZkusebniNahravky{UdalostZkusebniNahravky::Prepisuje{std::nullopt}});
             urovne(m, 1, 0.75);
         }},
        {"7e-zkusebni-model-chyba", K::zkusebniNahravka,
         [](SluzbyNahledu& s) {
             povoleno(s);
             s.model = M::selhal(QStringLiteral("Počítač není připojený k\u00A0internetu."));
         },
         jenSlysi},
        {"7f-zkusebni-ted-ty", K::zkusebniNahravka, povoleno,
         [](PruvodceModel& m, SluzbyNahledu& s) {
             slysi(m);
             nahravej(m, s, 0, {}, {});
             urovne(m, 1, 0.05, 13);
         }},
        {"7g-zkusebni-hotovo", K::zkusebniNahravka, povoleno,
         [](PruvodceModel& m, SluzbyNahledu& s) {
             slysi(m);
             nahravej(m, s, 0, {}, {}, hotovaUkazka());
         }},
        // The microphone hears the speakers, and the user says nothing.
        {"7h-zkusebni-hotovo-nalezy", K::zkusebniNahravka, povoleno,
         [](PruvodceModel& m, SluzbyNahledu& s) {
             slysi(m);
             // The same level function feeds both tracks, so the microphone rises and falls with
             // the others, and the result keeps only the first paragraph.
             nahravej(m, s, 30, ukazkaZazni(), ukazkaZazni(), hotovaUkazka(true));
         }},
        {"7i-zkusebni-bez-zvuku-ostatnich", K::zkusebniNahravka, jenMikrofon,
         [](PruvodceModel& m, SluzbyNahledu& s) {
             // No check is run, since the sound was not allowed. The user's voice meets a silent
             // other side, and the result keeps the last paragraph.
             nahravej(m, s, 30, hlas(8.5), ticho(), hotovaUkazka(false));
         }},
        {"7j-zkusebni-ztlumeno", K::zkusebniNahravka,
         [](SluzbyNahledu& s) {
             povoleno(s);
             s.nahravka->ztlumeno = true;
         },
         jenSlysi},
        // The tallest ready step: both notes under the model's state.
        {"7j2-zkusebni-ztlumeno-bez-modelu", K::zkusebniNahravka,
         [](SluzbyNahledu& s) {
             povoleno(s);
             s.nahravka->ztlumeno = true;
             s.model = M::ceka(0, velikostModeluPrepisu);
         },
         jenSlysi},
        {"7k-zkusebni-ceka-na-povoleni", K::zkusebniNahravka,
         [](SluzbyNahledu& s) { s.zaklad.opravneni->zvukSystemu = P::povoleno; },
         [](PruvodceModel& m, SluzbyNahledu&) { m.nastavNahledCekaniNaPovoleni(); }},
        {"7l-zkusebni-bez-mikrofonu", K::zkusebniNahravka,
         [](SluzbyNahledu& s) {
             s.zaklad.opravneni->mikrofon = P::zamitnuto;
             s.zaklad.opravneni->zvukSystemu = P::povoleno;
         },
         [](PruvodceModel& m, SluzbyNahledu& s) {
             // The mirror of 7i: the user's track is the silent one and the first paragraph
             // remains.
             nahravej(m, s, 30, ticho(), ukazkaZazni(), hotovaUkazka(true));
         }},
        {"8a-hotovo-vse-povoleno", K::hotovo,
         [](SluzbyNahledu& s) {
             // The service's own list is passed back to it, so the browsers stay as they are and
             // the loop below changes just their state.
             prohlizece(s, P::povoleno, s.nastaveni->seznamProhlizecu);
             for (PruvodceProhlizec& p : s.nastaveni->seznamProhlizecu) {
                 p.stav = S::povoleno;
             }
         },
         [](PruvodceModel& m, SluzbyNahledu&) {
             slysi(m);
             volby(m, [](VolbyPruvodce& v) { v.rezim = RezimDetekce::odpocet; });
         }},
        {"8b-hotovo-preskoceno",
         K::hotovo,
         [](SluzbyNahledu& s) {
             // The row names the skipped steps itself and runs nothing on the model; the
             // computer's sound stays not determined.
             s.zaklad.opravneni->mikrofon = P::zamitnuto;
             s.nastaveni->oznameni = P::nezjisteno;
             s.model = M::stahuje(120'000'000, velikostModeluPrepisu);
         },
         {},
         K::hotovo,
         {K::mikrofon, K::zkusebniNahravka}},
        // No sound server: the note says what to start and shows the command.
        {"8e-hotovo-bez-serveru",
         K::hotovo,
         [](SluzbyNahledu& s) {
             s.zaklad.opravneni->server = PruvodceServerZvuku::nebezi;
             s.nastaveni->oznameni = P::nezjisteno;
             s.model = M::stahuje(120'000'000, velikostModeluPrepisu);
         },
         {},
         K::hotovo,
         {K::mikrofon, K::zvukOstatnich, K::zkusebniNahravka}},
        {"8c-hotovo-zakazano", K::hotovo,
         [](SluzbyNahledu& s) {
             // Uses its own two browsers instead of the service's list, so one allowed and one
             // refused stand side by side.
             prohlizece(s, P::zamitnuto,
                        {prohlizec("firefox", "Firefox", S::povoleno),
                         prohlizec("google-chrome", "Google Chrome", S::zamitnuto)});
         },
         jenSlysi},
        {"8d-hotovo-prohlizec-nebezi", K::hotovo,
         [](SluzbyNahledu& s) {
             prohlizece(s, P::povoleno,
                        {prohlizec("firefox", "Firefox", S::povoleno),
                         prohlizec("google-chrome", "Google Chrome", S::nebezi)});
         },
         jenSlysi},
        {"3c-zvuk-povoleno-bez-kontroly", K::zvukOstatnich, povoleno},
        {"3d-zvuk-bez-mikrofonu",
         K::zvukOstatnich,
         [](SluzbyNahledu& s) { s.zaklad.opravneni->zvukSystemu = P::povoleno; },
         {},
         K::zvukOstatnich,
         {K::mikrofon}},
        {"4b-pravidla-rezim-automaticky", K::pravidla, povoleno,
         [](PruvodceModel& m, SluzbyNahledu&) {
             slysi(m);
             // Both choices are changed in one pass, so the model is given the new set once.
             volby(m, [](VolbyPruvodce& v) {
                 v.rezim = RezimDetekce::automaticky;
                 v.odpovednostPotvrzena = true;
             });
         }},
        {"5b-pojmenovani-nedostupne", K::pojmenovani,
         [](SluzbyNahledu& s) {
             povoleno(s);
             s.pojmenovaniDostupne = false;
         },
         slysiAPotvrzeno},
    };
    return vse;
}

// Rebuilds everything on each call, so no state leaks from one scene to the next. The order
// matters: the reset comes before the row's services, so the row wins; the services come before
// the model, which is opened on them; the row's actions come before the final nastavNahled.
std::unique_ptr<Scena> okno(const Okno& o) {
    SluzbyNahledu s;
    // Nothing asked yet, as on a first start.
    s.zaklad.opravneni->mikrofon = P::nezjisteno;
    s.zaklad.opravneni->zvukSystemu = P::nezjisteno;
    s.nahravka->ukazkaSchuzky = PruvodceUkazka::ukazka();
    if (o.sluzby) {
        o.sluzby(s);
    }
    // Made before the model and the view, and kept by the scene for as long as the picture needs
    // the languages.
    auto jazyk = jazykyNahledu();
    auto model = s.otevri(o.krok);
    if (o.nastav) {
        o.nastav(*model, s);
    }
    // Comes last so that it overrides any step the row's actions moved to, as vysledekNaHotovo
    // does.
    model->nastavNahled(o.krok, o.nejdale, o.preskoceno);
    auto scena = std::make_unique<Scena>();
    scena->drzi.push_back(std::move(jazyk));
    scena->drzi.push_back(model);
    // The local services end with this function, but the recording service may still be needed by
    // the model, so the scene keeps a share.
    scena->drzi.push_back(s.nahravka);
    auto pohled = std::make_unique<PruvodceView>(*model);
    // Without fades: a picture taken mid-way would differ from run to run.
    pohled->nastavOmezitPohyb(true);
    scena->pohled = std::move(pohled);
    // A function and not a text, so the title is fetched when it is asked for.
    scena->titulekOkna = [] { return PruvodceText::titulekOkna(); };
    scena->usazeniMs = o.usazeniMs;
    return scena;
}

QList<Nahled> nahledy(const QList<Okno>& okna) {
    QList<Nahled> vysledek;
    for (const Okno& o : okna) {
        // Captures the row by reference, so `okna` must outlive the returned list. Both callers
        // pass static tables; a temporary list would dangle.
        vysledek.append({QStringLiteral("pruvodce"), o.nazev, [&o] { return okno(o); }});
    }
    return vysledek;
}

}  // namespace

QList<Nahled> nahledyOknaPruvodce() {
    return nahledy(hlavni());
}

QList<Nahled> nahledyVariantPruvodce() {
    return nahledy(navic());
}

}  // namespace kvelo
