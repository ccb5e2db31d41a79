/*
 * Plays the services behind the wizard: permissions, microphone level, silence check,
 * transcription model, settings and trial recording. Answers come from fields set beforehand, and
 * many calls leave a count or a log entry. With `simulovat` on, timers on the project's clock
 * produce levels, progress and delayed answers by themselves; with it off, permission and check
 * answers come at once or wait until a method releases them. `nahradniSluzby` ties one set of
 * these objects together for the wizard and for the code that steers them.
 */
#include "nahrady/PruvodceNahradniSluzby.h"

#include "core/CasovacHodin.h"
#include "core/Hodiny.h"
#include "models/ModelWhisper.h"
#include "nahrady/PruvodceUkazka.h"
#include "wizard/UlozistePruvodceKV.h"

#include <cmath>

namespace kvelo {

namespace {

// Calls `akce` once after `sekundy` of the project's clock, whoever is
// still around then.
void pozdeji(double sekundy, std::function<void()> akce) {
    // The timer's action holds this holder and the holder owns the timer, so the timer lives on
    // after the function returns. The reset at firing breaks that circle; the running copy of the
    // action keeps `akce` alive for the call that follows.
    auto drzak = std::make_shared<std::unique_ptr<CasovacHodin>>();
    *drzak = std::make_unique<CasovacHodin>(sekundy, [drzak, akce = std::move(akce)] {
        drzak->reset();
        akce();
    });
}

}  // namespace

NahradniOpravneni::NahradniOpravneni(PruvodcePovoleni mikrofon, PruvodcePovoleni zvukSystemu,
                                     bool simulovat)
    : stavy{{PruvodceOpravneni::mikrofon, mikrofon}, {PruvodceOpravneni::zvukSystemu, zvukSystemu}},
      simulovat(simulovat) {}

// An answer still waiting in a timer checks this flag before it writes to `stavy`.
NahradniOpravneni::~NahradniOpravneni() {
    *zivy_ = false;
}

PruvodcePovoleni NahradniOpravneni::stav(PruvodceOpravneni o) {
    return stavy.value(o, PruvodcePovoleni::nezjisteno);
}

void NahradniOpravneni::pozadej(PruvodceOpravneni o, std::function<void(PruvodcePovoleni)> hotovo) {
    dotazy.append(o);
    // A decided permission is not asked again.
    const PruvodcePovoleni nyni = stav(o);
    // The result is fixed when the question is asked: changing `odpoved` while it waits has no
    // effect. An undecided permission without an entry there becomes allowed.
    const PruvodcePovoleni vysledek =
        nyni == PruvodcePovoleni::nezjisteno ? odpoved.value(o, PruvodcePovoleni::povoleno) : nyni;
    // The answer reaches the caller even when the substitute is gone; only
    // storing it needs the substitute.
    cekajiciDotaz = [this, zivy = std::weak_ptr(zivy_), o, vysledek, hotovo = std::move(hotovo)] {
        if (const auto z = zivy.lock(); z && *z) {
            stavy.insert(o, vysledek);
        }
        hotovo(vysledek);
    };
    // In a simulation the question moves into a timer and leaves the slot empty, so `odpovez`
    // finds nothing. Otherwise it is answered at once, or stays in the slot until `odpovez` when
    // `odlozitOdpoved` is set.
    if (simulovat) {
        pozdeji(0.9, std::exchange(cekajiciDotaz, {}));
    } else if (!odlozitOdpoved) {
        odpovez();
    }
}

void NahradniOpravneni::odpovez() {
    if (cekajiciDotaz) {
        // The slot is emptied before the call, so the callback can ask the next question without
        // losing it.
        std::exchange(cekajiciDotaz, {})();
    }
}

bool NahradniOpravneni::otevriNastaveni(PruvodceOpravneni o) {
    if (!nastaveniJdeOtevrit) {
        return false;
    }
    otevrenaNastaveni.append(o);
    // The user allowed it there.
    if (simulovat) {
        stavy.insert(o, PruvodcePovoleni::povoleno);
    }
    return true;
}

void NahradniOpravneni::spustMereniMikrofonu(std::function<void(double)> uroven) {
    meri = true;
    mereni = std::move(uroven);
    if (!simulovat) {
        return;
    }
    // The measurement and the silence check share one timer; taking it ends a running check
    // without an answer.
    kontrolaBezi = false;
    casovac_.reset();
    // 3.5 s of speech, then 2.5 s of near silence, over and over. The timer
    // runs a copy of its action at each firing: the tick count lives beside
    // it.
    casovac_ = std::make_unique<CasovacHodin>(0.05, [this, n = std::make_shared<int>(0)] {
        ++*n;
        if (mereni) {
            mereni(PruvodceUkazka::rec(1, 1.3, 1, *n).value(0) * (*n % 120 < 70 ? 1.0 : 0.08));
        }
    });
}

void NahradniOpravneni::zastavMereniMikrofonu() {
    meri = false;
    mereni = {};
    // During a check the timer belongs to the check and must run on.
    if (!kontrolaBezi) {
        casovac_.reset();
    }
}

void NahradniOpravneni::zkontrolujTicho(std::function<void(double)> uroven,
                                        std::function<void(std::optional<bool>)> hotovo) {
    ++pocetKontrol;
    if (!simulovat) {
        // Without simulation no levels are sent: only the result callback is kept for
        // `dokonciKontrolu`, which runs here at once unless `odlozitVysledek` is set.
        hotovoKontroly = std::move(hotovo);
        if (!odlozitVysledek) {
            dokonciKontrolu(kontrolaSlysi);
        }
        return;
    }
    kontrolaBezi = true;
    casovac_.reset();
    // The tone sounds from 0.75 s to 2.15 s; the answer comes at 2.5 s.
    casovac_ = std::make_unique<CasovacHodin>(
        0.05, [this, n = std::make_shared<int>(0), uroven = std::move(uroven),
               hotovo = std::move(hotovo)] {
            ++*n;
            const bool ton = kontrolaSlysi && *n >= 15 && *n <= 43;
            uroven(ton ? 0.55 + 0.25 * std::sin(0.9 * *n) : 0.02);
            // Tick 50 of 0.05 s is 2.5 s. The flag and the timer are cleared before the answer, so
            // a measurement or check started by the callback is not undone afterwards.
            if (*n == 50) {
                kontrolaBezi = false;
                casovac_.reset();
                hotovo(kontrolaSlysi);
            }
        });
}

void NahradniOpravneni::zrusKontrolu() {
    kontrolaBezi = false;
    hotovoKontroly = {};
    casovac_.reset();
}

void NahradniOpravneni::dokonciKontrolu(std::optional<bool> slysi) {
    if (hotovoKontroly) {
        // Emptied first, so a repeated call does not answer the same check twice.
        std::exchange(hotovoKontroly, {})(slysi);
    }
}

NahradniModelPrepisu::NahradniModelPrepisu(PruvodceStavModelu stav, bool simulovat)
    : stav_(std::move(stav)) {
    if (!simulovat || stav_.druh != PruvodceStavModelu::Druh::stahuje) {
        return;
    }
    const qint64 celkem = stav_.celkem;
    casovac_ = std::make_unique<CasovacHodin>(0.25, [this, celkem] {
        if (stav_.druh != PruvodceStavModelu::Druh::stahuje) {
            casovac_.reset();
            return;
        }
        // A sixtieth every quarter second: with 6000 bytes in all and none fetched, each tick adds
        // 100, and the 60th reaches 6000 after 15 s, which is no longer below the total and ends
        // as done.
        const qint64 dalsi = stav_.stazeno + celkem / 60;
        if (dalsi < celkem) {
            nastavStav(PruvodceStavModelu::stahuje(dalsi, celkem));
        } else {
            casovac_.reset();
            nastavStav(PruvodceStavModelu::hotov());
        }
    });
}

NahradniModelPrepisu::~NahradniModelPrepisu() = default;

std::unique_ptr<OdberPruvodce> NahradniModelPrepisu::sleduj(
    std::function<void(const PruvodceStavModelu&)> zmena) {
    const int id = dalsiOdber_++;
    odberatele_->insert(id, std::move(zmena));
    // The subscription holds the table weakly, so it may outlive the model, and its own id makes
    // it remove just its own entry. The current state is not sent on subscribing.
    return std::make_unique<OdberPruvodce>([odberatele = std::weak_ptr(odberatele_), id] {
        if (const auto o = odberatele.lock()) {
            o->remove(id);
        }
    });
}

void NahradniModelPrepisu::pokracovat() {
    ++pocetPokracovani;
    // A failed download starts again from 0, a waiting one keeps the bytes it had; in other states
    // only the count grows.
    if (stav_.druh == PruvodceStavModelu::Druh::chyba) {
        // The real model's size: the pictures show the restarted download as
        // the user will see it.
        nastavStav(PruvodceStavModelu::stahuje(0, velikostModeluPrepisu));
    } else if (stav_.druh == PruvodceStavModelu::Druh::ceka) {
        nastavStav(PruvodceStavModelu::stahuje(stav_.stazeno, stav_.celkem));
    }
}

void NahradniModelPrepisu::nastavStav(const PruvodceStavModelu& stav) {
    stav_ = stav;
    // `values()` is a copy, so a subscriber may subscribe or end its subscription inside the call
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

void NahradniNastaveniPruvodce::pozadejOOznameni(std::function<void(PruvodcePovoleni)> hotovo) {
    ++dotazuNaOznameni;
    oznameni = odpovedOznameni;
    hotovo(odpovedOznameni);
}

void NahradniNastaveniPruvodce::povolCteniKaret(
    std::function<void(QList<PruvodceProhlizec>)> hotovo) {
    ++dotazuNaKarty;
    for (PruvodceProhlizec& p : seznamProhlizecu) {
        // Browsers already allowed keep their state; the others take the answer set for their id,
        // or allowed when there is none.
        if (p.stav != PruvodceProhlizec::Stav::povoleno) {
            p.stav = odpovedKaret.value(p.id, PruvodceProhlizec::Stav::povoleno);
        }
    }
    hotovo(seznamProhlizecu);
}

NahradniZkusebniNahravka::NahradniZkusebniNahravka(bool simulovat)
    : ukazkaSchuzky(PruvodceUkazka::ukazka()), simulovat(simulovat) {}

NahradniZkusebniNahravka::~NahradniZkusebniNahravka() = default;

void NahradniZkusebniNahravka::zacni(std::function<void(const UdalostZkusebniNahravky&)> u) {
    ++pocetStartu;
    udalost = std::move(u);
    bezi = true;
    zastaveno = false;
    zruseno = false;
    casovac_.reset();
    if (!simulovat) {
        return;
    }
    // The sample's voice on the others' track while it plays, the user
    // after it.
    casovac_ = std::make_unique<CasovacHodin>(0.05, [this, n = std::make_shared<int>(0)] {
        // Twenty ticks make a second. While the sample plays, only the others' track has a voice;
        // outside it the user speaks once 2 s have passed, and before that both tracks stay near
        // silence.
        const int tik = ++*n;
        const double t = tik / 20.0;
        double ja = 0.04;
        double ostatni = 0.03;
        if (ukazkaSchuzky && t >= ukazkaSchuzky->zacatek && t < ukazkaSchuzky->konec()) {
            ostatni = PruvodceUkazka::rec(1, 4.1, 0.8, tik).value(0);
        } else if (t > 2) {
            ja = PruvodceUkazka::rec(1, 1.3, 1, tik).value(0);
        }
        posli({UdalostZkusebniNahravky::Uroven{t, ja, ostatni}});
    });
}

void NahradniZkusebniNahravka::zastavAPrepis() {
    ++pocetZastaveni;
    zastaveno = true;
    bezi = false;
    casovac_.reset();
    if (!simulovat) {
        return;
    }
    // No progress is known yet. The timer then adds 0.07 every 0.1 s: the 14th tick sends 0.98,
    // the 15th passes 1 and sends the result, about 1.5 s after the stop.
    posli({UdalostZkusebniNahravky::Prepisuje{std::nullopt}});
    casovac_ = std::make_unique<CasovacHodin>(0.1, [this, postup = std::make_shared<double>(0)] {
        *postup += 0.07;
        if (*postup < 1) {
            posli({UdalostZkusebniNahravky::Prepisuje{*postup}});
            return;
        }
        casovac_.reset();
        posli({UdalostZkusebniNahravky::Hotovo{PruvodceUkazka::vysledek(Hodiny::ted())}});
    });
}

void NahradniZkusebniNahravka::zrus() {
    zruseno = true;
    bezi = false;
    casovac_.reset();
    // With the callback gone, `posli` does nothing, so no event follows a cancellation.
    udalost = {};
}

void NahradniZkusebniNahravka::posli(const UdalostZkusebniNahravky& u) {
    if (udalost) {
        // A copy: the model may cancel the attempt from inside the event.
        const auto u2 = udalost;
        u2(u);
    }
}

void NahradniZkusebniNahravka::zmenZtlumeni(bool ztlumit) {
    ztlumeno = ztlumit;
    if (*zmenaVystupu_) {
        (*zmenaVystupu_)();
    }
}

namespace {

// One subscriber in `misto` until the subscription ends.
std::unique_ptr<OdberPruvodce> jedinyOdber(const std::shared_ptr<std::function<void()>>& misto,
                                           std::function<void()> zmena) {
    *misto = std::move(zmena);
    // Held weakly: a subscription that ends after the service is gone touches nothing.
    return std::make_unique<OdberPruvodce>([slabe = std::weak_ptr(misto)] {
        if (const auto m = slabe.lock()) {
            *m = {};
        }
    });
}

}  // namespace

std::unique_ptr<OdberPruvodce> NahradniZkusebniNahravka::sledujVystup(std::function<void()> zmena) {
    return jedinyOdber(zmenaVystupu_, std::move(zmena));
}

std::unique_ptr<OdberPruvodce> NahradniOpravneni::sledujServer(std::function<void()> zmena) {
    return jedinyOdber(zmenaServeru_, std::move(zmena));
}

void NahradniOpravneni::zmenServer(PruvodceServerZvuku novy) {
    // Stored first, so a subscriber that reads `server` sees the new value.
    server = novy;
    if (*zmenaServeru_) {
        (*zmenaServeru_)();
    }
}

std::shared_ptr<UlozistePruvodce> nahradniUloziste() {
    return UlozistePruvodceKV::pamet();
}

NahradniPruvodce nahradniSluzby(PruvodcePovoleni mikrofon, PruvodcePovoleni zvukSystemu,
                                PruvodceStavModelu model, bool simulovat) {
    // The set keeps the concrete objects beside `sluzby`, which is built from the same shared
    // pointers, so what the caller changes on them is what the wizard meets.
    NahradniPruvodce n;
    n.opravneni = std::make_shared<NahradniOpravneni>(mikrofon, zvukSystemu, simulovat);
    n.nahravka = std::make_shared<NahradniZkusebniNahravka>(simulovat);
    n.spousteni = std::make_shared<NahradniSpousteni>(false);
    n.uloziste = nahradniUloziste();
    n.nastaveni = std::make_shared<NahradniNastaveniPruvodce>();
    n.model = std::make_shared<NahradniModelPrepisu>(std::move(model), simulovat);
    n.sluzby = PruvodceSluzby{n.opravneni, n.nahravka, n.spousteni, n.uloziste,
                              n.nastaveni, n.model,    true,        [](const QString&) {}};
    return n;
}

}  // namespace kvelo
