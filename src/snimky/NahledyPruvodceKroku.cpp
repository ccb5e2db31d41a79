/*
 * Builds scenes of single guide steps, each set in a plain column with its footer instead of the
 * whole window. A builder fills a local SluzbyNahledu, opens a model from it, drives the model or
 * the recording service into the wanted state and then wraps the step widget in a Scena. The
 * services object is gone once the builder returns, so what the picture still needs goes into the
 * scene's drzi list. The public function only pairs names with lambdas, so no model or widget
 * exists until a caller runs one.
 */
#include "PruvodceNahledu.h"
#include "SluzbyPruvodceNahledu.h"
#include "Snimky.h"

#include "app/pruvodce/PruvodceModel.h"
#include "core/Hodiny.h"
#include "nahrady/PruvodceUkazka.h"
#include "ui/pruvodce/PruvodceKrokHotovo.h"
#include "ui/pruvodce/PruvodceKrokPojmenovani.h"
#include "ui/pruvodce/PruvodceKrokProjekty.h"
#include "ui/pruvodce/PruvodceKrokZkusebni.h"
#include "ui/pruvodce/PruvodcePatickaView.h"
#include "ui/pruvodce/PruvodceVzhled.h"
#include "ui/pruvodceokno/PruvodceKrokView.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

// The renders of the guide's last four steps: naming, projects, the test
// meeting in each of its phases, and done with what can still be missing.
namespace kvelo {

namespace {

using P = PruvodcePovoleni;
using K = PruvodceKrok;
using M = PruvodceStavModelu;

// The step in the guide's content column, inset as the window shows it, on
// the window's colour, with its footer.
class SloupecKroku : public QWidget {
public:
    // The step comes in without a parent. Adding it to the layout makes this column its owner, and
    // the footer is owned the same way. The model is taken by reference and is not owned here.
    SloupecKroku(QWidget* krok, PruvodceModel& model, K k) {
        auto* sloupec = new QVBoxLayout(this);
        sloupec->setContentsMargins(PruvodceMiry::obsahVpravo, PruvodceMiry::obsahNahore,
                                    PruvodceMiry::obsahVpravo, PruvodceMiry::obsahDole);
        sloupec->setSpacing(0);
        // Stretch 1 against the footer's default 0 hands the spare height to the step and keeps
        // the footer at the bottom edge.
        sloupec->addWidget(krok, 1);
        sloupec->addWidget(new PruvodcePatickaView(model, k));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The colour is asked for with this widget at every paint and not stored, and the
        // temporary painter ends with the statement.
        QPainter(this).fillRect(rect(), PruvodceBarvy::pro(*this).okno);
    }
};

// Wraps a step of type Krok in its scene. Both the step and the footer are built on a reference to
// the model, so the scene takes a share of it in drzi; without that the model could end with the
// builder's own pointer. The type and the value `krok` must name the same step, or the footer
// would belong to another one.
template <class Krok>
std::unique_ptr<Scena> scena(std::shared_ptr<PruvodceModel> model, K krok) {
    auto s = std::make_unique<Scena>();
    s->drzi.push_back(model);
    s->pohled = std::make_unique<SloupecKroku>(new Krok(*model), *model, krok);
    s->velikost = PruvodceKrokView::velikost;
    return s;
}

// An empty `volba` means the user has not chosen yet, which is a different state from a refusal
// (false). Availability is set before the model is opened, the choice afterwards on the model
// itself.
std::unique_ptr<Scena> pojmenovani(std::optional<bool> volba, bool dostupne) {
    SluzbyNahledu s;
    s.pojmenovaniDostupne = dostupne;
    auto model = s.otevri(K::pojmenovani);
    // The choices are copied, changed and handed back whole, so the other ones keep the values the
    // model opened with.
    VolbyPruvodce volby = model->volby();
    volby.pojmenovaniVCloudu = volba;
    model->nastavVolby(volby);
    return scena<PruvodceKrokPojmenovani>(model, K::pojmenovani);
}

// `existujici` are projects the settings already hold, so they are in place before the model
// opens; `pole` is the content of the step's input fields and goes to the opened model.
std::unique_ptr<Scena> projekty(const QStringList& existujici, const QStringList& pole) {
    SluzbyNahledu s;
    s.nastaveni->projekty = existujici;
    auto model = s.otevri(K::projekty);
    model->nastavProjektyPole(pole);
    return scena<PruvodceKrokProjekty>(model, K::projekty);
}

// The finished test recording shown by the result scenes. The time is fixed at 14:30, but the day
// comes from Hodiny, so the date follows that clock. Its three paragraphs alternate between the
// others, the user and the others again.
VysledekZkusebniNahravky vysledek() {
    return {QStringLiteral("ukazka"),
            QStringLiteral("Týdenní plán a\u00A0nabídka pro klienta"),
            QDateTime(Hodiny::ted().date(), QTime(14, 30)),
            31,
            {{0, 2, PruvodceMluvci::ostatni, PruvodceUkazkaSchuzky::textCesky},
             {1, 10, PruvodceMluvci::ja,
              QStringLiteral(
                  "Tento týden dodělávám nabídku pro nového klienta a\u00A0chystám poradu "
                  "k\u00A0webu. Ve čtvrtek pošlu podklady a\u00A0v\u00A0pátek to spolu projdeme, "
                  "ať víme, co zbývá.")},
             {2, 21, PruvodceMluvci::ostatni, QStringLiteral("Dobře, tak v\u00A0pátek.")}}};
}

// The test step's phases. `do_` seconds of levels are recorded when the
// scene records; `konec` ends the recording with that event.
struct Zkouska {
    // The scenes below set these fields by designated initialisers, which have to follow the order
    // of declaration; moving a field here means reordering those lists. Fields left out keep these
    // defaults.
    bool ukazka = true;
    bool ztlumeno = false;
    M model = M::hotov();
    bool nahrat = false;
    // This and the fields below matter only with `nahrat` set; otherwise zkouska never reads them.
    bool cekaNaPovoleni = false;
    double do_ = 0;
    // Levels are functions of a time that return the strength of the sound, one for each side of
    // the call.
    Urovne ja = hlas(8.5);
    Urovne ostatni = ukazkaZazni();
    std::optional<UdalostZkusebniNahravky> konec;
};

// The order carries the state: services first, then the opened model, then the start of the
// recording, its events and levels, and the view last, so the step is built on a model that has
// already arrived.
std::unique_ptr<Scena> zkouska(const Zkouska& z) {
    SluzbyNahledu s;
    s.nahravka->ukazkaSchuzky = z.ukazka ? std::optional(PruvodceUkazka::ukazka()) : std::nullopt;
    s.nahravka->ztlumeno = z.ztlumeno;
    s.model = z.model;
    auto model = s.otevri(K::zkusebniNahravka);
    if (z.nahrat) {
        // The recording starts through the model's own action, so the model is already recording
        // when the service's events and levels come in.
        model->proved(PruvodceAkce::prosta(PruvodceAkce::Druh::nahrat));
        if (z.cekaNaPovoleni) {
            s.nahravka->posli({UdalostZkusebniNahravky::CekaNaPovoleni{}});
        }
        s.nahravka->urovne(z.do_, z.ja, z.ostatni);
        if (z.konec) {
            s.nahravka->posli(*z.konec);
        }
    }
    auto scena_ = scena<PruvodceKrokZkusebni>(model, K::zkusebniNahravka);
    // The recording service is shared with the scene because the local `s` ends on return.
    scena_->drzi.push_back(s.nahravka);
    return scena_;
}

// A fraction gives a known progress, 0.424 in one scene below; an empty value stands for
// transcribing with no progress to show.
UdalostZkusebniNahravky prepisuje(std::optional<double> postup) {
    return {UdalostZkusebniNahravky::Prepisuje{postup}};
}

// Shares its name with the five-argument builder of the done step below. The call without
// arguments, used as `.konec = hotovo()`, picks this event.
UdalostZkusebniNahravky hotovo() {
    return {UdalostZkusebniNahravky::Hotovo{vysledek()}};
}

// The done step with the language menu's options as the application
// installs them; the hook is put back when the scene ends.
std::unique_ptr<Scena> hotovo(P mikrofon, P zvuk, M modelPrepisu, std::optional<P> oznameni,
                              const QList<PruvodceProhlizec::Stav>& prohlizece) {
    // All answers of the services are set before the model is opened.
    SluzbyNahledu s;
    s.zaklad.opravneni->mikrofon = mikrofon;
    s.zaklad.opravneni->zvukSystemu = zvuk;
    s.model = modelPrepisu;
    s.nastaveni->oznameni = oznameni;
    const QStringList nazvy{QStringLiteral("Firefox"), QStringLiteral("Chromium")};
    // States are matched to the browsers by position. value(i) returns a default state where the
    // given list is shorter, so a short list does not read past its end.
    for (int i = 0; i < s.nastaveni->seznamProhlizecu.size(); ++i) {
        s.nastaveni->seznamProhlizecu[i].stav = prohlizece.value(i);
    }
    // Installed before the model and the step are made, so that both already find the languages;
    // moving it into drzi below ties it to the life of the scene.
    auto jazyk = jazykyNahledu();
    auto model = s.otevri(K::hotovo);
    auto scena_ = scena<PruvodceKrokHotovo>(model, K::hotovo);
    scena_->drzi.push_back(std::move(jazyk));
    return scena_;
}

}  // namespace

// Each entry holds a group, the name of the state and a lambda that builds a fresh scene on every
// call.
QList<Nahled> nahledyPruvodceKroku() {
    using S = PruvodceProhlizec::Stav;
    const QString pj = QStringLiteral("pruvodce-pojmenovani");
    const QString pp = QStringLiteral("pruvodce-projekty");
    const QString pz = QStringLiteral("pruvodce-zkusebni");
    const QString ph = QStringLiteral("pruvodce-hotovo");
    // Captured by value in the scene that uses it, because that lambda outlives this function.
    const QStringList osm{"Účetnictví",     "Nový web", "Klient Novák", "Nábor",
                          "Interní porady", "Školení",  "Marketing",    "Podpora"};
    return {
        {pj, QStringLiteral("bez-volby"), [] { return pojmenovani(std::nullopt, true); }},
        {pj, QStringLiteral("ano"), [] { return pojmenovani(true, true); }},
        {pj, QStringLiteral("nedostupne"), [] { return pojmenovani(false, false); }},
        {pp, QStringLiteral("prazdne"), [] { return projekty({}, {}); }},
        {pp, QStringLiteral("osm-existuje"),
         [osm] {
             return projekty(osm,
                             {QStringLiteral("Rekonstrukce"), QStringLiteral("Klient Dvořák")});
         }},
        {pz, QStringLiteral("pripraveno"), [] { return zkouska({}); }},
        {pz, QStringLiteral("pripraveno-ztlumeno"), [] { return zkouska({.ztlumeno = true}); }},
        {pz, QStringLiteral("ceka-na-povoleni"),
         [] { return zkouska({.nahrat = true, .cekaNaPovoleni = true}); }},
        {pz, QStringLiteral("nahrava-ukazka"),
         [] { return zkouska({.nahrat = true, .do_ = 5.3}); }},
        {pz, QStringLiteral("nahrava-ted-ty"),
         [] { return zkouska({.nahrat = true, .do_ = 12.4}); }},
        {pz, QStringLiteral("nahrava-bez-ukazky"),
         [] { return zkouska({.ukazka = false, .nahrat = true, .do_ = 9.1, .ja = hlas(1)}); }},
        {pz, QStringLiteral("prepisuje"),
         [] { return zkouska({.nahrat = true, .do_ = 20, .konec = prepisuje(0.424)}); }},
        {pz, QStringLiteral("prepisuje-bez-postupu"),
         [] { return zkouska({.nahrat = true, .do_ = 20, .konec = prepisuje(std::nullopt)}); }},
        {pz, QStringLiteral("ceka-na-model"),
         [] {
             // The recording has ended while the model is still at 150 of 600 million, a quarter,
             // so the transcription event carries no progress.
             return zkouska({.model = M::stahuje(150'000'000, 600'000'000),
                             .nahrat = true,
                             .do_ = 20,
                             .konec = prepisuje(std::nullopt)});
         }},
        {pz, QStringLiteral("model-chybi"),
         [] { return zkouska({.model = M::ceka(0, 600'000'000)}); }},
        {pz, QStringLiteral("model-stahuje"),
         [] { return zkouska({.model = M::stahuje(150'000'000, 600'000'000)}); }},
        {pz, QStringLiteral("model-chyba"),
         [] {
             return zkouska({.model = M::selhal(QStringLiteral("Model se nepodařilo stáhnout."))});
         }},
        {pz, QStringLiteral("chyba"),
         [] {
             // The error arrives as the closing event after two seconds of levels, so the step
             // goes through recording first.
             return zkouska({.nahrat = true,
                             .do_ = 2,
                             .konec = UdalostZkusebniNahravky{
                                 UdalostZkusebniNahravky::Chyba{PruvodceText::chybaKratka()}}});
         }},
        {pz, QStringLiteral("hotovo"),
         [] { return zkouska({.nahrat = true, .do_ = 30, .konec = hotovo()}); }},
        // The others' track stays silent: the sample was not heard.
        {pz, QStringLiteral("hotovo-nalezy"),
         [] {
             return zkouska({.nahrat = true,
                             .do_ = 30,
                             .ostatni = [](double) { return 0.01; },
                             .konec = hotovo()});
         }},
        {ph, QStringLiteral("vse-hotovo"),
         [] {
             return hotovo(P::povoleno, P::povoleno, M::hotov(), P::povoleno,
                           {S::povoleno, S::povoleno});
         }},
        {ph, QStringLiteral("chybi-mikrofon"),
         [] {
             // The refused microphone is the only refusal here; notifications and browsers are
             // merely not determined yet.
             return hotovo(P::zamitnuto, P::povoleno, M::hotov(), P::nezjisteno,
                           {S::nezjisteno, S::nezjisteno});
         }},
        {ph, QStringLiteral("zamitnuto"),
         [] {
             // Mixes the kinds of unfinished items: sound not determined, model a quarter
             // downloaded, notifications refused, and by position the first browser refused and
             // the second not running.
             return hotovo(P::povoleno, P::nezjisteno, M::stahuje(150'000'000, 600'000'000),
                           P::zamitnuto, {S::zamitnuto, S::nebezi});
         }},
    };
}

}  // namespace kvelo
