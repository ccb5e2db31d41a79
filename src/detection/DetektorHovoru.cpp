/*
 * Turns periodic samples of the processes that use audio into announced starts and ends of calls.
 * A timer queues tik() on the scan queue, where the automaton judges the sample. Its events pass
 * through a second serial queue, so slow reading of browser tabs does not hold up sampling, and
 * end on the main thread, which keeps the list of calls and runs the callbacks. A start or stop
 * that takes effect raises a generation number; queued work carries the number it was made under
 * and is dropped when that no longer matches.
 */
#include "detection/DetektorHovoru.h"

#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/Nastaveni.h"
#include "core/PravidlaVlaken.h"
#include "core/SeriovaFronta.h"
#include "detection/DetekceCasovac.h"
#include "detection/DetekceKarty.h"
#include "detection/DetekceSnimac.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include <unistd.h>

namespace kvelo {

namespace {

// Before the first sample: the application is still starting up.
constexpr double prvniVzorek = 0.3;
// A call counts as still playing sound this long after the last sample that
// heard it.
constexpr double prehravaniPlati = 5;
// Playback older than this is forgotten.
constexpr double pametPrehravani = 60;

// Without an application object the calling thread counts as the main one, so naHlavnim() then
// runs its work at once instead of posting it to an event loop that does not exist.
bool jeHlavniVlakno() {
    const QCoreApplication* aplikace = QCoreApplication::instance();
    return !aplikace || QThread::currentThread() == aplikace->thread();
}

// A process also counts as our own when we are responsible for it: with our pid 500, a helper with
// pid 612 and odpovednyPID 500 is left out like pid 500 itself.
bool jeVlastni(const DetekceProces& p, qint32 vlastniPID) {
    return p.pid == vlastniPID || (p.odpovednyPID && *p.odpovednyPID == vlastniPID);
}

QStringList nikdyNenabizet() {
    return Nastaveni::ulozene().cti(PolozkyNastaveni::nikdyNenabizet);
}

}  // namespace

// With the service "Meet", a known meeting name and a weak signal the text is "Meet, název schůzky
// znám, slabý signál"; a strong signal without service or name gives "bez podrobností".
QString ZjistenyHovor::doLogu() const {
    QStringList casti;
    if (sluzba) {
        casti.append(*sluzba);
    }
    if (nazevSchuzky) {
        casti.append(QStringLiteral("název schůzky znám"));
    }
    if (!jisty) {
        casti.append(QStringLiteral("slabý signál"));
    }
    return casti.isEmpty() ? QStringLiteral("bez podrobností") : casti.join(QStringLiteral(", "));
}

// Built on the first call and kept for the rest of the program, so callers may hold on to the
// reference.
const std::vector<std::pair<QString, QString>>& DetektorHovoru::zname() {
    static const std::vector<std::pair<QString, QString>> z = [] {
        std::vector<std::pair<QString, QString>> v;
        for (const DetekceAplikace& a : DetekceKatalog::aplikace()) {
            v.emplace_back(a.bundleID, a.nazev);
        }
        return v;
    }();
    return z;
}

DetektorHovoru::DetektorHovoru()
    : DetektorHovoru(std::make_unique<DetekceSnimac>(), vlaknovyCasovac(), prohlizece(),
                     static_cast<qint32>(::getpid())) {}

// The sampler and the timer are owned from here on, but prohlizece is kept as a reference and has
// to outlive the detector. No sampling happens before start().
DetektorHovoru::DetektorHovoru(std::unique_ptr<DetekceSnimac> snimac,
                               std::unique_ptr<DetekceCasovac> casovac, Prohlizece& prohlizece,
                               qint32 vlastniPID)
    : vlastniPID_(vlastniPID),
      automat_(vlastniPID),
      snimac_(std::move(snimac)),
      casovac_(std::move(casovac)),
      prohlizece_(prohlizece),
      skripty_(prohlizece),
      frontaDoruceni_(
          std::make_unique<SeriovaFronta>(QStringLiteral("com.kvelo.mac.detekce.doruceni"))),
      fronta_(std::make_unique<SeriovaFronta>(QStringLiteral("com.kvelo.mac.detekce"))) {}

DetektorHovoru::~DetektorHovoru() {
    ukonci();
}

// The timer goes first because its callback holds a bare pointer to the scan queue. The destructor
// runs this again after an explicit call, so every step here has to bear repetition.
void DetektorHovoru::ukonci() {
    casovac_->zastav();
    {
        const Zamek z(zamek_);
        bezi_ = false;
        // Scans and deliveries still queued now fail their generation check, so ending the queues
        // does not have to wait for tab reading that has not begun.
        ++generace_;
    }
    ukonceno_ = true;
    // The scan first: what it still hands over reaches the delivery queue
    // before that one ends.
    fronta_.reset();
    frontaDoruceni_.reset();
}

void DetektorHovoru::start() {
    KVELO_JEN_HLAVNI_VLAKNO();
    const Zamek z(zamek_);
    if (bezi_ || ukonceno_) {
        return;
    }
    bezi_ = true;
    // Each run gets its own number. The first start gives 1, a stop 2 and the next start 3, so a
    // tick queued with 1 is refused although bezi_ is true again.
    const quint64 g = ++generace_;
    // Taken here so that the timer's callback does not read the member fronta_, which ukonci()
    // empties on another thread.
    SeriovaFronta* fronta = fronta_.get();
    casovac_->spust(prvniVzorek, intervalVzorku,
                    [this, fronta, g] { fronta->async([this, g] { tik(g); }); });
    log(QStringLiteral("Detekce: hlídání hovorů spuštěno"));
}

void DetektorHovoru::stop() {
    KVELO_JEN_HLAVNI_VLAKNO();
    {
        const Zamek z(zamek_);
        if (!bezi_) {
            return;
        }
        // Cleared before the timer is stopped: a tick that it still queues in between finds the
        // run over and returns.
        bezi_ = false;
        ++generace_;
    }
    casovac_->zastav();
    if (fronta_) {
        // automat_ has no lock of its own and is used on the scan queue. Queued there, the reset
        // comes after a scan under way and before the first tick of a later start.
        fronta_->async([this] { automat_.reset(); });
    }
    // The calls are dropped without onKonec; whoever stops the detector gets no end for them.
    naHlavnim([this] {
        hovory_.clear();
        aktivni.reset();
    });
    log(QStringLiteral("Detekce: hlídání hovorů zastaveno"));
}

void DetektorHovoru::naHlavnim(std::function<void()> ukol) {
    if (jeHlavniVlakno()) {
        ukol();
        return;
    }
    // The weak pointer tells whether the detector is gone but does not keep it alive, so the
    // detector has to be destroyed on the main thread, where this check runs.
    SeriovaFronta::naHlavnimVlakne([kotva = std::weak_ptr<int>(kotva_), ukol = std::move(ukol)] {
        if (!kotva.expired()) {
            ukol();
        }
    });
}

// On a queue the answer can be out of date as soon as the lock is released, which is why the main
// thread asks again. There it holds for the rest of the function, because start() and stop() run
// on the same thread.
bool DetektorHovoru::platna(quint64 generace) const {
    const Zamek z(zamek_);
    return bezi_ && generace_ == generace;
}

// Removes the application from the automaton, from the playback-only set and from the list of
// calls, without announcing an end. Its last playback time stays, so prehrava() can still say yes
// for a few seconds.
void DetektorHovoru::zapomen(const QString& bundleID) {
    KVELO_JEN_HLAVNI_VLAKNO();
    // The queue is gone after ukonci(), while the parts below still work.
    if (fronta_) {
        fronta_->async([this, bundleID] { automat_.zapomen(bundleID); });
    }
    {
        const Zamek z(zamek_);
        jenPrehravaji_.remove(bundleID);
    }
    std::erase_if(hovory_, [&](const ZjistenyHovor& h) { return h.bundleID == bundleID; });
    nastavAktivniPodleSeznamu();
}

// Falls back to the latest announced call that is left: with A and then B in the list, the end of
// B makes A active again.
void DetektorHovoru::nastavAktivniPodleSeznamu() {
    aktivni = hovory_.empty() ? std::nullopt : std::optional(hovory_.back());
}

bool DetektorHovoru::prehrava(const QString& bundleID) const {
    const double ted = Hodiny::vcetneSpanku();
    const Zamek z(zamek_);
    const auto i = hraloNaposledy_.find(bundleID);
    return i != hraloNaposledy_.end() && ted - i->second < prehravaniPlati;
}

bool DetektorHovoru::drziJenPrehravani(const QString& bundleID) const {
    const Zamek z(zamek_);
    return jenPrehravaji_.contains(bundleID);
}

// While an identifier is set here, tik() takes its samples as if a call were being tracked; an
// empty value ends that.
void DetektorHovoru::sledujPrehravani(const std::optional<QString>& bundleID) {
    const Zamek z(zamek_);
    sledovanePrehravani_ = bundleID;
}

// The pointer is not owned: the registered object must outlive its use here or be replaced with
// null.
void DetektorHovoru::nastavNabidku(NabidkaHovoru* nabidka) {
    KVELO_JEN_HLAVNI_VLAKNO();
    nabidka_ = nabidka;
}

void DetektorHovoru::pockejNaFronty() {
    if (ukonceno_) {
        return;
    }
    // The scan queue is waited for first, because its work adds to the delivery queue.
    fronta_->sync([] {});
    frontaDoruceni_->sync([] {});
}

// Runs on the serial scan queue, one sample at a time, so the automaton, the sampler and the two
// "already reported" flags need no lock.
void DetektorHovoru::tik(quint64 generace) {
    std::optional<QString> sledovane;
    {
        const Zamek z(zamek_);
        if (!bezi_ || generace_ != generace) {
            return;
        }
        sledovane = sledovanePrehravani_;
    }
    const double cas = Hodiny::vcetneSpanku();
    // The last argument is true only when no call is tracked and no playback is watched.
    std::vector<DetekceProces> procesy =
        snimac_->procesy(false, false, !automat_.sleduje() && !sledovane);
    if (snimac_->predkontrolaVypnuta && !predkontrolaHlasena_) {
        predkontrolaHlasena_ = true;
        log(QStringLiteral(
            "Detekce: zařízení nehlásí běh vstupu, procházím procesy při každém vzorku"));
    }

    // The lock list is asked only while someone may be in a call: it is the
    // dearest question of a sample. This program's own recording is nobody's
    // call.
    std::optional<std::vector<DetekceProces>> webrtc;
    const bool nekdoMluvi =
        std::any_of(procesy.begin(), procesy.end(), [this](const DetekceProces& p) {
            return p.mikrofon && !jeVlastni(p, vlastniPID_);
        });
    // A tracked call keeps this question open after its microphone is released, because the end of
    // a call also depends on its WebRTC connection.
    if (nekdoMluvi || automat_.sleduje()) {
        webrtc = snimac_->webrtcVlastnici();
        // An empty list of owners reaches the automaton both when it was not asked for and when it
        // could not be read; only the second case is logged, once per detector.
        if (!webrtc && !webrtcNecitelneHlaseno_) {
            webrtcNecitelneHlaseno_ = true;
            log(QStringLiteral(
                "Detekce: zámky spánku (logind) nejdou přečíst, rozhoduji jen podle mikrofonu"));
        }
    }

    // Collected before the process list is moved into the automaton below. Processes that the
    // catalogue cannot place are left out.
    QSet<QString> hraji;
    for (const DetekceProces& p : procesy) {
        if (p.vystup && !jeVlastni(p, vlastniPID_)) {
            if (const auto a = DetekceKatalog::normalizuj(p)) {
                hraji.insert(a->bundleID);
            }
        }
    }
    const std::vector<DetekceUdalost> udalosti =
        automat_.zpracuj({cas, std::move(procesy), std::move(webrtc)});
    const QSet<QString> bezMikrofonu = automat_.bezMikrofonu(cas);
    {
        // The lock is taken only after the sampling is done, so playback queries from other
        // threads do not wait for a whole scan.
        const Zamek z(zamek_);
        for (const QString& id : hraji) {
            hraloNaposledy_[id] = cas;
        }
        // An entry exactly 60 s old goes too. As prehrava() looks back only 5 s, dropping it
        // changes no answer and just keeps the map small.
        std::erase_if(hraloNaposledy_,
                      [&](const auto& h) { return !(cas - h.second < pametPrehravani); });
        jenPrehravaji_ = bezMikrofonu;
    }
    for (const DetekceUdalost& u : udalosti) {
        obsluz(u, generace);
    }
}

// Starts and ends go through the same serial queue, so an end cannot overtake its own start while
// the tabs are still being read for it. Unknown applications are logged and go no further.
void DetektorHovoru::obsluz(const DetekceUdalost& udalost, quint64 generace) {
    if (const auto* n = std::get_if<DetekceNeznamy>(&udalost)) {
        QString radek = QStringLiteral("Detekce: mikrofon používá neznámá aplikace ") +
                        n->bundleID + QStringLiteral(" (pid ") + QString::number(n->pid) +
                        QStringLiteral("), nenabízím");
        if (DetekceAutomat::jeSystemovy(n->bundleID)) {
            radek += QStringLiteral(" (systémová služba, dál už ji neloguji)");
        }
        log(radek);
        return;
    }
    if (const auto* z = std::get_if<DetekceZacatek>(&udalost)) {
        const DetekceHovor& h = z->hovor;
        log(QStringLiteral("Detekce: ") + h.aplikace.bundleID + u' ' +
            (h.povyseni ? QStringLiteral("teď i přehrává / má WebRTC")
                        : QStringLiteral("drží mikrofon")) +
            QStringLiteral(" (pid ") + QString::number(h.pid) + QStringLiteral(", WebRTC ") +
            (h.webrtc ? QStringLiteral("ano") : QStringLiteral("ne")) +
            QStringLiteral(", signál ") +
            (h.jisty ? QStringLiteral("silný")
                     : QStringLiteral("slabý, jen přijímá zvuk → jen nabídnout")) +
            u')');
        // The call is copied into the task, because the event it comes from is gone once tik()
        // returns.
        frontaDoruceni_->async([this, h, generace] { dorucZacatek(h, generace); });
        return;
    }
    // Whatever is neither an unknown application nor a start must be an end; a further kind of
    // event would make std::get throw here.
    const DetekceHovor& h = std::get<DetekceKonec>(udalost).hovor;
    // The 5 s and 20 s are plain text, not values taken from the automaton, so they have to be
    // changed together with its limits.
    log(QStringLiteral("Detekce: ") + h.aplikace.bundleID +
        (h.webrtc ? QStringLiteral(" pustila mikrofon i WebRTC spojení (5 s), hovor skončil")
                  : QStringLiteral(" už 20 s nepoužívá mikrofon, hovor skončil")));
    frontaDoruceni_->async(
        [this, h, generace] { naHlavnim([this, h, generace] { konecNaHlavnim(h, generace); }); });
}

// Checks the generation before touching the browser, so a stopped run does not begin a slow read.
void DetektorHovoru::dorucZacatek(const DetekceHovor& h, quint64 generace) {
    if (!platna(generace)) {
        return;
    }
    std::optional<Podrobnosti> podrobnosti;
    // A call that was already announced and has only grown stronger gets no new details;
    // zacatekNaHlavnim() then takes them from the earlier record.
    if (!h.povyseni) {
        // For an application the user never wants offered, the tabs are not read at all.
        if (prohlizece_.maKarty(h.aplikace) && !nikdyNenabizet().contains(h.aplikace.bundleID)) {
            if (const std::optional<QString> text = skripty_.karty(h.aplikace)) {
                if (const std::optional<DetekceSchuzka> s = DetekceKarty::schuzka(*text)) {
                    podrobnosti =
                        Podrobnosti{DetekceKarty::popis(*s, h.aplikace), s->sluzba, s->nazev};
                    log(QStringLiteral("Detekce: podle karty prohlížeče [") + s->sluzba +
                        QStringLiteral(", ") +
                        (s->nazev ? QStringLiteral("název schůzky znám")
                                  : QStringLiteral("bez názvu schůzky")) +
                        u']');
                }
            }
        }
        if (!podrobnosti) {
            podrobnosti = Podrobnosti{h.aplikace.popis, std::nullopt, std::nullopt};
        }
    }
    naHlavnim([this, h, podrobnosti, generace] { zacatekNaHlavnim(h, podrobnosti, generace); });
}

void DetektorHovoru::zacatekNaHlavnim(const DetekceHovor& h,
                                      const std::optional<Podrobnosti>& podrobnosti,
                                      quint64 generace) {
    // A stop may have come while the tabs were being read, so the check is repeated on the thread
    // where stop() runs.
    if (!platna(generace)) {
        return;
    }
    const QString& id = h.aplikace.bundleID;
    const auto existujici = std::find_if(hovory_.begin(), hovory_.end(),
                                         [&](const ZjistenyHovor& z) { return z.bundleID == id; });
    // Points into hovory_ and is valid only until the old record is erased below; everything
    // needed from it is copied first.
    const ZjistenyHovor* predchozi = existujici != hovory_.end() ? &*existujici : nullptr;

    ZjistenyHovor z;
    z.bundleID = id;
    z.aplikace = h.aplikace.nazev;
    z.pid = h.pid;
    z.jisty = h.jisty;
    z.popis = podrobnosti ? podrobnosti->popis : predchozi ? predchozi->popis : h.aplikace.popis;
    // The service and the meeting name are taken as a pair from one source, so a new service is
    // never joined with an older meeting's name.
    if (podrobnosti && podrobnosti->sluzba) {
        z.sluzba = podrobnosti->sluzba;
        z.nazevSchuzky = podrobnosti->nazev;
    } else if (predchozi) {
        z.sluzba = predchozi->sluzba;
        z.nazevSchuzky = predchozi->nazevSchuzky;
    }

    // Keeps one record per application and moves a repeated start to the end of the list, where
    // the latest announced call belongs.
    std::erase_if(hovory_, [&](const ZjistenyHovor& x) { return x.bundleID == id; });
    hovory_.push_back(z);
    aktivni = z;
    if (onZacatek) {
        onZacatek(z);
    }
    // Asked after onZacatek, since the offer may be made in that callback. Comparing the whole
    // record makes sure that the countdown being paused belongs to this very call.
    if (!z.jisty && nabidka_ && nabidka_->nabidka() == z && nabidka_->zbyvaOdpocet()) {
        nabidka_->pozastavitOdpocet();
        log(QStringLiteral("Detekce: ") + id +
            QStringLiteral(" jen přijímá zvuk (hlasová zpráva, diktování?), nabízím bez odpočtu"));
    }
}

void DetektorHovoru::konecNaHlavnim(const DetekceHovor& h, quint64 generace) {
    if (!platna(generace)) {
        return;
    }
    const auto i = std::find_if(hovory_.begin(), hovory_.end(), [&](const ZjistenyHovor& z) {
        return z.bundleID == h.aplikace.bundleID;
    });
    // The call may have been removed by zapomen() in the meantime; its end is then not announced.
    if (i == hovory_.end()) {
        return;
    }
    // Copied before the erase, and the list and the active call are updated before the callback,
    // so onKonec sees the state without this call.
    const ZjistenyHovor konec = *i;
    hovory_.erase(i);
    nastavAktivniPodleSeznamu();
    if (onKonec) {
        onKonec(konec);
    }
}

std::vector<std::pair<qint32, QString>> DetektorHovoru::procesySMikrofonem() {
    DetekceSnimac snimac;
    return procesySMikrofonem(snimac, static_cast<qint32>(::getpid()));
}

// Gives one entry per process, so two processes of one application appear as two pids with the
// same identifier.
std::vector<std::pair<qint32, QString>> DetektorHovoru::procesySMikrofonem(DetekceSnimac& snimac,
                                                                           qint32 vlastniPID) {
    std::vector<std::pair<qint32, QString>> vysledek;
    for (const DetekceProces& p : snimac.projdi(false, false)) {
        if (!p.mikrofon || jeVlastni(p, vlastniPID)) {
            continue;
        }
        const std::optional<DetekceAplikace> a = DetekceKatalog::normalizuj(p);
        vysledek.emplace_back(p.pid, a ? a->bundleID : DetekceKatalog::surovyIdentifikator(p));
    }
    return vysledek;
}

}  // namespace kvelo
