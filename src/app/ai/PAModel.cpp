/*
 * Keeps one row per AI client up to date and runs the connect and disconnect actions. Slow work
 * goes to the serial queue, and its result is posted back to the main thread, which alone changes
 * the rows and emits the signals. A queued job uses the plain this, because the destructor ends
 * the queue before the members go; the posted part may run after that, so it checks a QPointer
 * first. Watching compares looks at the process table and, on a difference, schedules the same
 * refresh that obnov gives on request.
 */
#include "app/ai/PAModel.h"

#include "aiconnect/PASpravce.h"
#include "aiconnect/PATexty.h"
#include "core/CasovacHodin.h"
#include "core/PravidlaVlaken.h"
#include "mcp/DenikAI.h"

#include <QPointer>

namespace kvelo {

PAModel::PAModel(PASpravce& spravce, PASluzby& sluzby, bool sledovat, QObject* rodic)
    : QObject(rodic),
      spravce_(spravce),
      sluzby_(sluzby),
      smiSledovat_(sledovat),
      fronta_(std::make_unique<SeriovaFronta>(QStringLiteral("cz.kvelo.pripojit-ai"))) {
    // The rows are made once, in the manager's order, and none is added or removed later;
    // detection and actions only change their content.
    for (const PAKlient& k : spravce_.klienti()) {
        PARadek r;
        r.id = k.id;
        radky_.append(r);
    }
}

PAModel::~PAModel() {
    // The timers first: none may fire into a half-destroyed model.
    sledovani_.reset();
    odlozenaObnova_.reset();
    znacky_.clear();
    // Results posted by the last jobs may still wait for the main thread; they find their QPointer
    // null and do nothing.
    fronta_.reset();
}

PAProstredi& PAModel::prostredi() const {
    return spravce_.prostredi();
}

QString PAModel::binarka() const {
    return prostredi().binarka();
}

QList<PARadek> PAModel::nainstalovane() const {
    QList<PARadek> vysledek;
    for (const PARadek& r : radky_) {
        if (r.nainstalovano()) {
            vysledek.append(r);
        }
    }
    return vysledek;
}

std::vector<PAKlient> PAModel::nenainstalovane() const {
    std::vector<PAKlient> vysledek;
    for (const PARadek& r : radky_) {
        if (!r.nainstalovano()) {
            vysledek.push_back(r.klient());
        }
    }
    return vysledek;
}

bool PAModel::zjistuje() const {
    return std::any_of(radky_.cbegin(), radky_.cend(), [](const PARadek& r) {
        return r.zjisteni.stav.druh == PAStav::Druh::zjistuji;
    });
}

// The pointer leads into radky_, and an unknown id gives null. Iterating the non-const list
// detaches it first, so a copy of the list taken by a view does not change with the row.
PARadek* PAModel::radek(PAKlientID id) {
    for (PARadek& r : radky_) {
        if (r.id == id) {
            return &r;
        }
    }
    return nullptr;
}

// --- Detection -------------------------------------------------------------

bool PAModel::potrebujeRestart(const PAKlient& klient) const {
    if (!klient.potrebujeRestart) {
        return false;
    }
    const auto zapis = zapsano_.find(klient.id);
    if (zapis == zapsano_.end()) {
        return false;
    }
    // Only the instance that ran before this model's write has not read
    // it; a relaunch starts after the write and clears the hint by itself.
    const std::optional<QDateTime> start = prostredi().spustenoOd(klient.programy);
    // With a write at 10:00, an application running since 9:50 needs a restart and one started at
    // 10:01 does not. One that is not running has no start time and needs none.
    return start && *start < zapis->second;
}

PAModel::Zjisteno PAModel::zjisti(const PAKlient& klient) const {
    return {spravce_.zjisti(klient), potrebujeRestart(klient)};
}

PAModel::Mapa PAModel::zjistiVse() const {
    Mapa mapa;
    for (const PAKlient& k : spravce_.klienti()) {
        mapa[k.id] = zjisti(k);
    }
    return mapa;
}

void PAModel::pouzij(const Mapa& mapa) {
    bool zmena = false;
    for (PARadek& r : radky_) {
        const auto z = mapa.find(r.id);
        if (z == mapa.end()) {
            continue;
        }
        // The comparison must come before the assignments, which would make both sides equal. The
        // fields of a running action and its message are left alone, so a refresh cannot end or
        // hide them.
        zmena = zmena || r.zjisteni != z->second.zjisteni || r.restart != z->second.restart;
        r.zjisteni = z->second.zjisteni;
        r.restart = z->second.restart;
    }
    if (zmena) {
        emit radkyZmeneny();
    }
}

void PAModel::obnov(bool synchronne) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (synchronne) {
        pouzij(zjistiVse());
        return;
    }
    // Both flags are touched on the main thread only, so they need no lock. Three requests during
    // one pass set the same flag and give one further pass.
    if (obnovaBezi_) {
        obnovaZnovu_ = true;
        return;
    }
    obnovaBezi_ = true;
    fronta_->async([this] {
        // The capture is evaluated while the closure is built, so zjistiVse runs here on the queue
        // and only the finished map travels to the main thread.
        SeriovaFronta::naHlavnimVlakne([ja = QPointer(this), mapa = zjistiVse()] {
            if (!ja) {
                return;
            }
            ja->pouzij(mapa);
            // This must be cleared before obnov is called again below, or that call would take the
            // pass for a running one and only set the flag once more.
            ja->obnovaBezi_ = false;
            if (ja->obnovaZnovu_) {
                ja->obnovaZnovu_ = false;
                ja->obnov();
            }
        });
    });
}

// --- Watching the clients' applications -----------------------------------

void PAModel::zacniSledovat() {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (!smiSledovat_ || sleduje()) {
        return;
    }
    // Linux tells no one when an application starts or quits: the process
    // table is looked at while the panel shows.
    sledovani_ = std::make_unique<CasovacHodin>(periodaSledovani, [this] { podivejSeNaProcesy(); });
    // Looks at once to get the state that later looks are compared with. If a look from an earlier
    // watch is still under way, this call does nothing and that look's result serves instead.
    podivejSeNaProcesy();
}

void PAModel::prestanSledovat() {
    KVELO_JEN_HLAVNI_VLAKNO();
    sledovani_.reset();
    odlozenaObnova_.reset();
    // Without this, the first look of the next watch would be compared with a state from before
    // the pause instead of only setting a new one.
    naposledyBezelo_.reset();
}

PABezici PAModel::bezici() const {
    std::vector<PAKlientID> klienti;
    std::vector<QStringList> programy;
    for (const PAKlient& k : spravce_.klienti()) {
        // A client with no program names cannot be looked up and is left out. Both vectors grow
        // together, so the start at index i belongs to the client at index i.
        if (!k.programy.isEmpty()) {
            klienti.push_back(k.id);
            programy.push_back(k.programy);
        }
    }
    // One look at the process table for every client: it runs every
    // periodaSledovani seconds while the panel shows.
    const std::vector<std::optional<QDateTime>> starty = prostredi().spustenoOdVse(programy);
    PABezici bezici;
    for (std::size_t i = 0; i < klienti.size(); ++i) {
        bezici[klienti[i]] = starty[i];
    }
    return bezici;
}

void PAModel::podivejSeNaProcesy() {
    // A look still queued behind a long action is not joined by another.
    if (pohledBezi_) {
        return;
    }
    pohledBezi_ = true;
    fronta_->async([this] {
        SeriovaFronta::naHlavnimVlakne([ja = QPointer(this), b = bezici()] {
            if (!ja) {
                return;
            }
            // Cleared even when watching has stopped; otherwise a look that came back too late
            // would block every later one.
            ja->pohledBezi_ = false;
            // A look that comes back after watching stopped counts for nothing.
            if (ja->sleduje()) {
                ja->porovnejBezici(b);
            }
        });
    });
}

void PAModel::porovnejBezici(const PABezici& bezici) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (naposledyBezelo_) {
        for (const auto& [id, start] : bezici) {
            const auto predtim = naposledyBezelo_->find(id);
            // A client absent from the previous look counts as not running then.
            const std::optional<QDateTime> drive =
                predtim == naposledyBezelo_->end() ? std::nullopt : predtim->second;
            // Start times are compared, not just whether the application runs: a quit and relaunch
            // between two looks, say from 9:50 to 10:01, is also a change.
            if (drive != start) {
                // The first program name is enough for zmenaAplikace to recognise the client. An
                // empty list gives an empty name, which it turns down.
                zmenaAplikace(PAKatalog::klient(id).programy.value(0));
            }
        }
    }
    naposledyBezelo_ = bezici;
}

// Each accepted change replaces the waiting timer, so the delay starts over: with 0.5 s, changes
// at 0 s and 0.3 s give one refresh at about 0.8 s. True means that a refresh was scheduled.
bool PAModel::zmenaAplikace(const std::optional<QString>& aplikace) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (!aplikace || aplikace->isEmpty()) {
        return false;
    }
    const bool klienta =
        std::any_of(spravce_.klienti().cbegin(), spravce_.klienti().cend(), [&](const PAKlient& k) {
            return k.programy.contains(*aplikace) || k.desktopID.contains(*aplikace);
        });
    if (!klienta) {
        return false;
    }
    // A burst of launches and quits gives one refresh after the last.
    odlozenaObnova_ = std::make_unique<CasovacHodin>(odkladObnovy, [this] {
        odlozenaObnova_.reset();
        obnov();
    });
    return true;
}

// --- Connecting and disconnecting ------------------------------------------

void PAModel::pripoj(PAKlientID id, bool synchronne) {
    proved(id, true, synchronne);
}

void PAModel::odpoj(PAKlientID id, bool synchronne) {
    proved(id, false, synchronne);
}

void PAModel::proved(PAKlientID id, bool pripojit, bool synchronne) {
    KVELO_JEN_HLAVNI_VLAKNO();
    PARadek* r = radek(id);
    if (!r || r->pracuje) {
        return;
    }
    // One queue runs every action: a row clicked while another client's
    // action runs says what it waits for.
    for (const PARadek& jiny : radky_) {
        // Only the row that is not itself waiting is named: with A running and B behind it, a
        // click on C shows that it waits for A. The loop runs before r is marked as working, so a
        // row cannot name itself.
        if (jiny.pracuje && !jiny.cekaNa) {
            r->cekaNa = jiny.id;
        }
    }
    r->pracuje = true;
    r->zprava.reset();
    emit radkyZmeneny();

    // Does the whole action and returns plain values without touching the rows, so it can run on
    // the queue or, for a synchronous call, on the caller's thread.
    const auto prace = [this, id, pripojit] {
        const PAKlient& klient = PAKatalog::klient(id);
        const PAVysledek vysledek = pripojit ? spravce_.pripoj(klient) : spravce_.odpoj(klient);
        const bool bezi = prostredi().spustenoOd(klient.programy).has_value();
        // Only a write that succeeded and changed something can leave the application with an old
        // configuration. The time must be stored before zjisti below, which reads it to work out
        // the restart hint.
        if (vysledek.hotovo && vysledek.zmeneno) {
            zapsano_[id] = prostredi().ted();
        }
        return std::tuple(vysledek, bezi, zjisti(klient));
    };
    if (synchronne) {
        const auto [vysledek, bezi, zjisteno] = prace();
        dokonci(id, pripojit, vysledek, bezi, zjisteno);
        return;
    }
    fronta_->async([this, id, pripojit, prace] {
        // Posted when the job's turn comes and before prace starts, so the row stops showing what
        // it waited for while its own action runs.
        SeriovaFronta::naHlavnimVlakne([ja = QPointer(this), id] {
            if (PARadek* cekajici = ja ? ja->radek(id) : nullptr; cekajici && cekajici->cekaNa) {
                cekajici->cekaNa.reset();
                emit ja->radkyZmeneny();
            }
        });
        // prace runs here on the queue, as the capture is built; the closure carries its result to
        // the main thread.
        SeriovaFronta::naHlavnimVlakne([ja = QPointer(this), id, pripojit, v = prace()] {
            if (ja) {
                const auto& [vysledek, bezi, zjisteno] = v;
                ja->dokonci(id, pripojit, vysledek, bezi, zjisteno);
            }
        });
    });
}

void PAModel::dokonci(PAKlientID id, bool pripojit, const PAVysledek& vysledek, bool bezi,
                      const Zjisteno& zjisteno) {
    PARadek* r = radek(id);
    if (!r) {
        return;
    }
    r->pracuje = false;
    r->cekaNa.reset();
    r->zjisteni = zjisteno.zjisteni;
    r->restart = zjisteno.restart;
    // A failure shows the manager's error. A success that changed nothing gets its own text, as
    // the client was already connected or disconnected; whether the application runs matters only
    // to a connect that changed something.
    if (!vysledek.hotovo) {
        r->zprava = PAZprava{false, vysledek.chyba};
    } else if (pripojit) {
        r->zprava =
            PAZprava{true, vysledek.zmeneno ? PATexty::hotovo(id, bezi) : PATexty::uzPripojeno()};
    } else {
        r->zprava = PAZprava{true, vysledek.zmeneno ? PATexty::odpojeno() : PATexty::uzOdpojeno()};
    }
    // The text is put together before the signal, because a slot could start another action on
    // this row, and proved clears the message.
    const QString ohlas = PATexty::a11yStav(PATexty::nazev(id), r->zprava->text);
    emit radkyZmeneny();
    sluzby_.ohlas(ohlas);
}

// --- Services of the views -------------------------------------------------

void PAModel::prepniPostup(PAKlientID id) {
    KVELO_JEN_HLAVNI_VLAKNO();
    // erase returns how many ids it removed, so zero means the row was closed and is now opened.
    if (!rozbaleno_.erase(id)) {
        rozbaleno_.insert(id);
    }
    emit rozbalenoZmeneno();
}

void PAModel::nastavZkopirovano(std::optional<QString> text) {
    // Copying the text that is already marked emits no second signal.
    if (zkopirovano_ != text) {
        zkopirovano_ = std::move(text);
        emit zkopirovanoZmeneno();
    }
}

void PAModel::kopiruj(const QString& text) {
    KVELO_JEN_HLAVNI_VLAKNO();
    sluzby_.doSchranky(text);
    nastavZkopirovano(text);
    // Each copy ends only its own mark: a later copy of another text is not
    // cut short by this one's timer.
    const int cislo = dalsiZnacka_++;
    // The number is the key, so a new copy adds a timer beside those still running instead of
    // replacing one.
    znacky_[cislo] = std::make_unique<CasovacHodin>(dobaZkopirovani, [this, cislo, text] {
        znacky_.erase(cislo);
        if (zkopirovano_ == text) {
            nastavZkopirovano(std::nullopt);
        }
    });
}

void PAModel::ukazSoubor(PAKlientID id) {
    KVELO_JEN_HLAVNI_VLAKNO();
    const PARadek* r = radek(id);
    // The path comes from the last detection applied to the row; with none there, nothing is
    // shown.
    if (r && r->zjisteni.soubor) {
        sluzby_.ukazVeSpravci(*r->zjisteni.soubor);
    }
}

void PAModel::ukazDenik() {
    KVELO_JEN_HLAVNI_VLAKNO();
    sluzby_.ukazVeSpravci(DenikAI::soubor());
}

QString PAModel::ukazka(PAKlientID id) const {
    return PAKatalog::ukazka(PAKatalog::klient(id), binarka());
}

QString PAModel::zkrat(const QString& cesta) const {
    const QString domov = prostredi().domov();
    // The slash keeps a longer folder name from matching: with home "/home/u", "/home/u/a" becomes
    // "~/a" while "/home/u2/a" stays whole. The home folder itself, without a slash, is also left
    // as it is.
    if (cesta.startsWith(domov + QLatin1Char('/'))) {
        return QLatin1Char('~') + cesta.mid(domov.size());
    }
    return cesta;
}

// --- The access check ------------------------------------------------------

void PAModel::nastavKontrolu(std::optional<PAKontrola> kontrola, PAKontrola::Priprava priprava) {
    KVELO_JEN_HLAVNI_VLAKNO();
    // Stored even when the check is unchanged. An empty function ends the rebuilding, and a
    // reading still on its way is then dropped on arrival.
    priprava_ = std::move(priprava);
    if (kontrola_ != kontrola) {
        kontrola_ = std::move(kontrola);
        emit kontrolaZmenena();
    }
}

void PAModel::obnovKontrolu() {
    KVELO_JEN_HLAVNI_VLAKNO();
    if ((kontrola_ && kontrola_->nahled) || !priprava_) {
        return;
    }
    // priprava_ is called here, on the main thread, where it may use the library; only the reading
    // it returns goes to the queue. Unlike in obnov, requests are not folded: each one queues its
    // own reading.
    fronta_->async([this, cteni = priprava_()] {
        SeriovaFronta::naHlavnimVlakne([ja = QPointer(this), k = cteni()] {
            // The conditions are tested again because nastavKontrolu may have set a sample or
            // taken the function away while the files were read. An equal check emits nothing.
            if (ja && ja->priprava_ && !(ja->kontrola_ && ja->kontrola_->nahled) &&
                ja->kontrola_ != k) {
                ja->kontrola_ = k;
                emit ja->kontrolaZmenena();
            }
        });
    });
}

}  // namespace kvelo
