/*
 * Brings the application's messages to the user by two routes: desktop notifications with an
 * optional own panel, and the notice card held in ZverejnenyStav. Static oznam() serves callers
 * without a controller, while the instance methods decide what goes on the card, what is notified,
 * or both. Recording warnings share the silence fields and ohlaseneProblemy_, which novaNahravka()
 * has to clear before a recording's first tick or problem and konecNahravky() still reads at its
 * end. A warning on the card is recognised by its exact text, so the wording doubles as its
 * identity.
 */
#include "app/OvladacUpozorneni.h"

#include "app/OknaAplikace.h"
#include "app/ZverejnenyStav.h"
#include "brand/Znacka.h"
#include "core/Cesty.h"
#include "core/Hodiny.h"
#include "core/Identita.h"
#include "core/Log.h"
#include "core/MistoNabidky.h"
#include "core/NastaveniSystemu.h"
#include "core/PravidlaVlaken.h"
#include "core/VychoziSlozka.h"
#include "permissions/HlaskyPovoleni.h"
#include "platform/oznameni/Oznameni.h"
#include "recorder/MistoNaDisku.h"
#include "recorder/Pripravenost.h"
#include "store/Knihovna.h"

#include <QProcessEnvironment>

namespace kvelo {

namespace {

// A level equal to this already counts as sound; silence is strictly below it.
constexpr float prahTichaSystemu = 0.002F;
// In seconds. zpravaTicho spells out the same 45, so the two have to change together.
constexpr double tichoPredVarovanim = 45;

// Made at first use and empty until nastavPanel(), so the static methods work before any
// controller exists. Both functions may be empty, and calling an empty std::function throws, hence
// the test before each call.
OvladacUpozorneni::PanelHlasek& panelHlasek() {
    static OvladacUpozorneni::PanelHlasek panel;
    return panel;
}

// The application's one notice controller, whose signal reports every
// message; none before the controllers are made.
OvladacUpozorneni* jediny = nullptr;

}  // namespace

// konecNahravky(), hlidejTicho() and skryt() compare the card with this text to tell the silence
// warning from other notices; a variant of the wording put on the card would not be recognised and
// would not be cleared.
const QString OvladacUpozorneni::zpravaTicho = QStringLiteral(
    "Ze zvuku počítače 45\u00A0s\u00A0nic nejde. Pokud ostatní slyšíš, zkontroluj výstup "
    "v\u00A0Nastavení "
    "systému\u00A0›\u00A0Zvuk.");

QString OvladacUpozorneni::zpravaOznameniVypnuta(bool bezListy) {
    return HlaskyPovoleni::oznameniVypnuta(bezListy);
}

// The year 1 start lies over sixty billion seconds back, so the spacing test in varujPredStartem()
// passes the first time. The library is not asked for here, only the function that gives it is
// kept.
OvladacUpozorneni::OvladacUpozorneni(ZverejnenyStav& stav, std::function<Knihovna&()> knihovna)
    : stav_(stav),
      knihovna_(std::move(knihovna)),
      varovaniMistaPoslano_(QDate(1, 1, 1).startOfDay(Qt::UTC)) {
    jediny = this;
}

// Unregisters only itself: if a later controller has taken over `jediny`, the end of an older one
// leaves that registration alone.
OvladacUpozorneni::~OvladacUpozorneni() {
    if (jediny == this) {
        jediny = nullptr;
    }
}

void OvladacUpozorneni::oznam(const QString& titulek, const QString& text,
                              const std::optional<QString>& id, bool hlasite) {
    oznamVBehu(titulek, text, id, hlasite, Identita::ostryProvoz());
}

void OvladacUpozorneni::oznamVBehu(const QString& titulek, const QString& text,
                                   const std::optional<QString>& id, bool hlasite,
                                   bool ostryProvoz) {
    KVELO_JEN_HLAVNI_VLAKNO();
    // A message meant for the panel is logged even when no panel may be shown, so the log tells
    // what the user could have missed.
    if (zpusobOznameni(hlasite, KontrolaPovoleni::oznameniNedorazi()) == ZpusobOznameni::panel) {
        log(QStringLiteral("Oznámení nejsou povolená, hlášku ukazuji panelem: ") + titulek);
        // Test runs and development builds over redirected folders show no
        // floating windows.
        if (ostryProvoz && panelHlasek().ukaz) {
            panelHlasek().ukaz(titulek, text);
        }
    }
    // Posted also when the panel shows it: the notification may still
    // arrive once the user allows it, and it stays in the desktop's list.
    Oznameni::zverejni(Znacka::nazev(), titulek, text, id);
    // The method is static, so the signal goes out through the registered controller. Without one
    // the notification has still been posted, but no signal reports it.
    if (jediny) {
        emit jediny->oznameni(titulek, text);
    }
}

// A quiet message stays a plain notification even when it will not arrive; only loud and
// undeliverable together give the panel.
OvladacUpozorneni::ZpusobOznameni OvladacUpozorneni::zpusobOznameni(bool hlasite,
                                                                    bool oznameniNedorazi) {
    return hlasite && oznameniNedorazi ? ZpusobOznameni::panel : ZpusobOznameni::oznameni;
}

// Replaces both functions at once; installing an empty PanelHlasek takes the panel away again.
void OvladacUpozorneni::nastavPanel(PanelHlasek panel) {
    KVELO_JEN_HLAVNI_VLAKNO();
    panelHlasek() = std::move(panel);
}

void OvladacUpozorneni::zavriPanel() {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (panelHlasek().zavri) {
        panelHlasek().zavri();
    }
}

bool OvladacUpozorneni::otevriNastaveni(const QString& adresa) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (NastaveniSystemu::otevri(adresa)) {
        return true;
    }
    // Asked only after the opening failed, to word the message: with a command its program is
    // named as the one that did not start, without one the sentence comes from vetaBezProgramu().
    const std::optional<NastaveniSystemu::Prikaz> prikaz = NastaveniSystemu::prikaz(adresa);
    const QString veta = prikaz ? QStringLiteral("Program ") + prikaz->program +
                                      QStringLiteral(" se nepodařilo spustit.")
                                : NastaveniSystemu::vetaBezProgramu(adresa);
    log(QStringLiteral("Nastavení ") + adresa + QStringLiteral(": ") + veta);
    oznam(QStringLiteral("Nastavení nejde otevřít"), veta, std::nullopt, true);
    return false;
}

// The microphone is looked at before the computer's sound, so when both wait, the sentence is
// about the microphone.
std::optional<QString> OvladacUpozorneni::vetaCekaNaPovoleni(const KontrolaPovoleni::Stav& stav) {
    // Without a sound server nobody is asked and nothing is waited for: the
    // start fails for that reason, and says so.
    if (stav.serverNebezi) {
        return std::nullopt;
    }
    // A permission not yet determined counts as waiting, the same as one being waited for.
    const auto ceka = [](PruvodcePovoleni p) {
        return p == PruvodcePovoleni::nezjisteno || p == PruvodcePovoleni::ceka;
    };
    if (ceka(stav.mikrofon)) {
        return QStringLiteral(
            "Kvelo čeká, až zvukový server zpřístupní mikrofon, do té doby se nenahrává nic.");
    }
    // Speaks of the computer's sound only once the microphone is allowed; a refused microphone
    // falls through to no sentence. `zvuk` may be empty, so it is tested before it is
    // dereferenced.
    if (stav.mikrofon == PruvodcePovoleni::povoleno && stav.zvuk && ceka(*stav.zvuk)) {
        return QStringLiteral(
            "Kvelo čeká, až zvukový server zpřístupní zvuk počítače. Když se to nestane, "
            "nahrávka se rozběhne až za 20\u00A0s\u00A0a\u00A0bez ostatních účastníků.");
    }
    return std::nullopt;
}

// Leaves the card and varovaniMistaPoslano_ alone: the spacing of low-disk notices runs across
// recordings.
void OvladacUpozorneni::novaNahravka() {
    tichoSystemuOd_.reset();
    tichoZobrazeno_ = false;
    tichoSkryto_ = false;
    ohlaseneProblemy_.clear();
}

void OvladacUpozorneni::konecNahravky() {
    const std::optional<QString>& upozorneni = stav_.upozorneni();
    // Problems reported while nothing was recording are not in ohlaseneProblemy_, so they stay on
    // the card. Clearing the set before this test would leave the recording's own problems there
    // too.
    if (upozorneni && (*upozorneni == zpravaTicho || ohlaseneProblemy_.contains(*upozorneni))) {
        stav_.setUpozorneni(std::nullopt);
    }
}

// Works as a small state machine run by each tick: tichoSystemuOd_ holds the start of the current
// silence, tichoZobrazeno_ that it was put on the card, and tichoSkryto_ that it is not to return
// in this recording.
void OvladacUpozorneni::hlidejTicho(bool doznivani) {
    // The silence warning is about the other side of a call: a recording by
    // hand that no call has joined has none.
    if (!stav_.seance() || !stav_.seance()->bundleID) {
        return;
    }
    // Once the call application has let go of the microphone the call is
    // over: the afterrun's silence is expected, not a fault.
    if (doznivani) {
        tichoSystemuOd_.reset();
        zrusVarovaniTicha();
        return;
    }
    // Sound ends the silence and re-arms the card, so a later silence can show the warning again.
    // The notification does not repeat, because ohlaseneProblemy_ keeps the text, and a warning
    // the user closed stays closed.
    if (stav_.urovenSystem() >= prahTichaSystemu) {
        tichoSystemuOd_.reset();
        tichoZobrazeno_ = false;
        zrusVarovaniTicha();
        return;
    }
    const QDateTime& ted = stav_.ted();
    if (!tichoSystemuOd_) {
        tichoSystemuOd_ = ted;
    }
    // Silence from 10:00:00 gives exactly 45.0 at 10:00:45 and still waits; a tick at 10:00:46
    // passes. Another notice on the card only delays the warning: the start of the silence is
    // kept, so it appears at the first silent tick after the card is free.
    if (double(ted.toMSecsSinceEpoch() - tichoSystemuOd_->toMSecsSinceEpoch()) / 1000.0 <=
            tichoPredVarovanim ||
        tichoSkryto_ || stav_.upozorneni()) {
        return;
    }
    // Also catches a recorder problem that replaced the warning and was then closed: skryt() saw a
    // different text and did not set tichoSkryto_.
    if (tichoZobrazeno_) {
        // Shown, and the user cleared it: not again in this recording.
        tichoSkryto_ = true;
        return;
    }
    stav_.setUpozorneni(zpravaTicho);
    tichoZobrazeno_ = true;
    if (!ohlaseneProblemy_.contains(zpravaTicho)) {
        ohlaseneProblemy_.insert(zpravaTicho);
        oznam(QStringLiteral("Nahrávání má problém"), zpravaTicho, std::nullopt, true);
    }
}

// Takes down only the silence warning; any other notice on the card stays.
void OvladacUpozorneni::zrusVarovaniTicha() {
    if (stav_.upozorneni() == zpravaTicho) {
        stav_.setUpozorneni(std::nullopt);
    }
}

void OvladacUpozorneni::skryt() {
    // Compared before the card is cleared, since afterwards nothing would tell which notice the
    // user closed.
    if (stav_.upozorneni() == zpravaTicho) {
        tichoSkryto_ = true;
    }
    stav_.setUpozorneni(std::nullopt);
}

void OvladacUpozorneni::priProblemu(const QString& text) {
    KVELO_JEN_HLAVNI_VLAKNO();
    log(QStringLiteral("Nahrávač: ") + text);
    // Outside a recording the problem only fills an empty card and nothing is notified. During one
    // it replaces whatever the card shows, the silence warning included.
    if (!stav_.nahrava()) {
        if (!stav_.upozorneni()) {
            stav_.setUpozorneni(text);
        }
        return;
    }
    stav_.setUpozorneni(text);
    // Repeats are recognised by text: the same sentence reported three times gives one
    // notification, two different sentences give two.
    if (!ohlaseneProblemy_.contains(text)) {
        ohlaseneProblemy_.insert(text);
        oznam(QStringLiteral("Nahrávání má problém"), text, std::nullopt, true);
    }
}

// The card is set in every case. The notification is left out only for a start by hand with the
// popover visible; a failed call recording is notified even then.
void OvladacUpozorneni::nespustilo(const QString& veta, const std::optional<ZjistenyHovor>& hovor) {
    stav_.setUpozorneni(veta);
    // Who started by hand with the popover open reads the notice card.
    if (!hovor && oknaAplikace("OvladacUpozorneni::nespustilo").popoverJeVidet()) {
        return;
    }
    oznam(hovor ? QStringLiteral("Hovor se nenahrává") : QStringLiteral("Nahrávání se nespustilo"),
          veta, std::nullopt, true);
}

void OvladacUpozorneni::varujPredStartem(const QString& varovani) {
    log(QStringLiteral("Start nahrávání: ") + varovani);
    stav_.setUpozorneni(varovani);
    const bool hlasite = MistoNaDisku::varovaniPredStartemHlasite(
        MistoNaDisku::volno(Cesty::nahravky(), QProcessEnvironment::systemEnvironment()));
    const QDateTime ted = Hodiny::ted();
    // A loud warning ignores the spacing but still moves the time, so a quiet one soon after it is
    // held back. The card is set at every start regardless.
    if (hlasite ||
        varovaniMistaPoslano_.secsTo(ted) > static_cast<qint64>(Pripravenost::odstupOznameni)) {
        varovaniMistaPoslano_ = ted;
        oznam(QStringLiteral("Dochází místo na disku"), varovani, std::nullopt, hlasite);
    }
}

void OvladacUpozorneni::priHotovemPrepisu(const Prepis& prepis) {
    KVELO_JEN_HLAVNI_VLAKNO();
    const std::optional<Seance> seance = Seance::nacti(prepis.id);
    // The wizard tells about its own test recording.
    if (seance && seance->zkusebni.value_or(false)) {
        return;
    }
    // The receipt decides the title, the text and whether the message is loud. A recording that
    // cannot be loaded or has no receipt gets the plain quiet notice below.
    if (seance && seance->uctenka) {
        const Uctenka::Oznameni o = seance->uctenka->oznameni(prepis.nazev);
        oznam(o.titulek, o.text, prepis.id, o.hlasite);
        return;
    }
    oznam(QStringLiteral("Přepis hotový"),
          prepis.nazev + QStringLiteral(", projekt ") + prepis.projekt, prepis.id, false);
}

// No transcript identifier is passed, and the error's description goes only to the log.
void OvladacUpozorneni::priSelhani(const Seance& seance) {
    KVELO_JEN_HLAVNI_VLAKNO();
    oznam(QStringLiteral("Přepis se nepovedl"),
          QStringLiteral("Nahrávka je v\u00A0pořádku a\u00A0zůstala uložená. ") +
              MistoNabidky::otevriKvelo(stav_.bezListy()) +
              QStringLiteral(" a\u00A0zkus to znovu."),
          std::nullopt, true);
    log(QStringLiteral("Účtenka ") + seance.id + QStringLiteral(": zpracování selhalo (") +
        seance.chyba.value_or(QStringLiteral("bez popisu")) + QLatin1Char(')'));
}

void OvladacUpozorneni::priOdeprenemPristupu(const QString& popisSlozky) {
    KVELO_JEN_HLAVNI_VLAKNO();
    naKartuAHlasite(QStringLiteral("Přepis se nepodařilo uložit"),
                    HlaskyPovoleni::slozkaNepristupna(popisSlozky));
}

void OvladacUpozorneni::naKartuAHlasite(const QString& titulek, const QString& veta) {
    // The notice already on the card keeps its place; the loud message below makes sure this one
    // is told anyway.
    if (!stav_.upozorneni()) {
        stav_.setUpozorneni(veta);
    }
    oznam(titulek, veta, std::nullopt, true);
}

void OvladacUpozorneni::zkontrolujKontejner() {
    KVELO_JEN_HLAVNI_VLAKNO();
    // The controller lives as long as the application; the answer comes on
    // the main thread.
    VychoziSlozka::zkontrolujKontejner([this](std::optional<QString> veta) {
        if (veta) {
            log(QStringLiteral("Složka přepisů: ") + *veta);
            naKartuAHlasite(QStringLiteral("Přepisy se neukládají do synchronizované složky"),
                            *veta);
        }
    });
}

void OvladacUpozorneni::poPrevzetiZIPhonu(const PrevzetiIPhone::Vysledek& vysledek) {
    KVELO_JEN_HLAVNI_VLAKNO();
    // Runs before the announcement and also when there is nothing to announce, since existing
    // transcripts may have changed too.
    knihovna_().obnovNaPozadiVzdy();
    const auto o = PrevzetiIPhone::oznameni(
        vysledek, [&vysledek](const QString& id) { return vysledek.nazevNoveho(id); });
    if (o) {
        // A click can open just one transcript, so the identifier goes along only when exactly one
        // is new; with three new ones there is none.
        oznam(o->titulek, o->text,
              vysledek.nove.size() == 1 ? std::optional(vysledek.nove.first()) : std::nullopt,
              false);
    }
}

}  // namespace kvelo
