/*
 * Decides which buttons the guide offers at a step and carries out what they ask. The footer is
 * derived afresh from the model's state on each call and changes nothing; a pressed button comes
 * back as a PruvodceAkce through proved, which hands it to a permission request, the sound check,
 * the test recording or the move onward. Permission requests record the waiting state first and
 * apply the answer through a QPointer, so it may come at once, late, or after the model is gone.
 * Stored choices are reloaded before the naming choice is saved and before the guide is finished.
 */
#include "app/pruvodce/PruvodceModel.h"
#include "core/CasovacHodin.h"
#include "wizard/PruvodceInstalace.h"
#include "wizard/PruvodceOhlas.h"
#include "wizard/PruvodceProjekty.h"
#include "wizard/PruvodceText.h"

#include <QPointer>

#include <algorithm>

// The model's footers, its button actions and the other user operations that
// are neither navigation nor the test recording.
namespace kvelo {

namespace {

using Akce = PruvodceAkce;
using Druh = PruvodceAkce::Druh;
using Styl = PruvodceTlacitko::Styl;
using Faze = PruvodceFazeNahravky::Druh;

// How long the copied hint shows.
constexpr double trvaniZkopirovano = 1.6;

PruvodceTlacitko tlacitko(const QString& titulek, const PruvodceAkce& akce,
                          Styl styl = Styl::hlavni, bool povoleno = true) {
    return {titulek, akce, styl, povoleno};
}

PruvodceTlacitko pokracovatTlacitko(bool povoleno = true) {
    return tlacitko(PruvodceText::pokracovat(), Akce::prosta(Druh::pokracovat), Styl::hlavni,
                    povoleno);
}

// The button that gets a permission, by its state; none once it is granted.
std::optional<PruvodceTlacitko> ziskatOpravneni(PruvodceOpravneni o, PruvodcePovoleni stav,
                                                const QString& povolit, Styl styl) {
    // A granted permission leaves the switch and yields no button, so a caller that assigns the
    // result to the main button must deal with the granted state beforehand.
    switch (stav) {
        case PruvodcePovoleni::nezjisteno:
            return tlacitko(povolit, Akce::pozadat(o), styl);
        case PruvodcePovoleni::ceka:
            // The waiting button keeps the request as its action but is disabled, so a request
            // under way cannot be repeated from it.
            return tlacitko(PruvodceText::cekamNaPovoleni(), Akce::pozadat(o), styl, false);
        case PruvodcePovoleni::zamitnuto:
            return tlacitko(PruvodceText::otevritNastaveni(), Akce::otevritNastaveni(o), styl);
        case PruvodcePovoleni::povoleno:
            break;
    }
    return std::nullopt;
}

}  // namespace

// Works for whichever step is passed in, not just the current one, but reads the model's present
// state. It starts from an enabled Continue button and each case replaces only what differs, so a
// case that breaks early leaves Continue as the main button.
PruvodcePaticka PruvodceModel::paticka(PruvodceKrok krok) const {
    PruvodcePaticka p;
    p.hlavni = pokracovatTlacitko();
    switch (krok) {
        case PruvodceKrok::vitej:
            p.zpet = false;
            break;
        case PruvodceKrok::mikrofon:
            // Tested before the sound server: with the microphone allowed, Continue stays even if
            // the server has since stopped.
            if (mikrofon_ == PruvodcePovoleni::povoleno) {
                break;
            }
            if (const auto znovu = zkusitZnovuBezServeru(PruvodceOpravneni::mikrofon)) {
                p.hlavni = znovu;
                p.preskocit = true;
                break;
            }
            p.hlavni = ziskatOpravneni(PruvodceOpravneni::mikrofon, mikrofon_,
                                       PruvodceText::mikrofonPovolit(), Styl::hlavni);
            // Skipping opens up only after a refusal. While the permission is undecided or being
            // asked for, the main button is the one way forward here.
            p.preskocit = mikrofon_ == PruvodcePovoleni::zamitnuto;
            break;
        case PruvodceKrok::zvukOstatnich: {
            const auto otevrit = tlacitko(PruvodceText::otevritNastaveni(),
                                          Akce::otevritNastaveni(PruvodceOpravneni::zvukSystemu));
            // A tone that was heard outweighs everything below: Continue stays whatever the
            // permission or the server says. The order of the branches that follow is their
            // priority.
            if (kontrola_ == PruvodceKontrolaTicha::zvukDorazil) {
                break;
            }
            // A running check keeps its own disabled button even when the server is reported
            // missing; the retry button takes over once the check has ended.
            if (const auto znovu = zkusitZnovuBezServeru(PruvodceOpravneni::zvukSystemu);
                znovu && kontrola_ != PruvodceKontrolaTicha::probiha) {
                p.hlavni = znovu;
                p.preskocit = true;
            } else if (kontrola_ == PruvodceKontrolaTicha::probiha) {
                p.hlavni = tlacitko(PruvodceText::kontroluji(),
                                    Akce::prosta(Druh::zkontrolovatZnovu), Styl::hlavni, false);
            } else if (kontrola_ == PruvodceKontrolaTicha::ticho) {
                // Silence is handled before the permission state, so a check that heard nothing
                // leads to the settings even when the permission reads as granted.
                p.preskocit = true;
                p.hlavni = otevrit;
            } else if (zvukSystemu_ != PruvodcePovoleni::povoleno && zvukSePovoluje()) {
                // Reached only where the system asks about computer sound. Elsewhere an ungranted
                // state falls through to the check, since no request could settle it.
                p.preskocit = zvukSystemu_ == PruvodcePovoleni::zamitnuto;
                p.hlavni = ziskatOpravneni(PruvodceOpravneni::zvukSystemu, zvukSystemu_,
                                           PruvodceText::zvukPovolit(), Styl::hlavni);
            } else if (kontrolaCekaNaMikrofon()) {
                // The check needs the microphone; the user may go on without it.
                p.vedlejsi = ziskatOpravneni(PruvodceOpravneni::mikrofon, mikrofon_,
                                             PruvodceText::mikrofonPovolit(), Styl::vedlejsi);
            } else {
                // Nothing stands in the check's way and it has no result yet, so the button starts
                // it; the user may also go on without it.
                p.preskocit = true;
                p.hlavni =
                    tlacitko(PruvodceText::zkontrolovat(), Akce::prosta(Druh::zkontrolovatZnovu));
            }
            break;
        }
        case PruvodceKrok::pravidla:
            p.hlavni = pokracovatTlacitko(volby_.odpovednostPotvrzena);
            break;
        case PruvodceKrok::pojmenovani:
            // Until a choice is stored, the step's two choices move on.
            if (!volby_.pojmenovaniVCloudu) {
                // Both choices go through zvolPojmenovani, which moves on by itself, so a Continue
                // button here would allow leaving without an answer.
                p.hlavni.reset();
            }
            break;
        case PruvodceKrok::projekty:
            p.preskocit = true;
            break;
        case PruvodceKrok::zkusebniNahravka:
            switch (faze_.druh) {
                case Faze::prepisuje:
                    p.zpetPovoleno = false;
                    p.preskocit = true;
                    // The greyed button says what the card says.
                    p.hlavni = tlacitko(stavModelu().pripraven() ? PruvodceText::prepisuji()
                                                                 : PruvodceText::stavCekamNaModel(),
                                        Akce::prosta(Druh::zastavitAPrepsat), Styl::hlavni, false);
                    break;
                case Faze::chyba:
                case Faze::pripraveno:
                    p.preskocit = true;
                    // Without a sound server there is nothing to record:
                    // the button looks for one again, as on the microphone
                    // step.
                    if (serverZvuku_ == PruvodceServerZvuku::nebezi) {
                        // The condition just tested is one for which the helper returns a button,
                        // so the main button is not lost here. Its action asks for the microphone
                        // again and does not start a recording.
                        p.hlavni = zkusitZnovuBezServeru(PruvodceOpravneni::mikrofon);
                    } else {
                        p.hlavni = tlacitko(faze_.druh == Faze::chyba ? PruvodceText::zkusitZnovu()
                                                                      : PruvodceText::nahrat(),
                                            Akce::prosta(Druh::nahrat));
                    }
                    break;
                case Faze::nahrava:
                    // While the start waits for a prompt there is nothing to stop.
                    if (startCekaNaPovoleni_) {
                        // The recording phase is already set while the prompt is open, so this
                        // flag is what tells waiting from recording.
                        p.preskocit = true;
                        p.hlavni =
                            tlacitko(PruvodceText::cekamNaPovoleni(),
                                     Akce::prosta(Druh::zastavitAPrepsat), Styl::hlavni, false);
                    } else {
                        p.hlavni = tlacitko(PruvodceText::zastavitAPrepsat(),
                                            Akce::prosta(Druh::zastavitAPrepsat), Styl::zastavit);
                    }
                    break;
                case Faze::hotovo:
                    // Findings come first: with any of them the second button repeats the test,
                    // and the transcript is offered only for a result without findings that has an
                    // id. Continue stays the main button in both cases.
                    if (!nalezy_.isEmpty()) {
                        p.vedlejsi = tlacitko(PruvodceText::zkusitZnovu(),
                                              Akce::prosta(Druh::nahrat), Styl::vedlejsi);
                    } else if (vysledek_ && vysledek_->idPrepisu) {
                        p.vedlejsi = tlacitko(PruvodceText::otevritPrepis(),
                                              Akce::prosta(Druh::otevritPrepis), Styl::vedlejsi);
                    }
                    break;
            }
            break;
        case PruvodceKrok::hotovo:
            p.zpet = false;
            p.hlavni = tlacitko(PruvodceText::dokoncit(), Akce::prosta(Druh::dokoncit));
            break;
    }
    return p;
}

// The button's enabled flag is not part of the action, and disabled buttons carry real ones, such
// as zkontrolovatZnovu during a check. Callers must therefore pass on only the actions of enabled
// buttons.
void PruvodceModel::proved(const PruvodceAkce& akce) {
    switch (akce.druh) {
        case Druh::pozadat:
            // An action without a permission attached is ignored.
            if (akce.opravneni) {
                pozadej(*akce.opravneni);
            }
            break;
        case Druh::otevritNastaveni:
            // Only settings that opened are waited on; the application tells
            // the user when none could.
            if (akce.opravneni && sluzby_.opravneni->otevriNastaveni(*akce.opravneni)) {
                cekaNaNastaveni_.insert(*akce.opravneni);
                emit zmena();
            }
            break;
        case Druh::pokracovat:
            // Goes through pokracujZKroku and not straight to pokracovat, because the projects
            // step has to create the typed projects before it is left.
            pokracujZKroku();
            break;
        case Druh::zkontrolovatZnovu:
            spustKontrolu();
            break;
        case Druh::nahrat:
            nahrat();
            break;
        case Druh::zastavitAPrepsat:
            zastavZkousku();
            break;
        case Druh::otevritPrepis:
            if (vysledek_ && onOtevritPrepis) {
                onOtevritPrepis(*vysledek_);
            }
            break;
        case Druh::dokoncit:
            dokonci();
            break;
    }
}

std::optional<PruvodceTlacitko> PruvodceModel::zkusitZnovuBezServeru(
    PruvodceOpravneni opravneni) const {
    // Without a server, or without a microphone on it, no permission helps:
    // asking again looks at the server once more.
    const bool chybi = serverZvuku_ == PruvodceServerZvuku::nebezi ||
                       (opravneni == PruvodceOpravneni::mikrofon &&
                        serverZvuku_ == PruvodceServerZvuku::bezMikrofonu);
    // For example, bezMikrofonu yields a button for the microphone but none for the computer's
    // sound, while nebezi yields one for both.
    if (!chybi) {
        return std::nullopt;
    }
    // Disabled while this permission's request is pending, so that a second one cannot be started
    // from it.
    return tlacitko(PruvodceText::zkusitZnovu(), Akce::pozadat(opravneni), Styl::hlavni,
                    stavOpravneni(opravneni) != PruvodcePovoleni::ceka);
}

PruvodcePovoleni PruvodceModel::stavOpravneni(PruvodceOpravneni opravneni) const {
    return opravneni == PruvodceOpravneni::mikrofon ? mikrofon_ : zvukSystemu_;
}

// The writable twin of the const overload: assigning to the result changes mikrofon_ or
// zvukSystemu_ directly. The caller has to emit zmena() itself.
PruvodcePovoleni& PruvodceModel::stavOpravneni(PruvodceOpravneni opravneni) {
    return opravneni == PruvodceOpravneni::mikrofon ? mikrofon_ : zvukSystemu_;
}

void PruvodceModel::pozadej(PruvodceOpravneni opravneni) {
    // Set before the service is called. An answer may arrive inside that call, and setting the
    // waiting state afterwards would overwrite it.
    stavOpravneni(opravneni) = PruvodcePovoleni::ceka;
    emit zmena();
    sluzby_.opravneni->pozadej(
        opravneni, [m = QPointer(this), opravneni](PruvodcePovoleni odpoved) {
            if (!m) {
                return;
            }
            // The permission, the server and the microphone's name are all updated before zmena()
            // is emitted, so the views do not draw a new permission beside an old server state.
            m->stavOpravneni(opravneni) = odpoved;
            m->nastavServer(m->sluzby_.opravneni->serverZvuku());
            m->nazevMikrofonu_ = m->sluzby_.opravneni->nazevMikrofonu();
            emit m->zmena();
            // A granted microphone is metered on its step but never starts
            // the sound check; on the sound step any answer but a refusal
            // does (the answer may come before the request returns).
            if (opravneni == PruvodceOpravneni::mikrofon) {
                // The step is looked at when the answer comes, since the user may have moved on or
                // asked from elsewhere. A microphone granted through the retry button on the test
                // step, for instance, starts no metering here.
                if (odpoved == PruvodcePovoleni::povoleno && m->krok_ == PruvodceKrok::mikrofon) {
                    m->spustMereni();
                }
            } else if (odpoved != PruvodcePovoleni::zamitnuto &&
                       m->krok_ == PruvodceKrok::zvukOstatnich) {
                m->spustKontrolu();
            }
        });
}

void PruvodceModel::pokracujZKroku() {
    if (krok_ == PruvodceKrok::projekty) {
        // Empty when the fields hold nothing new to create; the step is then left without calling
        // the service.
        const QStringList nazvy = projektyKZalozeni();
        chybaProjektu_.reset();
        if (!nazvy.isEmpty()) {
            // A list that cannot be saved keeps the step and what was typed
            // in it, with the reason beside the fields.
            chybaProjektu_ = sluzby_.nastaveni->zalozProjekty(nazvy);
            if (chybaProjektu_) {
                emit zmena();
                return;
            }
            // Read back from the service so that projektyKZalozeni compares against what now
            // exists. The fields are then replaced by pocetPoli empty strings, keeping one entry
            // for each field.
            existujiciProjekty_ = sluzby_.nastaveni->existujiciProjekty();
            // Coming back and on again creates nothing twice.
            projektyPole_ = QStringList(PruvodceProjekty::pocetPoli);
            emit zmena();
        }
    }
    pokracovat();
}

// The reload comes before doplnChybejici, so that choices stored elsewhere in the meantime are the
// ones completed, not older copies held here. onDokonceno is called last, once the guide is marked
// as finished, and nothing uses the model after it.
void PruvodceModel::dokonci() {
    sluzby_.spousteni->nastav(volby_.spoustetPoPrihlaseni);
    obnovVolby();
    sluzby_.uloziste->doplnChybejici(volby_);
    sluzby_.uloziste->oznacDokonceno(PruvodceOkno::verze);
    if (onDokonceno) {
        onDokonceno();
    }
}

void PruvodceModel::zvolPojmenovani(bool ano) {
    // "No" can always be chosen; "yes" only while naming can run.
    if (ano && !sluzby_.pojmenovaniDostupne) {
        return;
    }
    // nastavVolby saves the whole set of choices, so the stored ones are taken over first;
    // otherwise a setting changed elsewhere would be written back with its old value.
    obnovVolby();
    VolbyPruvodce volby = volby_;
    volby.pojmenovaniVCloudu = ano;
    nastavVolby(volby);
    pokracovat();
}

void PruvodceModel::kopiruj(const QString& text) {
    if (sluzby_.schranka) {
        sluzby_.schranka(text);
    }
    // The hint appears even where no clipboard hook is installed. Assigning the new timer below
    // destroys the previous one, so copying the same text again after 1 second shows the hint for
    // 1.6 seconds more, 2.6 in all.
    zkopirovano_ = text;
    emit zmena();
    PruvodceOhlas::oznam(PruvodceText::zkopirovano());
    // A newer copy keeps its own hint for its full time.
    konecZkopirovano_ = std::make_unique<CasovacHodin>(trvaniZkopirovano, [this, text] {
        if (zkopirovano_ == text) {
            zkopirovano_.reset();
            emit zmena();
        }
        // Destroys the timer whose callback is running, so it has to stay the last statement.
        konecZkopirovano_.reset();
    });
}

void PruvodceModel::obnovVolby() {
    VolbyPruvodce ulozene = sluzby_.uloziste->nactiVolby();
    // These two choices are kept as the model holds them, not as the store returns them, so a
    // reload does not undo what the user has just set in the guide.
    ulozene.spoustetPoPrihlaseni = volby_.spoustetPoPrihlaseni;
    ulozene.hlaseniOPadech = volby_.hlaseniOPadech;
    if (ulozene == volby_) {
        return;
    }
    // Tells nastavVolby that this is a reload and not a user's change. It must enclose just this
    // call: left set, it would keep later choices from being saved.
    nacitamVolby_ = true;
    nastavVolby(ulozene);
    nacitamVolby_ = false;
}

void PruvodceModel::otevriZasadySoukromi() {
    // Does nothing unless there is both a link and a way to open it.
    if (zasadySoukromi() && sluzby_.otevriAdresu) {
        sluzby_.otevriAdresu(zasadySoukromi()->toString(QUrl::FullyEncoded));
    }
}

void PruvodceModel::povolOznameni() {
    // After a refusal the settings are opened instead of asking again. The state stays refused, as
    // no answer comes back from this path.
    if (oznameni_ == PruvodcePovoleni::zamitnuto) {
        sluzby_.nastaveni->otevriNastaveniOznameni();
        return;
    }
    // Recorded before the request, so that an immediate answer is not overwritten by the waiting
    // state.
    oznameni_ = PruvodcePovoleni::ceka;
    emit zmena();
    sluzby_.nastaveni->pozadejOOznameni([m = QPointer(this)](PruvodcePovoleni stav) {
        if (m) {
            m->oznameni_ = stav;
            emit m->zmena();
        }
    });
}

void PruvodceModel::povolCteniKaret() {
    // One request at a time; the flag is cleared only by the answer.
    if (cteniKaretProbiha_) {
        return;
    }
    // A single refused browser is enough to open the settings, even if others have not been asked
    // yet.
    if (cteniKaretZamitnuto()) {
        sluzby_.nastaveni->otevriNastaveniAutomatizace();
        return;
    }
    cteniKaretProbiha_ = true;
    emit zmena();
    sluzby_.nastaveni->povolCteniKaret([m = QPointer(this)](QList<PruvodceProhlizec> prohlizece) {
        if (m) {
            m->cteniKaretProbiha_ = false;
            // The answer replaces the whole list, so the service has to return every browser and
            // not only those that changed.
            m->prohlizece_ = std::move(prohlizece);
            emit m->zmena();
        }
    });
}

void PruvodceModel::zmenSlozku() {
    if (!sluzby_.nastaveni->slozkuJdeZmenit()) {
        return;
    }
    sluzby_.nastaveni->zmenSlozku([m = QPointer(this)](std::optional<QString> popis) {
        // An answer without a description leaves the folder shown as it was.
        if (m && popis) {
            m->popisSlozky_ = std::move(popis);
            emit m->zmena();
        }
    });
}

void PruvodceModel::pokracovatVeStahovaniModelu() {
    sluzby_.model->pokracovat();
}

QStringList PruvodceModel::projektyKZalozeni() const {
    return PruvodceProjekty::kZalozeni(projektyPole_, existujiciProjekty_);
}

bool PruvodceModel::cteniKaretZamitnuto() const {
    // False for an empty list, so with no browsers known povolCteniKaret makes the request and
    // does not open the settings.
    return std::any_of(prohlizece_.begin(), prohlizece_.end(), [](const PruvodceProhlizec& p) {
        return p.stav == PruvodceProhlizec::Stav::zamitnuto;
    });
}

bool PruvodceModel::cteniKaretZbyva() const {
    // A refused browser counts as remaining too: with one allowed and one refused, both this and
    // cteniKaretZamitnuto are true. An empty list leaves nothing remaining.
    return std::any_of(prohlizece_.begin(), prohlizece_.end(), [](const PruvodceProhlizec& p) {
        return p.stav != PruvodceProhlizec::Stav::povoleno;
    });
}

}  // namespace kvelo
