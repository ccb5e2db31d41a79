/*
 * Simulates an audio system in memory: tests add and change devices, and the code under test lists
 * them, subscribes to changes and records from them. Changes reach subscribers through oznam,
 * while samples flow only when a test calls dodej, which computes them from each device's signal.
 * Two locks guard this: `zamek_` covers the state, and `volani_` is held for a whole round of
 * callbacks. Where both are needed, `volani_` is taken first, and `zamek_` is released before a
 * callback runs, so that the callback can query the system. The handles given out refer back to
 * the system, which must outlive them.
 */
#include "SimulovanyZvukovySystem.h"

#include "core/Hodiny.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kvelo::test {

// A subscription's handle: destroying it ends the subscription.
class SimulovanyZvukovySystem::Odber final : public OdberZvuku {
public:
    Odber(SimulovanyZvukovySystem& s, int cislo) : s_(s), cislo_(cislo) {}
    ~Odber() override { s_.zrusOdber(cislo_); }

private:
    SimulovanyZvukovySystem& s_;
    int cislo_;
};

// A recording's handle: destroying it removes the stream. The device, rate and channels are those
// found at the start and stay so even when the default device moves or zmen changes the device;
// only bezi asks for the current state.
class SimulovanyZvukovySystem::Zaznam final : public ZaznamZvuku {
public:
    Zaznam(SimulovanyZvukovySystem& s, int cislo, quint32 zarizeni, double frekvence, int kanaly)
        : s_(s), cislo_(cislo), zarizeni_(zarizeni), frekvence_(frekvence), kanaly_(kanaly) {}
    ~Zaznam() override { s_.zrus(cislo_); }

    quint32 cislo() const override { return static_cast<quint32>(cislo_); }
    quint32 zarizeni() const override { return zarizeni_; }
    double frekvence() const override { return frekvence_; }
    int kanaly() const override { return kanaly_; }
    bool bezi() const override { return s_.bezi(cislo_); }

private:
    SimulovanyZvukovySystem& s_;
    int cislo_;
    quint32 zarizeni_;
    double frekvence_;
    int kanaly_;
};

SimulovanyZvukovySystem::~SimulovanyZvukovySystem() = default;

// Only describes a device; the system knows it once it is passed to pridej.
ZvukovyPristroj SimulovanyZvukovySystem::vstup(const QString& uid, PrenosZvuku prenos) {
    ZvukovyPristroj p;
    p.uid = uid;
    p.nazev = QStringLiteral("Mikrofon ") + uid;
    p.frekvence = 48000;
    p.kanaly = 1;
    p.prenos = prenos;
    return p;
}

ZvukovyPristroj SimulovanyZvukovySystem::vystup(const QString& uid, PrenosZvuku prenos) {
    ZvukovyPristroj p;
    p.uid = uid;
    p.nazev = QStringLiteral("Výstup ") + uid;
    p.vystup = true;
    p.frekvence = 48000;
    p.kanaly = 2;
    p.prenos = prenos;
    return p;
}

// Returns the id under which the device was added: its own, or the next free number when it came
// with 0. The inner block ends before oznam, which takes `volani_` and then `zamek_`; calling it
// with `zamek_` held would reverse the lock order.
quint32 SimulovanyZvukovySystem::pridej(ZvukovyPristroj pristroj, Signal signal) {
    {
        const std::lock_guard z(zamek_);
        if (pristroj.id == 0) {
            pristroj.id = dalsiId_++;
        }
        pristroje_.push_back({pristroj, signal});
    }
    oznam({ZmenaZvuku::Druh::pridano, pristroj.id});
    return pristroj.id;
}

void SimulovanyZvukovySystem::odeber(quint32 id) {
    bool vychozi = false;
    {
        const std::lock_guard z(zamek_);
        std::erase_if(pristroje_, [&](const Pristroj& p) { return p.fakta.id == id; });
        // Streams tied to this device end with it. Those that follow the default stay, and deliver
        // again once a new default is set.
        std::erase_if(proudy_, [&](const auto& p) {
            return !p.second.sledujeVychozi && p.second.zarizeni == id;
        });
        if (vstup_ == id) {
            vstup_.reset();
            vychozi = true;
        }
        if (vystup_ == id) {
            vystup_.reset();
            vychozi = true;
        }
    }
    oznam({ZmenaZvuku::Druh::odebrano, id});
    if (vychozi) {
        oznam({ZmenaZvuku::Druh::vychozi, 0});
    }
}

// Replaces the description and keeps the signal. Running streams keep the rate and channels they
// copied at their start. The change is announced even when no device has this id.
void SimulovanyZvukovySystem::zmen(const ZvukovyPristroj& pristroj) {
    {
        const std::lock_guard z(zamek_);
        for (Pristroj& p : pristroje_) {
            if (p.fakta.id == pristroj.id) {
                p.fakta = pristroj;
            }
        }
    }
    oznam({ZmenaZvuku::Druh::zmeneno, pristroj.id});
}

// Announces nothing; running streams pick the new signal up with their next delivery.
void SimulovanyZvukovySystem::nastavSignal(quint32 id, Signal signal) {
    const std::lock_guard z(zamek_);
    for (Pristroj& p : pristroje_) {
        if (p.fakta.id == id) {
            p.signal = signal;
        }
    }
}

void SimulovanyZvukovySystem::nastavVychozi(std::optional<quint32> vstup,
                                            std::optional<quint32> vystup) {
    {
        const std::lock_guard z(zamek_);
        // An id of 0 means no default, the same as an empty value.
        vstup_ = vstup == 0U ? std::nullopt : vstup;
        vystup_ = vystup == 0U ? std::nullopt : vystup;
    }
    oznam({ZmenaZvuku::Druh::vychozi, 0});
}

// Plans failures: the next `kolikrat` matching starts return `stav`. A `zarizeni` of 0 matches a
// start on whichever device.
void SimulovanyZvukovySystem::selzeStart(std::int32_t stav, int kolikrat, quint32 zarizeni) {
    const std::lock_guard z(zamek_);
    selhani_.push_back({stav, kolikrat, zarizeni});
}

void SimulovanyZvukovySystem::nedostupny(bool ano) {
    const std::lock_guard z(zamek_);
    nedostupny_ = ano;
}

void SimulovanyZvukovySystem::nastavPovoleni(PovoleniZachytu stav) {
    const std::lock_guard z(zamek_);
    povoleni_ = stav;
}

void SimulovanyZvukovySystem::nastavCiziPrehravani(bool ano) {
    const std::lock_guard z(zamek_);
    ciziPrehravani_ = ano;
}

void SimulovanyZvukovySystem::nastavZadost(bool lzeZadat, std::optional<bool> odpoved) {
    const std::lock_guard z(zamek_);
    lzeZadat_ = lzeZadat;
    odpoved_ = odpoved;
}

// Moves each stream on by `sekund` of sound, without waiting, and calls its receiver on the
// calling thread. At 48000 Hz, 0.1 s is 4800 frames; with 1024 frames a delivery that makes four
// full ones and a last one of 704.
void SimulovanyZvukovySystem::dodej(double sekund) {
    const std::lock_guard volani(volani_);
    // The numbers are copied first because `zamek_` is released around the callbacks; a stream
    // started meanwhile waits for the next call.
    std::vector<int> cisla;
    {
        const std::lock_guard z(zamek_);
        for (const auto& [cislo, p] : proudy_) {
            cisla.push_back(cislo);
        }
    }
    for (int cislo : cisla) {
        std::vector<float> vzorky;
        DataZaznamu data;
        std::int64_t zbyva = 0;
        bool prvni = true;
        for (;;) {
            NaData naData;
            {
                const std::lock_guard z(zamek_);
                // Looked up anew for each delivery, as the stream may have gone while `zamek_` was
                // free.
                const auto i = proudy_.find(cislo);
                if (i == proudy_.end()) {
                    break;
                }
                Proud& p = i->second;
                if (prvni) {
                    zbyva = std::llround(sekund * p.frekvence);
                    prvni = false;
                }
                if (zbyva <= 0 || p.kanaly <= 0 || !(p.frekvence > 0)) {
                    break;
                }
                // The default is resolved for each delivery, so a following stream moves to a new
                // device in the middle of a call.
                const quint32 zarizeni =
                    p.sledujeVychozi ? vychozi(p.monitor).value_or(0) : p.zarizeni;
                const auto pr =
                    std::find_if(pristroje_.begin(), pristroje_.end(),
                                 [&](const Pristroj& x) { return x.fakta.id == zarizeni; });
                // At least one frame is taken, or a delivery size of 0 would never use up the
                // rest.
                const std::int64_t n = std::min(zbyva, std::max<std::int64_t>(p.naDodavku, 1));
                // The time is derived from the total of frames before this delivery, so rounding
                // errors do not add up: after 480 frames at 48000 Hz it is the start plus
                // 10,000,000 ns.
                const std::uint64_t host =
                    p.zacatek + static_cast<std::uint64_t>(std::llround(
                                    static_cast<double>(p.dodano) * 1e9 / p.frekvence));
                // Counted before the check for a signal: without a device or signal nothing is
                // delivered, but time passes, and the next delivery's time shows the gap.
                p.dodano += n;
                zbyva -= n;
                if (pr == pristroje_.end() || pr->signal.druh == Signal::Druh::nic) {
                    continue;
                }
                // Starts as silence, which is what goes out when the signal is not a tone.
                vzorky.assign(static_cast<std::size_t>(n * p.kanaly), 0.0F);
                if (pr->signal.druh == Signal::Druh::ton) {
                    const double krok = 2 * std::numbers::pi * pr->signal.frekvence / p.frekvence;
                    for (std::int64_t s = 0; s < n; ++s) {
                        const auto hodnota =
                            static_cast<float>(pr->signal.amplituda * std::sin(p.faze));
                        // The phase is kept in the stream, so the tone runs on smoothly between
                        // deliveries. A 1000 Hz tone at 48000 Hz steps by 2π/48 and repeats every
                        // 48 frames.
                        p.faze = std::fmod(p.faze + krok, 2 * std::numbers::pi);
                        for (int k = 0; k < p.kanaly; ++k) {
                            // Channels are interleaved: in stereo, channel 1 of frame 3 is at
                            // index 7.
                            vzorky[static_cast<std::size_t>(s * p.kanaly + k)] = hodnota;
                        }
                    }
                }
                data = {vzorky.data(), n, p.kanaly, host};
                naData = p.naData;
            }
            // The data points into `vzorky`, which the next delivery overwrites, so the receiver
            // must copy what it wants to keep.
            naData(data);
        }
    }
}

// Counts streams standing without a default device too.
int SimulovanyZvukovySystem::pocetZaznamu() const {
    const std::lock_guard z(zamek_);
    return static_cast<int>(proudy_.size());
}

int SimulovanyZvukovySystem::pocetOdberu() const {
    const std::lock_guard z(zamek_);
    return static_cast<int>(odbery_.size());
}

int SimulovanyZvukovySystem::pocetStartu() const {
    const std::lock_guard z(zamek_);
    return startu_;
}

int SimulovanyZvukovySystem::pocetDotazu() const {
    const std::lock_guard z(zamek_);
    return dotazu_;
}

// Lists inputs only. Like the other queries below, it is counted even when the system is
// unavailable.
std::optional<std::vector<ZvukoveZarizeni>> SimulovanyZvukovySystem::zarizeni() {
    const std::lock_guard z(zamek_);
    ++dotazu_;
    if (nedostupny_) {
        return std::nullopt;
    }
    std::vector<ZvukoveZarizeni> vysledek;
    for (const Pristroj& p : pristroje_) {
        if (!p.fakta.vystup) {
            vysledek.push_back({p.fakta.id, p.fakta.bezi});
        }
    }
    return vysledek;
}

std::optional<std::vector<ZvukovyProud>> SimulovanyZvukovySystem::proudy() {
    const std::lock_guard z(zamek_);
    ++dotazu_;
    if (nedostupny_) {
        return std::nullopt;
    }
    if (ciziPrehravani_) {
        return std::vector<ZvukovyProud>{{1, QStringLiteral("cizi.prehravac"), false, true}};
    }
    return std::vector<ZvukovyProud>{};
}

// Outputs come first, then inputs, each in the order they were added. Takes no lock itself; the
// caller must hold `zamek_`.
std::vector<ZvukovyPristroj> SimulovanyZvukovySystem::seznam() const {
    std::vector<ZvukovyPristroj> vysledek;
    for (bool vystupy : {true, false}) {
        for (const Pristroj& p : pristroje_) {
            if (p.fakta.vystup == vystupy) {
                vysledek.push_back(p.fakta);
            }
        }
    }
    return vysledek;
}

std::optional<std::vector<ZvukovyPristroj>> SimulovanyZvukovySystem::pristroje() {
    const std::lock_guard z(zamek_);
    ++dotazu_;
    return nedostupny_ ? std::nullopt : std::optional(seznam());
}

std::optional<quint32> SimulovanyZvukovySystem::vychoziVstup() {
    const std::lock_guard z(zamek_);
    ++dotazu_;
    return nedostupny_ ? std::nullopt : vstup_;
}

std::optional<quint32> SimulovanyZvukovySystem::vychoziVystup() {
    const std::lock_guard z(zamek_);
    ++dotazu_;
    return nedostupny_ ? std::nullopt : vystup_;
}

// Devices and both defaults are read under one lock, so they belong together, and it counts as one
// query.
std::optional<StavPristroju> SimulovanyZvukovySystem::stavPristroju() {
    const std::lock_guard z(zamek_);
    ++dotazu_;
    if (nedostupny_) {
        return std::nullopt;
    }
    return StavPristroju{seznam(), vstup_, vystup_};
}

// Returns null while the system is unavailable; subscriptions made earlier still get their
// changes.
std::unique_ptr<OdberZvuku> SimulovanyZvukovySystem::sleduj(NaZmenu naZmenu) {
    const std::lock_guard z(zamek_);
    if (nedostupny_) {
        return nullptr;
    }
    const int cislo = dalsiCislo_++;
    odbery_.emplace(cislo, std::move(naZmenu));
    return std::make_unique<Odber>(*this, cislo);
}

// Each attempt counts as a start. The checks go in order: an unavailable system leaves planned
// failures unused, and a planned failure comes before the search for the device.
StartZaznamu SimulovanyZvukovySystem::zaznamenej(const PozadavekZaznamu& pozadavek, NaData naData) {
    const std::lock_guard z(zamek_);
    ++startu_;
    if (nedostupny_) {
        return {nullptr, stavBezObjektu};
    }
    const quint32 cil =
        pozadavek.zarizeni != 0 ? pozadavek.zarizeni : vychozi(pozadavek.monitor).value_or(0);
    for (Selhani& s : selhani_) {
        if (s.kolikrat > 0 && (s.zarizeni == 0 || s.zarizeni == cil)) {
            --s.kolikrat;
            // Copied before the erase, which may move or remove the entry that `s` refers to.
            const std::int32_t stav = s.stav;
            std::erase_if(selhani_, [](const Selhani& x) { return x.kolikrat <= 0; });
            return {nullptr, stav};
        }
    }
    const auto pr = std::find_if(pristroje_.begin(), pristroje_.end(), [&](const Pristroj& p) {
        // A monitor request needs an output and a plain one an input; a device of the other kind
        // counts as missing.
        return p.fakta.id == cil && p.fakta.vystup == pozadavek.monitor;
    });
    if (pr == pristroje_.end()) {
        return {nullptr, stavBezZarizeni};
    }
    Proud p;
    p.zarizeni = cil;
    p.sledujeVychozi = pozadavek.zarizeni == 0;
    p.monitor = pozadavek.monitor;
    p.frekvence = pr->fakta.frekvence;
    p.kanaly = pr->fakta.kanaly;
    p.naDodavku = pozadavek.snimkuNaDodavku;
    p.zacatek = static_cast<std::uint64_t>(Hodiny::monotonniNs());
    p.naData = std::move(naData);
    // Streams and subscriptions draw from the same counter, so their numbers never coincide.
    const int cislo = dalsiCislo_++;
    proudy_.emplace(cislo, std::move(p));
    return {std::make_unique<Zaznam>(*this, cislo, cil, pr->fakta.frekvence, pr->fakta.kanaly), 0};
}

PovoleniZachytu SimulovanyZvukovySystem::povoleniZachytu() {
    const std::lock_guard z(zamek_);
    return povoleni_;
}

// False means that asking is impossible, and `odpoved` is not called. With an answer set, it is
// called before the return and outside the lock; without one, the request is accepted and stays
// unanswered.
bool SimulovanyZvukovySystem::pozadejOPovoleni(std::function<void(bool)> odpoved) {
    std::optional<bool> hned;
    {
        const std::lock_guard z(zamek_);
        if (!lzeZadat_) {
            return false;
        }
        hned = odpoved_;
    }
    if (hned) {
        odpoved(*hned);
    }
    return true;
}

// Calls copies of the receivers with `zamek_` free. Holding `volani_` makes a subscription's end
// on another thread wait until the round is over, so no call arrives after it.
void SimulovanyZvukovySystem::oznam(const ZmenaZvuku& zmena) {
    const std::lock_guard volani(volani_);
    std::vector<NaZmenu> komu;
    {
        const std::lock_guard z(zamek_);
        for (const auto& [cislo, naZmenu] : odbery_) {
            komu.push_back(naZmenu);
        }
    }
    for (const NaZmenu& naZmenu : komu) {
        naZmenu(zmena);
    }
}

bool SimulovanyZvukovySystem::bezi(int cislo) const {
    const std::lock_guard z(zamek_);
    const auto i = proudy_.find(cislo);
    // A stream that follows a default device stands while there is none,
    // as a real one does on the source the server falls back to.
    return i != proudy_.end() && (!i->second.sledujeVychozi || vychozi(i->second.monitor));
}

// Waits for `volani_`, so when another thread is in dodej, the receiver is no longer in use once
// this returns. A stream that odeber already removed is simply not found.
void SimulovanyZvukovySystem::zrus(int cislo) {
    const std::lock_guard volani(volani_);
    const std::lock_guard z(zamek_);
    proudy_.erase(cislo);
}

void SimulovanyZvukovySystem::zrusOdber(int cislo) {
    const std::lock_guard volani(volani_);
    const std::lock_guard z(zamek_);
    odbery_.erase(cislo);
}

}  // namespace kvelo::test
