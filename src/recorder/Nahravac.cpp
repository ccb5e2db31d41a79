/*
 * Drives one two-track recording from start to teardown and joins the microphone and
 * computer-sound sides to their control queues. start() probes the folder, opens both tracks,
 * brings the microphone up while the caller waits, then queues the computer-sound side; stop()
 * closes the tracks first and queues the teardowns. Callbacks and queued tasks reach the recorder
 * through zive(), which takes the shared lock in Zivot and finds nothing once ukonci() has cleared
 * the pointer. A generation number, raised by start(), stop() and ukonci(), lets a late
 * computer-sound start see that its recording is over.
 */
#include "recorder/Nahravac.h"

#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/Nastaveni.h"
#include "core/PravidlaVlaken.h"
#include "platform/obnoveni/ZdrojObnoveni.h"
#include "recorder/NahravacCA.h"
#include "recorder/NahravacChyba.h"
#include "recorder/NahravacMicBuffer.h"
#include "recorder/NahravacMicZdroj.h"
#include "recorder/NahravacMikrofon.h"
#include "recorder/NahravacPovoleni.h"
#include "recorder/NahravacRestart.h"
#include "recorder/NahravacSystem.h"
#include "recorder/NahravacSystemZdroj.h"
#include "recorder/NahravacZapis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <numbers>
#include <stdexcept>
#include <thread>

namespace kvelo {

namespace {

// A switch with no stored value counts as off. The setting is read on each call, not cached.
bool prepinac(const PrimaPolozka<bool>& polozka) {
    return Nastaveni::ulozene().cti(polozka).value_or(false);
}

// In seconds. Three tries have two pauses between them, so a failing start waits 0.5 s in all
// besides the tries themselves.
constexpr double cekaniMeziPokusyMic = 0.25;
constexpr int pokusuMic = 3;
// In seconds. The log line written on time-out spells out the same 20 s, so the two change
// together.
constexpr double cekaniNaPovoleni = 20.0;

}  // namespace

// Hands out the factory, not a source: start() calls it, so each recording gets a source of its
// own.
Nahravac::ZdrojSpanku Nahravac::logind() {
    return &probuzeniLogind;
}

// Wraps the sound system once, so both sides and the recorder's own questions go through the same
// snapshotting object. The two sides know nothing of the recorder's type here; they get what they
// need as the bindings filled in below.
Nahravac::Nahravac(std::shared_ptr<ZvukovySystem> zvuk, ZdrojSpanku zdrojSpanku)
    : zvuk_(std::make_shared<ZvukovySystemSeSnimky>(std::move(zvuk))),
      zivot_(std::make_shared<Zivot>()),
      zdrojSpanku_(std::move(zdrojSpanku)),
      posluchac_(
          std::make_unique<SeriovaFronta>(QStringLiteral("com.kvelo.mac.nahravac.posluchac"))),
      rizeniMic_(std::make_unique<NahravacRizeni>(QStringLiteral("mic"))),
      rizeniSystem_(std::make_unique<NahravacRizeni>(QStringLiteral("system"))) {
    zivot_->nahravac = this;
    const auto z = zivot_;
    // The recorder's life is checked twice: once to reach the queue, and again when the task runs,
    // because the recorder may have ended while the task waited.
    const auto naRizeni = [z](Stopa stopa) {
        return [z, stopa](std::function<void()> ukol) {
            zive(z, [&](Nahravac& n) {
                n.rizeni(stopa).fronta().async(
                    [z, ukol = std::move(ukol)] { zive(z, [&](Nahravac&) { ukol(); }); });
            });
        };
    };
    const auto pozdeji = [z](Stopa stopa) {
        return [z, stopa](double za, std::function<void()> ukol) {
            zive(z, [&](Nahravac& n) {
                // The queue test comes first, so aktivni is read only on the track's own queue. A
                // request from any other thread is passed on without that test.
                NahravacRizeni& r = n.rizeni(stopa);
                // A retry asked for by work that ran after the track's
                // teardown would outlive the recording.
                if (r.fronta().jeNaFronte() && !r.aktivni) {
                    return;
                }
                r.po(za, [z, ukol = std::move(ukol)] { zive(z, [&](Nahravac&) { ukol(); }); });
            });
        };
    };

    NahravacMikrofon::Vazby m;
    m.zvuk = zvuk_;
    m.posluchac = posluchac_.get();
    m.naRizeni = naRizeni(Stopa::mic);
    m.pozdeji = pozdeji(Stopa::mic);
    m.aktivni = [this] { return rizeniMic_->aktivni; };
    m.restartNaplanovan = [this] { return rizeniMic_->naplanovano.has_value(); };
    m.generace = [this] { return generace(); };
    m.nahlas = [this](const QString& text) { nahlas(text); };
    m.nastavNazevVstupu = [this](const QString& nazev) {
        const Zamek zamek(zamek_);
        nazvy_.vstup = nazev;
    };
    m.nazevVstupu = [this] { return nazevZarizeni(true); };
    m.naplanujRestart = [this](const QString& duvod, double za, bool jenKdyzTreba) {
        naplanujRestart(Stopa::mic, duvod, za, jenKdyzTreba);
    };
    // This request crosses tracks: the microphone side asks for a restart of the computer's sound.
    // It is queued because naplanujRestart() has to run on the control queue of the track it
    // names.
    m.naplanujRestartSystemu = [z](const QString& duvod, double za, bool jenKdyzTreba) {
        zive(z, [&](Nahravac& n) {
            n.rizeniSystem_->fronta().async([z, duvod, za, jenKdyzTreba] {
                zive(z, [&](Nahravac& n2) {
                    n2.naplanujRestart(Stopa::system, duvod, za, jenKdyzTreba);
                });
            });
        });
    };
    m.restartuj = [this](const QString& duvod, std::optional<bool> mrtvy) {
        restartuj(Stopa::mic, duvod, mrtvy);
    };
    // Passes on only a finding that makes the data unusable. A mismatch whose data may still be
    // written gives nothing here.
    m.neplatnaData = [this](const NahravacMicZdroj& zdroj) -> std::optional<QString> {
        const auto nalez = micNesedi(zdroj);
        if (nalez && nalez->neplatnaData) {
            return nalez->duvod;
        }
        return std::nullopt;
    };
    m.uklidZdroju = [this] { uklidZdroju(Stopa::mic); };
    m.vynutitEngine = [] { return prepinac(PolozkyNastaveni::nahravaniMikrofonEngine); };
    mikrofon_ = std::make_shared<NahravacMikrofon>(std::move(m));

    NahravacSystem::Vazby s;
    s.zvuk = zvuk_;
    s.posluchac = posluchac_.get();
    s.naRizeni = naRizeni(Stopa::system);
    s.pozdeji = pozdeji(Stopa::system);
    s.cekej = &NahravacRizeni::cekej;
    s.aktivni = [this] { return rizeniSystem_->aktivni; };
    s.restartNaplanovan = [this] { return rizeniSystem_->naplanovano.has_value(); };
    // True while the recording this side was started for is the current one. Started under
    // generation 4, it turns false as soon as stop() raises the number to 5.
    s.platnaGenerace = [this] { return generace() == generaceSystemu_; };
    s.nahlas = [this](const QString& text) { nahlas(text); };
    s.nastavNazevVystupu = [this](const QString& nazev) {
        const Zamek zamek(zamek_);
        nazvy_.vystup = nazev;
    };
    s.naplanujRestart = [this](const QString& duvod, double za, bool jenKdyzTreba) {
        naplanujRestart(Stopa::system, duvod, za, jenKdyzTreba);
    };
    s.restartuj = [this](const QString& duvod, std::optional<bool> mrtvy) {
        restartuj(Stopa::system, duvod, mrtvy);
    };
    s.neplatnaData = [this](const NahravacSystemZdroj& zdroj) -> std::optional<QString> {
        const auto nalez = systemNesedi(zdroj);
        if (nalez && nalez->neplatnaData) {
            return nalez->duvod;
        }
        return std::nullopt;
    };
    s.cekaCerstvyZdroj = [this]() -> std::optional<bool> {
        return cekaCerstvyZdroj(Stopa::system);
    };
    s.vynulujHlidaniNul = [this] { hlidaniNul_.vynuluj(); };
    s.postaru = [] { return prepinac(PolozkyNastaveni::nahravaniSystemPostaru); };
    system_ = std::make_shared<NahravacSystem>(std::move(s));
}

Nahravac::~Nahravac() {
    ukonci();
}

// Runs once; a second call, such as the destructor's after a quit, returns at once. It must not be
// called from inside a task run by zive(): that task holds the lock shared, and the exclusive lock
// below would wait for it forever.
void Nahravac::ukonci() {
    if (std::exchange(ukonceno_, true)) {
        return;
    }
    {
        // Waits for a callback or task that runs now; afterwards none starts.
        const std::unique_lock zamek(zivot_->zamek);
        zivot_->nahravac = nullptr;
    }
    spanek_.reset();
    bezi_ = false;
    std::vector<std::shared_ptr<NahravacStopa>> stopy;
    {
        const Zamek zamek(zamek_);
        ++generace_;
        // The tracks are moved out under the lock so that zavri() runs without it.
        stopy = std::exchange(otevreneStopy_, {});
    }
    for (const auto& stopa : stopy) {
        stopa->zavri();
    }
    // The teardown stops the streams, after which no capture thread hands a
    // fragment over, and lets the tracks go, whose write threads end with
    // them.
    rizeniMic_->fronta().sync([this] { teardownMic(); });
    // Both teardowns capture `this` directly. The pointer in Zivot is already null, so a task made
    // by slabe() would do nothing; sync() keeps the recorder in place until they finish.
    rizeniSystem_->fronta().sync([this] { teardownSystem(); });
    // The listener queue feeds the control queues, so it ends first.
    posluchac_->ukonci(SeriovaFronta::Zbytek::dokoncit);
    rizeniMic_->ukonci();
    rizeniSystem_->ukonci();
}

// The task holds Zivot, not the recorder, so it may outlive it and then does nothing. While it
// runs it holds the shared lock, which makes ukonci() wait for it.
std::function<void()> Nahravac::slabe(std::function<void(Nahravac&)> ukol) const {
    return [z = zivot_, ukol = std::move(ukol)] { zive(z, ukol); };
}

int Nahravac::generace() const {
    const Zamek zamek(zamek_);
    return generace_;
}

NahravacStopa::Zpetna Nahravac::zpetnaStopy(Stopa stopa) const {
    const auto z = zivot_;
    NahravacStopa::Zpetna zpetna;
    zpetna.ohlas = [z](const Segment& segment) {
        {
            // The list is filled without zive(), on the announcing thread. A segment announced
            // after ukonci() has cleared the pointer is therefore still kept, and only its
            // onSegment call is dropped.
            const Zamek zamek(z->segmentyZamek);
            z->segmenty.push_back(segment);
        }
        SeriovaFronta::naHlavnimVlakne([z, segment] {
            zive(z, [&](Nahravac& n) {
                if (n.onSegment) {
                    n.onSegment(segment);
                }
            });
        });
    };
    zpetna.chyba = [z](const QString& text) { zive(z, [&](Nahravac& n) { n.nahlas(text); }); };
    zpetna.zmena = [z, stopa] { zive(z, [&](Nahravac& n) { n.zmenaZdroju(stopa); }); };
    zpetna.predani = [z](const NahravacPredani& predani) {
        zive(z, [&](Nahravac& n) {
            if (n.onPredani) {
                n.onPredani(predani);
            }
        });
    };
    return zpetna;
}

// A running recording is stopped before the new folder is probed, so it stays stopped even when
// the probe then throws.
void Nahravac::start(const QString& slozka, const QDateTime& zacatek) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (ukonceno_) {
        throw std::logic_error("the recorder is started after the application's quit ended it");
    }
    if (bezi_) {
        stop();
    }
    overZapis(slozka);

    auto stopaMic = NahravacStopa::create(Stopa::mic, slozka, zacatek, zpetnaStopy(Stopa::mic));
    auto stopaSystem =
        NahravacStopa::create(Stopa::system, slozka, zacatek, zpetnaStopy(Stopa::system));
    {
        const Zamek zamek(zivot_->segmentyZamek);
        // Cleared only after the probe has passed and both tracks exist, so a refused folder
        // leaves the last recording's list readable.
        zivot_->segmenty.clear();
    }
    int g;
    {
        const Zamek zamek(zamek_);
        nahlaseno_.clear();
        // The number is copied for the queued computer-sound start, which compares it when its
        // turn comes.
        g = ++generace_;
        // The order matters: urovenMic() reads index 0 and urovenSystem() index 1.
        otevreneStopy_ = {stopaMic, stopaSystem};
        nazvy_ = {};
    }

    try {
        // Runs on the microphone's control queue while the main thread waits, retry pauses
        // included. The catch below relies on sync() handing the exception over to this thread.
        rizeniMic_->fronta().sync([&] { spustMicStranu(stopaMic); });
    } catch (...) {
        {
            const Zamek zamek(zamek_);
            otevreneStopy_.clear();
        }
        // Neither track received anything; closing them leaves no writer
        // and no write queue behind.
        stopaMic->zavri();
        stopaSystem->zavri();
        // bezi_ is still false and no computer-sound start has been queued yet, so nothing else
        // has to be undone.
        throw;
    }

    // Sleep notices come from the system bus when there is one; without it
    // the watchdog ticks still notice a sleep by the sleep counter.
    spanek_ = zdrojSpanku_ ? zdrojSpanku_() : nullptr;
    if (spanek_) {
        // The source is also the context object, so the connection goes away together with it.
        QObject::connect(spanek_.get(), &ZdrojObnoveni::uspani, spanek_.get(),
                         slabe([](Nahravac& n) { n.uspani(); }));
        QObject::connect(spanek_.get(), &ZdrojObnoveni::obnoveno, spanek_.get(),
                         slabe([](Nahravac& n) { n.probuzeni(); }));
    }

    bezi_ = true;
    // Only the last part of the folder's path is logged, not the whole path.
    log(QStringLiteral("Nahrávač: start do ") + QFileInfo(slozka).fileName() +
        QStringLiteral(", vstup „") + nazevZarizeni(true) + QStringLiteral("“"));

    rizeniSystem_->fronta().async(
        slabe([g, stopaSystem](Nahravac& n) { n.spustSystemStranu(g, stopaSystem); }));
}

// May be called with nothing running; only the log line depends on that. The queues are serial, so
// a start() that follows at once sets its sides up behind the teardowns queued here, and a
// computer-sound start still waiting finds its generation outdated.
void Nahravac::stop() {
    KVELO_JEN_HLAVNI_VLAKNO();
    const bool byl = bezi_;
    std::vector<std::shared_ptr<NahravacStopa>> stopy;
    {
        const Zamek zamek(zamek_);
        ++generace_;
        stopy = std::exchange(otevreneStopy_, {});
        nazvy_ = {};
    }
    for (const auto& stopa : stopy) {
        stopa->zavri();
    }
    // The sleep notices belong to the main thread that made them.
    spanek_.reset();
    rizeniMic_->fronta().async(slabe([](Nahravac& n) { n.teardownMic(); }));
    rizeniSystem_->fronta().async(slabe([](Nahravac& n) { n.teardownSystem(); }));
    bezi_ = false;
    if (byl) {
        log(QStringLiteral("Nahrávač: stop"));
    }
}

// Tries to start the microphone up to three times on the same track. The exception of the last try
// goes on to start().
void Nahravac::spustMicStranu(const std::shared_ptr<NahravacStopa>& stopa) {
    rizeniMic_->aktivni = true;
    mikrofon_->zacni(stopa);
    spanekMic_ = {};
    micPredSpankem_.reset();
    nulyMic_.vynuluj();
    // Takes the present sleep counter as the starting point; the value left over belongs to the
    // previous recording.
    videnySpanekMic_ = NahravacCas::spanek();

    for (int pokus = 1;; ++pokus) {
        try {
            mikrofon_->spustMikrofon();
            break;
        } catch (const std::exception& chyba) {
            log(QStringLiteral("Nahrávač: mikrofon se nespustil (pokus ") + QString::number(pokus) +
                QStringLiteral("): ") + popisChyby(chyba));
            // The third failure tears the side down before it is passed on; the first two only
            // wait and go round again.
            if (pokus >= pokusuMic) {
                teardownMic();
                throw;
            }
            NahravacRizeni::cekej(cekaniMeziPokusyMic);
        }
    }

    // Device notices and the watchdog are set up only once the microphone runs, so neither sees a
    // half-started side or needs undoing after a failed try.
    registrujPosluchace();
    rizeniMic_->spustHlidace(slabe([](Nahravac& n) { n.tickMic(); }));
}

// Runs after start() has queued it, with nobody waiting for the result. Queued under generation 7
// and followed by stop(), it finds 8 and leaves without touching any state.
void Nahravac::spustSystemStranu(int g, const std::shared_ptr<NahravacStopa>& stopa) {
    if (generace() != g) {
        return;
    }
    generaceSystemu_ = g;
    rizeniSystem_->aktivni = true;
    hlidaniNul_.vynuluj();
    // Sets the clock for the first tick, which would otherwise measure its interval from the
    // previous recording's last tick, or from 0.
    posledniHlidaniSystemu_ = nahravacUptime();
    spanekSystem_ = {};
    videnySpanekSystem_ = NahravacCas::spanek();
    system_->zacni(stopa);
    rizeniSystem_->spustHlidace(slabe([](Nahravac& n) { n.tickSystem(); }));
    system_->spustSystem();
}

void Nahravac::teardownMic() {
    rizeniMic_->zastav();
    // Once the subscription is gone, no notice of the server reaches the
    // listener queue any more.
    odber_.reset();
    mikrofon_->ukonci();
    // spustMicStranu() does not reset these itself, so they are cleared here before another
    // recording can begin.
    mikrofon_->vestavenyMic = false;
    mikrofon_->mrtvyMic.poSobe = 0;
}

void Nahravac::teardownSystem() {
    rizeniSystem_->zastav();
    system_->ukonci();
    // As on the microphone side, the start of this side does not set these two back, so the
    // teardown does.
    system_->cekaNaPovoleni = false;
    system_->vynechatHlavniPro.reset();
    hlidaniNul_.vynuluj();
}

// Texts are compared whole: two messages that differ in one digit are both reported. A text counts
// as reported even when no onChyba is installed at the time. start() empties the set.
void Nahravac::nahlas(const QString& text) {
    bool novy;
    {
        const Zamek zamek(zamek_);
        novy = nahlaseno_.insert(text).second;
    }
    if (novy) {
        SeriovaFronta::naHlavnimVlakne([z = zivot_, text] {
            zive(z, [&](Nahravac& n) {
                if (n.onChyba) {
                    n.onChyba(text);
                }
            });
        });
    }
}

// Returns a copy taken under the list's own lock, so segments added later don't show in it.
std::vector<Segment> Nahravac::segmenty() const {
    const Zamek zamek(zivot_->segmentyZamek);
    return zivot_->segmenty;
}

float Nahravac::urovenMic() const {
    KVELO_JEN_HLAVNI_VLAKNO();
    const Zamek zamek(zamek_);
    // Without open tracks, before a start and after a stop, the level is 0.
    return otevreneStopy_.empty() ? 0.0F : otevreneStopy_[0]->uroven().aktualni();
}

float Nahravac::urovenSystem() const {
    KVELO_JEN_HLAVNI_VLAKNO();
    const Zamek zamek(zamek_);
    return otevreneStopy_.size() < 2 ? 0.0F : otevreneStopy_[1]->uroven().aktualni();
}

// The name a side has stored for its source wins; until there is one, the system's present default
// device is asked. The result is empty when there is no default or it has no name. The lock is
// given back before the sound system is asked.
QString Nahravac::nazevZarizeni(bool vstup) const {
    KVELO_JEN_HLAVNI_VLAKNO();
    {
        const Zamek zamek(zamek_);
        const auto& nazev = vstup ? nazvy_.vstup : nazvy_.vystup;
        if (nazev) {
            return *nazev;
        }
    }
    const auto zarizeni =
        vstup ? NahravacCA::vychoziVstup(*zvuk_) : NahravacCA::vychoziVystup(*zvuk_);
    if (!zarizeni) {
        return {};
    }
    return NahravacCA::nazev(*zvuk_, *zarizeni).value_or(QString());
}

// The random name keeps the probe from hitting an existing file or another probe, and the leading
// dot hides it. Opening and closing a real segment writer tests the same path a recording takes.
void Nahravac::overZapis(const QString& slozka) {
    const QString soubor = QDir(slozka).filePath(
        QStringLiteral(".zkouska-zapisu-") +
        QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".caf"));
    const FormatZvuku format{48000, 1, DruhVzorku::float32, false};
    try {
        NahravacZapis zapis(soubor, format, NahravacCas::ted());
        zapis.zavri();
    } catch (const NahravacChyba&) {
        // By now the writer is gone, since the try block has been left, and whatever it had
        // created is removed. This error goes on unchanged; the handler below wraps other
        // exceptions as a file error.
        QFile::remove(soubor);
        throw;
    } catch (const std::exception& chyba) {
        QFile::remove(soubor);
        throw NahravacChyba::soubor(QString::fromLocal8Bit(chyba.what()));
    }
    QFile::remove(soubor);
}

void Nahravac::pozadejOPovoleni(std::shared_ptr<ZvukovySystem> zvuk,
                                std::function<void(bool)> hotovo) {
    // Linux asks nobody before a program uses the microphone: it may be
    // used whenever a sound server answers, and only the computer's sound
    // can still be undecided. Without a server, or when the server cannot
    // tell the computer sound's state, nothing is known to work.
    const auto odpovez = [hotovo](bool ano) {
        // Every way out answers through the main thread's queue, so `hotovo` is called in the same
        // manner for an immediate answer and a late one.
        SeriovaFronta::naHlavnimVlakne([hotovo, ano] { hotovo(ano); });
    };
    const auto stav = NahravacPovoleni::systemovyZvuk(*zvuk);
    if (!stav || zvuk->spojeni() != SpojeniZvuku::odpovida) {
        odpovez(false);
        return;
    }
    // Granted and denied both answer true, because a denial concerns only the computer's sound and
    // not the microphone.
    if (*stav != NahravacPovoleni::Stav::nezjisteno) {
        odpovez(true);
        return;
    }
    struct Cekani {
        std::mutex zamek;
        std::condition_variable podminka;
        bool hotovo = false;
    };
    // Shared, because the answer's callback and the waiting thread can each outlast the other, and
    // this function returns before both.
    auto cekani = std::make_shared<Cekani>();
    // Only the first of the answer and the time-out acts.
    const auto rozhodni = [cekani, odpovez](const QString& vysledek) {
        {
            // The lock covers only the flag; waking the thread, logging and answering happen after
            // it is released.
            const std::lock_guard zamek(cekani->zamek);
            if (std::exchange(cekani->hotovo, true)) {
                return;
            }
        }
        cekani->podminka.notify_all();
        log(QStringLiteral("Nahrávač: povolení „Nahrávání systémového zvuku“: ") + vysledek);
        odpovez(true);
    };
    const bool zeptano = NahravacPovoleni::pozadej(*zvuk, [rozhodni](bool udeleno) {
        rozhodni(udeleno ? QStringLiteral("uděleno") : QStringLiteral("odmítnuto"));
    });
    if (!zeptano) {
        odpovez(true);
        return;
    }
    log(QStringLiteral(
        "Nahrávač: požádáno o povolení „Nahrávání systémového zvuku“, čekám na odpověď"));
    // The end is fixed on the monotonic clock, so a change of the wall clock neither shortens nor
    // stretches the wait.
    const double konec = Hodiny::monotonni() + cekaniNaPovoleni;
    std::thread([cekani, rozhodni, konec] {
        std::unique_lock zamek(cekani->zamek);
        // A wait can end early or be capped, so the rest is worked out anew each round: woken
        // after 5 s without an answer, it waits for the remaining 15. The flag is tested before
        // the first wait, so an answer that came before the thread ran is not missed.
        for (double zbyva = cekaniNaPovoleni; zbyva > 0 && !cekani->hotovo;
             zbyva = konec - Hodiny::monotonni()) {
            cekani->podminka.wait_for(zamek,
                                      std::chrono::duration<double>(Hodiny::nejdelsiCekani(zbyva)));
        }
        // rozhodni takes the same mutex, so it has to be free here. If the answer came first, that
        // call finds the flag set and does nothing.
        zamek.unlock();
        rozhodni(QStringLiteral("bez odpovědi do 20 s, nahrávám bez čekání"));
    }).detach();
}

void Nahravac::dobehni() {
    // The tracks' write queues take what the streams delivered before the
    // watchdogs on the control queues judge the tracks by it. The tracks
    // are read where they are replaced, on their control queues.
    const auto dopis = [](NahravacRizeni& rizeni, const std::shared_ptr<NahravacStopa>& stopa) {
        // The pointer is copied on the control queue and used off it; the copy keeps the track
        // alive even if the queue replaces it meanwhile.
        std::shared_ptr<NahravacStopa> kopie;
        rizeni.fronta().sync([&] { kopie = stopa; });
        if (kopie) {
            kopie->dopis();
        }
    };
    // Work in one round can put more on another queue, as when the microphone asks for a restart
    // of the computer's sound, so the sequence is repeated.
    for (int kolo = 0; kolo < 3; ++kolo) {
        // An empty task run with sync() returns only when everything queued before it is done.
        posluchac_->sync([] {});
        dopis(*rizeniMic_, mikrofon_->stopaMic);
        dopis(*rizeniSystem_, system_->stopaSystem);
        rizeniMic_->dobehni();
        rizeniSystem_->dobehni();
    }
}

std::size_t Nahravac::cekajicichUkolu() const {
    return rizeniMic_->cekajicich() + rizeniSystem_->cekajicich();
}

BufferPcm nahravacSinus(const FormatZvuku& format, std::int64_t snimku, float amplituda,
                        double frekvence, double& faze) {
    // The format must be a float one and, with the frame count, one that BufferPcm::novy()
    // accepts, since its result is used directly.
    BufferPcm buffer = *BufferPcm::novy(format, snimku);
    buffer.nastavDelku(snimku);
    // Phase step per frame: 480 Hz at 48000 Hz gives 2π/100, so one period takes 100 frames.
    const double krok = 2 * std::numbers::pi * frekvence / format.frekvence;
    const int kanalu = format.kanalyBloku();
    for (std::int64_t k = 0; k < snimku; ++k) {
        const auto vzorek = static_cast<float>(amplituda * std::sin(faze));
        for (std::size_t b = 0; b < buffer.bloky().size(); ++b) {
            float* data = buffer.plovouci(b);
            for (int l = 0; l < kanalu; ++l) {
                // A block holds its channels interleaved. With two channels in one block, frame 3
                // goes to places 6 and 7; with one channel per block it goes to place 3 of each
                // block.
                data[k * kanalu + l] = vzorek;
            }
        }
        // Kept below a full turn, so the phase doesn't lose precision as it grows and the next
        // call continues the wave without a jump.
        faze = std::fmod(faze + krok, 2 * std::numbers::pi);
    }
    return buffer;
}

}  // namespace kvelo
