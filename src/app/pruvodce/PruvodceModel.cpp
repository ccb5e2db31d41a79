/*
 * Keeps the wizard's state (the current and farthest step, permissions, choices, the test
 * recording's phase and the sound check) and changes it through the services handed to the
 * constructor. A move goes through prejdi, which ends the old step's work in opust, stores the new
 * step and starts its work in vstup. Permissions and the sound server are read again in
 * obnovPovoleni, which may itself start metering or a check when access has just been granted.
 * Service callbacks hold a QPointer to the model, so an answer that comes after its end does
 * nothing. Changes are announced by the one signal zmena.
 */
#include "app/pruvodce/PruvodceModel.h"

#include "app/knihovna/KnihovnaModel.h"
#include "core/CasovacHodin.h"
#include "wizard/PruvodceInstalace.h"
#include "wizard/PruvodceOhlas.h"
#include "wizard/PruvodceProjekty.h"
#include "wizard/PruvodceText.h"

#include <QPointer>

namespace kvelo {

// The first step is `zacatek` if given, else the stored last step, else vitej. The farthest step
// starts equal to it, so after reopening at a later step the earlier ones count as passed. Other
// members are initialised from sluzby_, which therefore has to be declared ahead of them. The
// step's own work does not start here but in zacni.
PruvodceModel::PruvodceModel(PruvodceSluzby sluzby, std::optional<PruvodceKrok> zacatek,
                             QObject* rodic)
    : QObject(rodic),
      sluzby_(std::move(sluzby)),
      krok_(zacatek.value_or(sluzby_.uloziste->posledniKrok().value_or(PruvodceKrok::vitej))),
      nejdale_(krok_),
      mikrofon_(sluzby_.opravneni->stav(PruvodceOpravneni::mikrofon)),
      zvukSystemu_(sluzby_.opravneni->stav(PruvodceOpravneni::zvukSystemu)),
      serverZvuku_(sluzby_.opravneni->serverZvuku()),
      // A check that heard its tone in an earlier opening or run still holds.
      kontrola_(sluzby_.uloziste->zvukOveren() ? PruvodceKontrolaTicha::zvukDorazil
                                               : PruvodceKontrolaTicha::neprobehla),
      volby_(sluzby_.uloziste->nactiVolby()),
      nazevMikrofonu_(sluzby_.opravneni->nazevMikrofonu()),
      stavModelu_(sluzby_.model->stav()),
      projektyPole_(PruvodceProjekty::pocetPoli) {
    // Launch at login is proposed on the first run; a user who finished an
    // earlier wizard and switched it off keeps it off.
    VolbyPruvodce volby = volby_;
    // The stored value of this one choice is not used: only launch switched off together with a
    // finished wizard gives false, the other three combinations give true.
    volby.spoustetPoPrihlaseni = sluzby_.spousteni->zapnuto() || !sluzby_.uloziste->dokonceno();
    nastavVolby(volby);
    odberModelu_ = sluzby_.model->sleduj([m = QPointer(this)](const PruvodceStavModelu& stav) {
        if (m) {
            m->stavModelu_ = stav;
            emit m->zmena();
        }
    });
    // A sound server that starts or stops changes what every step offers.
    odberServeru_ = sluzby_.opravneni->sledujServer([m = QPointer(this)] {
        if (m) {
            m->obnovPovoleni();
        }
    });
    // First values, read before any step is entered. The projects are read again on entering their
    // step, the sample on entering the test step, the folder and browsers on the last step.
    popisSlozky_ = sluzby_.nastaveni->popisSlozky();
    existujiciProjekty_ = sluzby_.nastaveni->existujiciProjekty();
    prohlizece_ = sluzby_.nastaveni->prohlizece();
    ukazka_ = sluzby_.nahravka->ukazka();
}

PruvodceModel::~PruvodceModel() = default;

// True when no wizard was finished or the finished one has a lower version: finished 1 against a
// current 2 shows it again, 2 against 2 does not.
bool PruvodceModel::maSeUkazat(const UlozistePruvodce& uloziste) {
    const auto dokoncena = uloziste.dokoncenaVerze();
    return !dokoncena || *dokoncena < PruvodceOkno::verze;
}

// Equal choices are neither stored nor signalled. The store gets the new and the previous choices
// together; while nacitamVolby_ is set the storing is left out, but the signal still goes out.
void PruvodceModel::nastavVolby(const VolbyPruvodce& volby) {
    if (volby == volby_) {
        return;
    }
    const VolbyPruvodce predchozi = std::exchange(volby_, volby);
    if (!nacitamVolby_) {
        sluzby_.uloziste->uloz(volby_, predchozi);
    }
    emit zmena();
}

void PruvodceModel::nastavProjektyPole(const QStringList& pole) {
    projektyPole_ = pole;
    emit zmena();
}

// Fields beyond the palette start again from its beginning: with 8 colours, field 9 gets the
// colour at index 1. `pole` must not be negative and the palette must not be empty.
QColor PruvodceModel::barvaPoleProjektu(int pole) {
    const QStringList& paleta = KnihovnaModel::paletaProjektu();
    return KnihovnaModel::barvaNeboSeda(paleta[pole % paleta.size()]);
}

// Either proof is enough. A desktop that cannot tell the permission leaves it undetermined, and
// then a tone that was heard decides.
bool PruvodceModel::ostatniSvetli() const {
    return zvukSystemu_ == PruvodcePovoleni::povoleno ||
           kontrola_ == PruvodceKontrolaTicha::zvukDorazil;
}

bool PruvodceModel::kontrolaCekaNaMikrofon() const {
    return sluzby_.opravneni->kontrolaPotrebujeMikrofon() &&
           mikrofon_ != PruvodcePovoleni::povoleno;
}

// Anything but a grant counts as missing, also an undetermined state or a request still waiting.
// The microphone comes before the others' sound.
QList<PruvodceKrok> PruvodceModel::chybejici() const {
    QList<PruvodceKrok> kroky;
    if (mikrofon_ != PruvodcePovoleni::povoleno) {
        kroky.append(PruvodceKrok::mikrofon);
    }
    if (!ostatniSvetli()) {
        kroky.append(PruvodceKrok::zvukOstatnich);
    }
    return kroky;
}

// Does the starting step's entry work. prejdi could not: it returns at once when the target is the
// current step.
void PruvodceModel::zacni() {
    vstup(krok_);
}

void PruvodceModel::pokracovat() {
    if (const auto d = dalsi(krok_)) {
        prejdi(*d);
    }
}

// Asks the footer as well as the step order, so a call while going back is hidden or disabled has
// no effect.
void PruvodceModel::zpet() {
    const PruvodcePaticka p = paticka();
    const auto cil = predchozi(krok_);
    if (p.zpet && p.zpetPovoleno && cil) {
        prejdi(*cil);
    }
}

void PruvodceModel::preskocit() {
    if (!paticka().preskocit) {
        return;
    }
    if (krok_ == PruvodceKrok::zkusebniNahravka &&
        faze_.druh == PruvodceFazeNahravky::Druh::nahrava) {
        // This sets the phase back to pripraveno, so opust, called later by the move, finds no
        // recording to cancel a second time.
        zrusNahravani();
    }
    // Marked before the move, because prejdi signals the change and stavKroku reads this set.
    preskoceno_.insert(krok_);
    pokracovat();
}

// The order matters: opust runs while krok_ is still the old step, the direction is taken before
// krok_ is overwritten, and vstup needs the new krok_, since obnovPovoleni decides by it whether
// to start metering or a check. The farthest step only grows here: going from step 5 back to 3
// leaves it at 5.
void PruvodceModel::prejdi(PruvodceKrok cil) {
    if (cil == krok_) {
        return;
    }
    opust(krok_);
    dopredu_ = cislo(cil) > cislo(krok_);
    krok_ = cil;
    if (cislo(cil) > cislo(nejdale_)) {
        nejdale_ = cil;
    }
    sluzby_.uloziste->ulozPosledniKrok(cil);
    vstup(cil);
    emit zmena();
}

// Ends what may run only while its step is shown. A finished test keeps its result and findings,
// so the user can come back to them.
void PruvodceModel::opust(PruvodceKrok krok) {
    switch (krok) {
        case PruvodceKrok::zkusebniNahravka:
            odberVystupu_.reset();
            if (faze_.druh == PruvodceFazeNahravky::Druh::nahrava) {
                zrusNahravani();
                urovne_.vynuluj();
            }
            break;
        case PruvodceKrok::zvukOstatnich:
            if (kontrola_ == PruvodceKontrolaTicha::probiha) {
                sluzby_.opravneni->zrusKontrolu();
                // Cancelling drops the service's callback without an answer, so the state is set
                // here; otherwise the check would look as if it still ran.
                kontrola_ = PruvodceKontrolaTicha::neprobehla;
            }
            break;
        case PruvodceKrok::mikrofon:
            sluzby_.opravneni->zastavMereniMikrofonu();
            break;
        default:
            break;
    }
}

void PruvodceModel::vstup(PruvodceKrok krok) {
    obnovPovoleni();
    // A finished test with findings, left for one of the two permission steps, sets
    // opravujePoZkousce_, and the return to the test step then clears the result. Without findings
    // the result stays.
    const bool zkouskaSNalezy =
        faze_.druh == PruvodceFazeNahravky::Druh::hotovo && !nalezy_.isEmpty();
    switch (krok) {
        case PruvodceKrok::mikrofon:
            urovne_.vynulujJa();
            // obnovPovoleni may have started metering a moment ago, when it saw the grant.
            // Starting again is harmless, as the service first stops the metering that runs.
            if (mikrofon_ == PruvodcePovoleni::povoleno) {
                spustMereni();
            }
            // Once set, the flag survives a visit to both permission steps; only entering the test
            // step takes it back.
            opravujePoZkousce_ = opravujePoZkousce_ || zkouskaSNalezy;
            break;
        case PruvodceKrok::zvukOstatnich:
            opravujePoZkousce_ = opravujePoZkousce_ || zkouskaSNalezy;
            break;
        case PruvodceKrok::projekty:
            existujiciProjekty_ = sluzby_.nastaveni->existujiciProjekty();
            break;
        case PruvodceKrok::zkusebniNahravka:
            // Back from fixing a permission the findings named: a clean test.
            if (opravujePoZkousce_ && faze_.druh == PruvodceFazeNahravky::Druh::hotovo) {
                vysledek_.reset();
                nalezy_.clear();
                urovne_.vynuluj();
                nastavFazi(PruvodceFazeNahravky::pripraveno());
            }
            opravujePoZkousce_ = false;
            ukazka_ = sluzby_.nahravka->ukazka();
            vystupZtlumeny_ = sluzby_.nahravka->vystupZtlumeny();
            odberVystupu_ = sluzby_.nahravka->sledujVystup([m = QPointer(this)] {
                if (m) {
                    m->obnovZtlumeni();
                }
            });
            break;
        case PruvodceKrok::hotovo:
            obnovNastaveni();
            break;
        default:
            break;
    }
    emit zmena();
}

// Levels are passed on as queued calls, so the step is checked on arrival: one that comes after
// leaving must not reach the meter.
void PruvodceModel::spustMereni() {
    sluzby_.opravneni->spustMereniMikrofonu([m = QPointer(this)](double uroven) {
        if (m && m->krok_ == PruvodceKrok::mikrofon) {
            m->urovne_.pridejJa(uroven);
        }
    });
}

// The order of the tests decides. With the farthest step 5 and the user back on 3, step 3 is
// aktualni, 5 and later are ceka, and 1, 2 and 4 are judged by what they achieved.
PruvodceStavKroku PruvodceModel::stavKroku(PruvodceKrok krok) const {
    if (krok == krok_) {
        return PruvodceStavKroku::aktualni;
    }
    // The farthest step counts as waiting once the user went back from it.
    if (cislo(krok) >= cislo(nejdale_)) {
        return PruvodceStavKroku::ceka;
    }
    const auto podle = [](bool hotovo) {
        return hotovo ? PruvodceStavKroku::hotovo : PruvodceStavKroku::preskoceno;
    };
    switch (krok) {
        case PruvodceKrok::mikrofon:
            return podle(mikrofon_ == PruvodcePovoleni::povoleno);
        case PruvodceKrok::zvukOstatnich:
            return podle(ostatniSvetli());
        case PruvodceKrok::zkusebniNahravka: {
            const bool bezZkousky = faze_.druh == PruvodceFazeNahravky::Druh::pripraveno ||
                                    faze_.druh == PruvodceFazeNahravky::Druh::chyba;
            // The test shows as skipped only when all three hold: no result, the step in the
            // skipped set, and the phase pripraveno or chyba. A recording made after skipping thus
            // turns it to hotovo.
            return podle(vysledek_ || !preskoceno_.contains(krok) || !bezZkousky);
        }
        default:
            return PruvodceStavKroku::hotovo;
    }
}

// Works on changes: metering starts here only when the microphone turns to granted while its step
// is shown, not on each refresh with the same answer.
void PruvodceModel::obnovPovoleni() {
    const PruvodcePovoleni m = sluzby_.opravneni->stav(PruvodceOpravneni::mikrofon);
    // A request in flight is never overwritten by what the system says
    // before it answered.
    if (m != mikrofon_ && mikrofon_ != PruvodcePovoleni::ceka) {
        mikrofon_ = m;
        if (m == PruvodcePovoleni::povoleno) {
            cekaNaNastaveni_.remove(PruvodceOpravneni::mikrofon);
            if (krok_ == PruvodceKrok::mikrofon) {
                spustMereni();
            }
        }
    }
    const PruvodcePovoleni z = sluzby_.opravneni->stav(PruvodceOpravneni::zvukSystemu);
    if (z != zvukSystemu_ && zvukSystemu_ != PruvodcePovoleni::ceka) {
        zvukSystemu_ = z;
        // The order of the conditions counts: the mark for a visit to the settings is taken out on
        // any grant, even when another step is shown or the check already succeeded, so it cannot
        // start a check later.
        if (z == PruvodcePovoleni::povoleno &&
            cekaNaNastaveni_.remove(PruvodceOpravneni::zvukSystemu) &&
            krok_ == PruvodceKrok::zvukOstatnich && kontrola_ != PruvodceKontrolaTicha::probiha &&
            kontrola_ != PruvodceKontrolaTicha::zvukDorazil) {
            spustKontrolu();
        }
    }
    // Back from the settings after a silent check: check once more.
    if (krok_ == PruvodceKrok::zvukOstatnich && kontrola_ == PruvodceKontrolaTicha::ticho &&
        cekaNaNastaveni_.remove(PruvodceOpravneni::zvukSystemu)) {
        // The mark is already removed, so one visit to the settings gives one repeated check;
        // otherwise each refresh after a silent result would start another.
        spustKontrolu();
    }
    nastavServer(sluzby_.opravneni->serverZvuku());
    nazevMikrofonu_ = sluzby_.opravneni->nazevMikrofonu();
    if (krok_ == PruvodceKrok::hotovo) {
        obnovNastaveni();
    }
    if (krok_ == PruvodceKrok::zkusebniNahravka &&
        faze_.druh != PruvodceFazeNahravky::Druh::nahrava) {
        vystupZtlumeny_ = sluzby_.nahravka->vystupZtlumeny();
    }
    emit zmena();
}

// Only the change from no server to some server clears a failed test, because its cause may be
// gone. An error met while the server was running stays.
void PruvodceModel::nastavServer(PruvodceServerZvuku server) {
    const PruvodceServerZvuku predtim = std::exchange(serverZvuku_, server);
    if (predtim == PruvodceServerZvuku::nebezi && server != PruvodceServerZvuku::nebezi &&
        faze_.druh == PruvodceFazeNahravky::Druh::chyba) {
        nastavFazi(PruvodceFazeNahravky::pripraveno());
    }
}

void PruvodceModel::obnovZtlumeni() {
    // While recording the sample plays as it plays: the note is the ready
    // step's.
    if (krok_ != PruvodceKrok::zkusebniNahravka ||
        faze_.druh == PruvodceFazeNahravky::Druh::nahrava) {
        return;
    }
    const bool ztlumeny = sluzby_.nahravka->vystupZtlumeny();
    if (ztlumeny != vystupZtlumeny_) {
        vystupZtlumeny_ = ztlumeny;
        emit zmena();
    }
}

void PruvodceModel::obnovNastaveni() {
    popisSlozky_ = sluzby_.nastaveni->popisSlozky();
    // While the tabs are being read the list is left alone, so a refresh does not replace it in
    // the middle.
    if (!cteniKaretProbiha_) {
        prohlizece_ = sluzby_.nastaveni->prohlizece();
    }
    sluzby_.nastaveni->stavOznameni([m = QPointer(this)](std::optional<PruvodcePovoleni> stav) {
        // Checked when the answer arrives, not when it was asked for: a notification request begun
        // in between keeps its waiting state.
        if (m && m->oznameni_ != PruvodcePovoleni::ceka) {
            m->oznameni_ = stav;
            emit m->zmena();
        }
    });
    emit zmena();
}

void PruvodceModel::spustKontrolu() {
    // The check raises a prompt nobody could answer without the microphone,
    // and without a sound server it could only hear silence.
    if (kontrolaCekaNaMikrofon() || serverZvuku_ == PruvodceServerZvuku::nebezi) {
        return;
    }
    // Set before the service is called, since it may answer within the call, as it does without
    // microphone access, and both callbacks ignore what comes when no check is running.
    kontrola_ = PruvodceKontrolaTicha::probiha;
    urovne_.vynulujOstatni();
    emit zmena();
    const QPointer m(this);
    sluzby_.opravneni->zkontrolujTicho(
        [m](double uroven) {
            if (m && m->kontrola_ == PruvodceKontrolaTicha::probiha) {
                m->urovne_.pridejOstatni(uroven);
            }
        },
        [m](std::optional<bool> slysi) {
            if (!m || m->kontrola_ != PruvodceKontrolaTicha::probiha) {
                return;
            }
            // A check broken off is no silence.
            if (!slysi) {
                m->kontrola_ = PruvodceKontrolaTicha::neprobehla;
                m->urovne_.vynulujOstatni();
                emit m->zmena();
                return;
            }
            m->kontrola_ =
                *slysi ? PruvodceKontrolaTicha::zvukDorazil : PruvodceKontrolaTicha::ticho;
            // A silent check also overwrites an earlier success in the store; one broken off has
            // returned above and leaves the stored value as it was.
            m->sluzby_.uloziste->ulozZvukOveren(*slysi);
            if (*slysi) {
                // The tone that arrived proves the access, whatever the desktop reports. A later
                // obnovPovoleni may put the service's own reading back, but ostatniSvetli still
                // holds through kontrola_.
                m->zvukSystemu_ = PruvodcePovoleni::povoleno;
                m->cekaNaNastaveni_.remove(PruvodceOpravneni::zvukSystemu);
            }
            emit m->zmena();
            PruvodceOhlas::oznam(*slysi ? PruvodceText::stavZvukDorazil()
                                        : PruvodceText::a11yKontrolaTicho());
        });
}

void PruvodceModel::zrusNahravani() {
    sluzby_.nahravka->zrus();
    startCekaNaPovoleni_ = false;
    nastavFazi(PruvodceFazeNahravky::pripraveno());
}

// Stops metering, check and recording whichever step is shown. The step and its stored value stay,
// so the wizard can be opened at the same place again.
void PruvodceModel::ukonci() {
    sluzby_.opravneni->zastavMereniMikrofonu();
    if (kontrola_ == PruvodceKontrolaTicha::probiha) {
        sluzby_.opravneni->zrusKontrolu();
        kontrola_ = PruvodceKontrolaTicha::neprobehla;
    }
    if (faze_.druh == PruvodceFazeNahravky::Druh::nahrava) {
        zrusNahravani();
    }
    emit zmena();
}

// Sets the position directly, without opust, vstup or the store, so no service is started and the
// user's stored step is untouched. Without `nejdale` the shown step is also the farthest.
void PruvodceModel::nastavNahled(PruvodceKrok krok, std::optional<PruvodceKrok> nejdale,
                                 const QSet<PruvodceKrok>& preskoceno) {
    krok_ = krok;
    nejdale_ = nejdale.value_or(krok);
    preskoceno_ = preskoceno;
    emit zmena();
}

// Only the state of a recording waiting for permission is shown; the recording service is not
// called.
void PruvodceModel::nastavNahledCekaniNaPovoleni() {
    nastavFazi(PruvodceFazeNahravky::nahrava());
    startCekaNaPovoleni_ = true;
    emit zmena();
}

}  // namespace kvelo
