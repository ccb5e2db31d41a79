/*
 * Substitutes for the services the wizard uses: they answer from fields a test can set and note or
 * count what was asked. Answers come at once, inside the request, unless odlozitOdpoved or
 * odlozitVysledek holds them until odpovez() or dokonciKontrolu(). The trial recording sends
 * nothing by itself; its events come through posli(). nahradniSluzby() joins the substitutes into
 * one set.
 */
#include "pruvodce/NahradniSluzby.h"

#include "core/Hodiny.h"
#include "wizard/PruvodceText.h"
#include "wizard/UlozistePruvodceKV.h"

namespace kvelo::test {

NahradniOpravneni::NahradniOpravneni(PruvodcePovoleni mikrofon, PruvodcePovoleni zvukSystemu)
    : stavy{{PruvodceOpravneni::mikrofon, mikrofon},
            {PruvodceOpravneni::zvukSystemu, zvukSystemu}} {}

PruvodcePovoleni NahradniOpravneni::stav(PruvodceOpravneni o) {
    // A permission without an entry counts as not yet decided.
    return stavy.value(o, PruvodcePovoleni::nezjisteno);
}

// Every request is noted in dotazy, even one for a permission already decided.
void NahradniOpravneni::pozadej(PruvodceOpravneni o, std::function<void(PruvodcePovoleni)> hotovo) {
    dotazy.append(o);
    // A decided permission is not asked again.
    const PruvodcePovoleni nyni = stav(o);
    // An undecided permission takes the answer prepared in odpoved, or is granted when none was
    // prepared.
    const PruvodcePovoleni vysledek =
        nyni == PruvodcePovoleni::nezjisteno ? odpoved.value(o, PruvodcePovoleni::povoleno) : nyni;
    // The result is fixed now, but stavy changes only when the answer is delivered, so stav()
    // still gives the old value while it is held. There is one slot: a later request replaces a
    // held one.
    cekajiciDotaz = [this, o, vysledek, hotovo = std::move(hotovo)] {
        stavy.insert(o, vysledek);
        hotovo(vysledek);
    };
    if (!odlozitOdpoved) {
        odpovez();
    }
}

void NahradniOpravneni::odpovez() {
    if (cekajiciDotaz) {
        // The slot is emptied before the call, so a new request made from inside hotovo is not
        // wiped out afterwards. The same holds in dokonciKontrolu().
        std::exchange(cekajiciDotaz, {})();
    }
}

void NahradniOpravneni::otevriNastaveni(PruvodceOpravneni o) {
    otevrenaNastaveni.append(o);
}

void NahradniOpravneni::spustMereniMikrofonu(std::function<void(double)> uroven) {
    meri = true;
    mereni = std::move(uroven);
}

void NahradniOpravneni::zastavMereniMikrofonu() {
    meri = false;
    mereni = {};
}

// The first callback, for levels, is never called; only the result is delivered.
void NahradniOpravneni::zkontrolujTicho(std::function<void(double)>,
                                        std::function<void(std::optional<bool>)> hotovo) {
    ++pocetKontrol;
    hotovoKontroly = std::move(hotovo);
    if (!odlozitVysledek) {
        dokonciKontrolu(kontrolaSlysi);
    }
}

void NahradniOpravneni::zrusKontrolu() {
    // With the callback gone, a later dokonciKontrolu() does nothing, so a cancelled check reports
    // no result.
    hotovoKontroly = {};
}

void NahradniOpravneni::dokonciKontrolu(std::optional<bool> slysi) {
    if (hotovoKontroly) {
        std::exchange(hotovoKontroly, {})(slysi);
    }
}

// The subscriber is not called with the current state, only on the next nastavStav().
std::unique_ptr<OdberPruvodce> NahradniModelPrepisu::sleduj(
    std::function<void(const PruvodceStavModelu&)> zmena) {
    const int id = dalsiOdber_++;
    odberatele_->insert(id, std::move(zmena));
    // The weak pointer lets the subscription outlive the model: once the subscribers are gone,
    // there is nothing to remove.
    return std::make_unique<OdberPruvodce>([odberatele = std::weak_ptr(odberatele_), id] {
        if (const auto o = odberatele.lock()) {
            o->remove(id);
        }
    });
}

// After an error the download starts again from 0; in any state other than error or waiting only
// the counter changes.
void NahradniModelPrepisu::pokracovat() {
    ++pocetPokracovani;
    if (stav_.druh == PruvodceStavModelu::Druh::chyba) {
        nastavStav(PruvodceStavModelu::stahuje(0, 574900000));
    } else if (stav_.druh == PruvodceStavModelu::Druh::ceka) {
        // Waiting keeps its progress: 100 of 400 goes on as 100 of 400.
        nastavStav(PruvodceStavModelu::stahuje(stav_.stazeno, stav_.celkem));
    }
}

void NahradniModelPrepisu::nastavStav(const PruvodceStavModelu& stav) {
    stav_ = stav;
    // values() returns a copy, so a subscriber may subscribe or unsubscribe from inside its call
    // without disturbing the loop.
    for (const auto& z : odberatele_->values()) {
        z(stav_);
    }
}

void NahradniNastaveniPruvodce::zmenSlozku(std::function<void(std::optional<QString>)> hotovo) {
    ++zmenSlozky;
    popis = QStringLiteral("Dokumenty › Schůzky");
    hotovo(popis);
}

// Unlike pozadej(), this applies the prepared answer even if the permission was decided before.
void NahradniNastaveniPruvodce::pozadejOOznameni(std::function<void(PruvodcePovoleni)> hotovo) {
    ++dotazuNaOznameni;
    oznameni = odpovedOznameni;
    hotovo(odpovedOznameni);
}

void NahradniNastaveniPruvodce::povolCteniKaret(
    std::function<void(QList<PruvodceProhlizec>)> hotovo) {
    ++dotazuNaKarty;
    // By reference, so the new states stay in the list for the next call. Browsers already allowed
    // are left alone; the others take their answer from odpovedKaret, or are allowed without one.
    for (PruvodceProhlizec& p : seznamProhlizecu) {
        if (p.stav != PruvodceProhlizec::Stav::povoleno) {
            p.stav = odpovedKaret.value(p.id, PruvodceProhlizec::Stav::povoleno);
        }
    }
    hotovo(seznamProhlizecu);
}

NahradniZkusebniNahravka::NahradniZkusebniNahravka() : ukazkaSchuzky(PruvodceUkazka::ukazka()) {}

void NahradniZkusebniNahravka::zacni(std::function<void(const UdalostZkusebniNahravky&)> u) {
    ++pocetStartu;
    udalost = std::move(u);
    bezi = true;
    zastaveno = false;
    zruseno = false;
}

// The event callback stays, so the test can still send the transcript's events through posli();
// zrus() drops it, and posli() then does nothing.
void NahradniZkusebniNahravka::zastavAPrepis() {
    ++pocetZastaveni;
    zastaveno = true;
    bezi = false;
}

void NahradniZkusebniNahravka::zrus() {
    zruseno = true;
    bezi = false;
    udalost = {};
}

void NahradniZkusebniNahravka::posli(const UdalostZkusebniNahravky& u) {
    if (udalost) {
        // A copy: the model may cancel the attempt from inside the event.
        const auto u2 = udalost;
        u2(u);
    }
}

NahradniPruvodce nahradniSluzby(PruvodcePovoleni mikrofon, PruvodcePovoleni zvukSystemu,
                                PruvodceStavModelu model,
                                std::shared_ptr<UlozistePruvodce> uloziste) {
    NahradniPruvodce n;
    n.opravneni = std::make_shared<NahradniOpravneni>(mikrofon, zvukSystemu);
    n.nahravka = std::make_shared<NahradniZkusebniNahravka>();
    n.spousteni = std::make_shared<NahradniSpousteni>(false);
    n.uloziste = uloziste ? std::move(uloziste) : UlozistePruvodceKV::pamet();
    n.nastaveni = std::make_shared<NahradniNastaveniPruvodce>();
    n.model = std::make_shared<NahradniModelPrepisu>(std::move(model));
    // The same shared objects go into sluzby, so what a test sets through n.model or n.opravneni
    // is what the holder of sluzby meets.
    n.sluzby = PruvodceSluzby{n.opravneni, n.nahravka, n.spousteni, n.uloziste,
                              n.nastaveni, n.model,    true,        [](const QString&) {}};
    return n;
}

namespace PruvodceUkazka {

PruvodceUkazkaSchuzky ukazka() {
    return {PruvodceUkazkaSchuzky::textCesky, 1.5, 7.0};
}

QDateTime dnesVe(int hodina, int minuta) {
    // The day comes from Hodiny::ted(), so it follows that clock.
    return QDateTime(Hodiny::ted().date(), QTime(hodina, minuta));
}

// The first segment repeats the text of ukazka(), spoken by the others; the second is the user's
// own.
VysledekZkusebniNahravky vysledek(const QDateTime& datum) {
    return {QStringLiteral("ukazka"),
            PruvodceText::zkusebniNadpis(),
            datum,
            19,
            {{0, 2, PruvodceMluvci::ostatni, PruvodceUkazkaSchuzky::textCesky},
             {1, 10, PruvodceMluvci::ja,
              QStringLiteral("Tento týden dodělávám nabídku pro nového klienta a chystám poradu "
                             "k webu.")}}};
}

}  // namespace PruvodceUkazka
}  // namespace kvelo::test
