/*
 * Records the default output's monitor into the computer-sound track and rebuilds that recording
 * when it fails or the output changes. After zacni supplies the track, spustSystem checks the
 * permission and calls zalozSystem, which opens the monitor, wires its callback to the track and
 * registers a device listener. A listener event passes from the listener queue to the control
 * queue, where zmenaZdroje may end the source's data and schedules a restart. Sources sit in
 * systemZdroje from oldest to newest, so an older one can go on writing while its successor
 * starts. ukonci stops them and closes the track.
 */
#include "recorder/NahravacSystem.h"

#include "core/Log.h"
#include "core/SeriovaFronta.h"
#include "recorder/NahravacCA.h"
#include "recorder/NahravacChyba.h"
#include "recorder/NahravacMicBuffer.h"
#include "recorder/NahravacPovoleni.h"
#include "recorder/NahravacRestart.h"
#include "recorder/NahravacStopa.h"
#include "recorder/NahravacZapis.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kvelo {

namespace {

// The monitor delivers as often as the microphone does.
constexpr double dodavka = 0.1;
constexpr int pokusu = 3;
// With three attempts there are at most two of these pauses, so 0.4 s of waiting on the control
// queue.
constexpr double mezeraPokusu = 0.2;
// A source younger than this still counts as fresh.
constexpr double cerstvy = 1.0;

// A failure that carries a status and may pass with the next attempt.
bool zkusitZnovu(const std::exception& chyba) {
    // Exceptions of other types carry no status, so they end the attempts at once.
    const auto* n = dynamic_cast<const NahravacChyba*>(&chyba);
    if (!n) {
        return false;
    }
    using D = NahravacChyba::Druh;
    switch (n->druh()) {
        case D::tap:
        case D::zalozeniTapu:
        case D::agregat:
        case D::formatTapu:
        case D::ioProc:
        case D::startSystemu:
            // Both the kind and the status must match. A dead output, thrown as agregat with
            // stavBezZarizeni, is tried again, while zadnyVystup falls to the default and is not.
            return n->kod() == stavBezObjektu || n->kod() == stavBezZarizeni;
        default:
            return false;
    }
}

// Retrying can't cure a missing permission or a missing output.
bool neniCoZkouset(const std::exception& chyba) {
    // The kind tap is also in the list of zkusitZnovu: it can be repeated within one spustSystem,
    // but once it reaches selhalo it rules out a later quick attempt.
    const auto* n = dynamic_cast<const NahravacChyba*>(&chyba);
    return n &&
           (n->druh() == NahravacChyba::Druh::tap || n->druh() == NahravacChyba::Druh::zadnyVystup);
}

}  // namespace

NahravacSystem::NahravacSystem(Vazby vazby) : v_(std::move(vazby)) {}

NahravacSystem::~NahravacSystem() {
    // After ukonci the list is empty and nothing happens here.
    for (const Zdroj& z : systemZdroje) {
        zastavSystemZdroj(*z);
    }
}

void NahravacSystem::zacni(std::shared_ptr<NahravacStopa> stopa) {
    // Sources still in systemZdroje are not stopped here, so a running recording has to go through
    // ukonci first.
    stopaSystem = std::move(stopa);
    selhaniSystem = 0;
    systemNeniCoZkouset = false;
}

void NahravacSystem::ukonci() {
    // The sources stop before the track closes, so no capture callback is still running when zavri
    // is called.
    for (const Zdroj& z : systemZdroje) {
        zastavSystemZdroj(*z);
    }
    systemZdroje.clear();
    if (stopaSystem) {
        stopaSystem->zavri();
        // With the track gone, spustSystem, systemBezici and zmenaZdroje return early, so listener
        // work that arrives late does no harm.
        stopaSystem.reset();
    }
    cekaNaPovoleni = false;
    vynechatHlavniPro.reset();
}

void NahravacSystem::spustSystem() {
    if (!v_.aktivni() || !stopaSystem) {
        return;
    }
    posledniPokusSystem = nahravacUptime();
    const std::optional<NahravacPovoleni::Stav> povoleni =
        NahravacPovoleni::systemovyZvuk(*v_.zvuk);
    // A permission that can't be determined is treated as granted. The other two outcomes set
    // cekaNaPovoleni but don't return: the monitor is still attempted below.
    if (!povoleni || *povoleni == NahravacPovoleni::Stav::povoleno) {
        cekaNaPovoleni = false;
    } else if (*povoleni == NahravacPovoleni::Stav::odmitnuto) {
        cekaNaPovoleni = true;
        log(QStringLiteral("Nahrávač: povolení „Nahrávání systémového zvuku“ je odmítnuté"));
        v_.nahlas(zpravaPovoleniSystemu());
    } else {
        cekaNaPovoleni = true;
    }
    // The old sources end before the new one exists, which leaves a gap in the sound. Without the
    // switch they keep recording through the handover.
    if (v_.postaru()) {
        for (const Zdroj& z : systemZdroje) {
            stopaSystem->ukonciZdroj(z->id);
            zastavSystemZdroj(*z);
        }
        systemZdroje.clear();
    }
    std::exception_ptr posledni;
    for (int pokus = 1; pokus <= pokusu; ++pokus) {
        if (pokus > 1) {
            v_.cekej(mezeraPokusu);
        }
        // Checked on every round because the recording may have been replaced during the pause. In
        // that case nothing is built or reported.
        if (!v_.platnaGenerace()) {
            return;
        }
        try {
            const Zdroj z = zalozSystem(stopaSystem);
            // Appending keeps the newest source last, which systemBezici and zmenaZdroje rely on.
            systemZdroje.push_back(z);
            selhaniSystem = 0;
            systemNeniCoZkouset = false;
            const QString nazev = NahravacCA::nazev(*v_.zvuk, z->vystup).value_or(QString());
            v_.nastavNazevVystupu(nazev);
            log(QStringLiteral("Nahrávač: zvuk počítače běží („") + nazev + QStringLiteral("“") +
                (systemZdroje.size() >= 2 ? QStringLiteral(", předchozí monitor nahrává do předání")
                                          : QString()) +
                QLatin1Char(')'));
            return;
        } catch (const std::exception& chyba) {
            log(QStringLiteral("Nahrávač: zvuk počítače (pokus ") + QString::number(pokus) +
                QStringLiteral("): ") + popisChyby(chyba));
            // Keeps the exception alive past its handler. The loop can only be left towards the
            // rethrow below after a catch, so posledni is set there as long as pokusu is at least
            // 1.
            posledni = std::current_exception();
            if (!zkusitZnovu(chyba)) {
                break;
            }
        }
    }
    try {
        std::rethrow_exception(posledni);
    } catch (const std::exception& chyba) {
        selhalo(chyba);
    }
}

void NahravacSystem::selhalo(const std::exception& chyba) {
    if (!v_.platnaGenerace()) {
        return;
    }
    // Overwrites the time set at the start of spustSystem, so the attempts and their pauses don't
    // count as time since the last try.
    posledniPokusSystem = nahravacUptime();
    // An older source that still writes makes the failure harmless: it is only logged, neither
    // counted nor shown to the user.
    if (const Zdroj bezici = systemBezici();
        bezici && (NahravacCA::zije(*v_.zvuk, bezici->vystup) || !bezici->sHlavnim)) {
        log(QStringLiteral("Nahrávač: nový monitor výstupu se nepodařilo spustit, zvuk počítače "
                           "nahrává dál předchozí (záznam ") +
            QString::number(bezici->tap) + QLatin1Char(')'));
        return;
    }
    const QString text = popisChyby(chyba);
    // Sources exist but none is good enough to rely on. The failure is reported without raising
    // selhaniSystem and without planning a quick attempt.
    if (!systemZdroje.empty()) {
        v_.nahlas(text);
        return;
    }
    ++selhaniSystem;
    // Sets the flag and reports at once, skipping the delayed attempt below.
    if (neniCoZkouset(chyba)) {
        systemNeniCoZkouset = true;
        v_.nahlas(text);
        return;
    }
    systemNeniCoZkouset = false;
    if (const std::optional<double> za =
            NahravacRestart::rychlyPokusSystemu(selhaniSystem, systemNeniCoZkouset)) {
        // The weak pointer lets the recorder side be destroyed while the attempt is waiting.
        const std::weak_ptr<NahravacSystem> slabe = weak_from_this();
        v_.pozdeji(*za, [slabe] {
            const auto s = slabe.lock();
            // The state is checked again when the delay is over: a restart already planned, a
            // source built meanwhile or a counter reset by zacni or a success makes this attempt
            // needless.
            if (!s || !s->v_.platnaGenerace() || !s->v_.aktivni() || s->v_.restartNaplanovan() ||
                !s->systemZdroje.empty() || s->selhaniSystem <= 0) {
                return;
            }
            s->v_.restartuj(QStringLiteral("nový pokus po selhání zvuku počítače"), false);
        });
    }
    if (NahravacRestart::hlasitSelhaniSystemu(selhaniSystem, systemNeniCoZkouset)) {
        v_.nahlas(text);
    }
}

NahravacSystem::Zdroj NahravacSystem::zalozSystem(const std::shared_ptr<NahravacStopa>& stopa) {
    ZvukovySystem& zvuk = *v_.zvuk;
    // The facts of the output are read before the track is asked for a source, so the throws up to
    // here leave nothing to undo.
    const std::optional<quint32> vystup = NahravacCA::vychoziVystup(zvuk);
    if (!vystup) {
        throw NahravacChyba::zadnyVystup();
    }
    if (!NahravacCA::zije(zvuk, *vystup)) {
        throw NahravacChyba::sKodem(NahravacChyba::Druh::agregat, stavBezZarizeni);
    }
    const std::optional<QString> uid = NahravacCA::uid(zvuk, *vystup);
    if (!uid) {
        throw NahravacChyba::zadnyVystup();
    }
    // An absent frequency doesn't stop the build; it only changes the delivery size and what the
    // listener compares with.
    const std::optional<double> frekvenceVystupu = NahravacCA::frekvence(zvuk, *vystup);

    // From here on the track knows the source, so both failure branches below call ukonciZdroj
    // before they throw.
    const int id = stopa->novyZdroj(false);
    auto zdroj = std::make_shared<NahravacSystemZdroj>();
    zdroj->id = id;
    zdroj->vystup = *vystup;
    zdroj->uidVystupu = *uid;
    zdroj->frekvenceVystupu = frekvenceVystupu;

    // The callback holds the track weakly and knows the stream's format only
    // once the stream exists; until then it drops what comes.
    const std::weak_ptr<NahravacStopa> slabaStopa = stopa;
    // Shared with the source, so the callback can use the flag without holding the source itself.
    const std::shared_ptr<std::atomic_bool> nahlaseno = zdroj->nesediNahlaseno;
    struct Format {
        std::atomic_bool znamy{false};
        FormatZvuku f;
    };
    const auto format = std::make_shared<Format>();
    // The default output's monitor, followed when the default changes: the
    // server moves the call application's stream to a new default output
    // at once, and the stream must hear it there before its successor has
    // been built.
    PozadavekZaznamu pozadavek;
    pozadavek.monitor = true;
    // One delivery covers 0.1 s: 44100 Hz gives 4410 frames, and an unknown frequency is taken as
    // 48000 Hz, giving 4800.
    pozadavek.snimkuNaDodavku = std::llround(frekvenceVystupu.value_or(48000) * dodavka);
    pozadavek.nazev = QStringLiteral("Kvelo – zvuk počítače");
    const double pred = nahravacUptime();
    StartZaznamu start = zvuk.zaznamenej(pozadavek, [=](const DataZaznamu& d) {
        const std::shared_ptr<NahravacStopa> s = slabaStopa.lock();
        if (!s || !format->znamy.load(std::memory_order_acquire) || d.snimku < 1) {
            return;
        }
        const FormatZvuku& f = format->f;
        const BlokZvuku blok = blokZaznamu(d);
        const std::optional<std::span<const BlokZvuku>> okno =
            NahravacSystemBuffer::okno({&blok, 1}, f);
        if (!okno || blok.kanaly != f.kanalyBloku()) {
            // exchange returns the previous value, so a mismatch is logged once per source and not
            // with every block.
            if (!nahlaseno->exchange(true)) {
                log(QStringLiteral(
                        "Nahrávač: bloky monitoru výstupu nesedí na jeho formát (1 bufferů, ") +
                    NahravacZapis::popis(f) + QLatin1Char(')'));
            }
            return;
        }
        // Copied straight into the write queue's ring: the capture thread
        // neither allocates nor locks.
        const auto snimku =
            static_cast<std::int64_t>((*okno)[0].bajtu / static_cast<std::size_t>(f.bajtuNaSnimek()));
        // The count is derived from the block's bytes: at 8 bytes per frame, 38400 bytes are 4800
        // frames.
        s->zarad(*okno, f, snimku, d.hostTime, id);
    });
    const double po = nahravacUptime();
    if (start.zaznam && start.zaznam->zarizeni() != *vystup) {
        // The default output changed meanwhile: the source would carry the
        // facts of another output.
        start.zaznam.reset();
        // Leads into the failure branch below with a status that zkusitZnovu accepts, so the next
        // attempt reads the new output afresh.
        start.stav = stavBezZarizeni;
    }
    if (!start.zaznam) {
        stopa->ukonciZdroj(id);
        const std::optional<NahravacPovoleni::Stav> povoleni =
            NahravacPovoleni::systemovyZvuk(zvuk);
        // Here an undetermined permission counts as not granted and gives the kind tap, which
        // neniCoZkouset treats as final.
        throw NahravacChyba::sKodem(povoleni == NahravacPovoleni::Stav::povoleno
                                        ? NahravacChyba::Druh::zalozeniTapu
                                        : NahravacChyba::Druh::tap,
                                    start.stav);
    }
    // The negated comparison also rejects a NaN frequency.
    if (!(start.zaznam->frekvence() > 0) || start.zaznam->kanaly() <= 0) {
        start.zaznam.reset();
        stopa->ukonciZdroj(id);
        throw NahravacChyba::sKodem(NahravacChyba::Druh::formatTapu, stavBezObjektu);
    }
    format->f =
        FormatZvuku{start.zaznam->frekvence(), start.zaznam->kanaly(), DruhVzorku::float32, true};
    // Must follow the write to f: the release store pairs with the callback's acquire load, so a
    // callback that sees true also sees the complete format.
    format->znamy.store(true, std::memory_order_release);
    stopa->potvrdZdroj(id);

    zdroj->tap = start.zaznam->cislo();
    zdroj->frekvence = start.zaznam->frekvence();
    zdroj->kanalu = static_cast<quint32>(start.zaznam->kanaly());
    zdroj->spusten = nahravacUptime();
    zdroj->zaznam = std::move(start.zaznam);
    v_.vynulujHlidaniNul();
    registrujPosluchaceSystemu(*zdroj);
    log(QStringLiteral("Nahrávač: monitor výstupu, záznam ") + QString::number(zdroj->tap) +
        QStringLiteral(", výstup ") + QString::number(zdroj->vystup) + QStringLiteral(", ") +
        NahravacZapis::popis(format->f) + QStringLiteral(" (výstup ") +
        (frekvenceVystupu ? QString::number(std::llround(*frekvenceVystupu)) + QStringLiteral(" Hz")
                          : QStringLiteral("?")) +
        QStringLiteral("), spuštění záznamu ") + QString::asprintf("%.2f", po - pred) +
        QStringLiteral(" s, vynechán proces žádný"));
    return zdroj;
}

void NahravacSystem::registrujPosluchaceSystemu(NahravacSystemZdroj& zdroj) {
    SeriovaFronta* posluchac = v_.posluchac;
    const std::shared_ptr<ZvukovySystem> zvuk = v_.zvuk;
    // Needs this object to be owned by a shared_ptr; otherwise the pointer is empty and changes
    // are silently ignored.
    const std::weak_ptr<NahravacSystem> slabe = weak_from_this();
    const auto naRizeni = v_.naRizeni;
    const quint32 vystup = zdroj.vystup;
    const int id = zdroj.id;
    const std::optional<double> frekvence = zdroj.frekvenceVystupu;
    zdroj.posluchaci = zvuk->sleduj([=](const ZmenaZvuku& zmena) {
        if (zmena.id != vystup || zmena.druh == ZmenaZvuku::Druh::pridano) {
            return;
        }
        const bool zmizelo = zmena.druh == ZmenaZvuku::Druh::odebrano;
        // The device is queried on the listener queue, not inside the notification. The queue is
        // captured as a raw pointer, so it must outlive the listener.
        posluchac->async([=] {
            QString duvod = QStringLiteral("výstupní zařízení zmizelo");
            if (!zmizelo) {
                const std::optional<ZvukovyPristroj> p = zvuk->pristroj(vystup);
                // A frequency of 0 is turned into an absent one to match how the source stores it.
                // A source built at 48000 ignores an event that still shows 48000, while 44100
                // leads to a restart. If the device can't be found, the reason stays that it
                // disappeared.
                if (p &&
                    (p->frekvence > 0 ? std::optional(p->frekvence) : std::nullopt) == frekvence) {
                    return;
                }
                if (p) {
                    duvod = QStringLiteral("změna frekvence výstupu");
                }
            }
            naRizeni([slabe, id, duvod] {
                if (const auto s = slabe.lock()) {
                    s->zmenaZdroje(id, duvod);
                }
            });
        });
    });
    if (!zdroj.posluchaci) {
        log(QStringLiteral("Nahrávač: posluchač „výstupní zařízení zmizelo“ nejde přidat (") +
            QString::number(stavBezObjektu) + QLatin1Char(')'));
    }
}

NahravacSystem::Zdroj NahravacSystem::systemBezici() const {
    if (!stopaSystem) {
        return nullptr;
    }
    // Searching from the back returns the predecessor for as long as the newest source isn't
    // active yet.
    for (auto i = systemZdroje.rbegin(); i != systemZdroje.rend(); ++i) {
        if (stopaSystem->stav((*i)->id) == NahravacStavZdroje::aktivni) {
            return *i;
        }
    }
    return nullptr;
}

std::vector<NahravacSystem::Zdroj> NahravacSystem::ukonciNeplatneSystemu() {
    std::vector<Zdroj> ukoncene;
    if (!stopaSystem) {
        return ukoncene;
    }
    for (const Zdroj& z : systemZdroje) {
        if (!zdrojBezi(stopaSystem->stav(z->id))) {
            continue;
        }
        if (const std::optional<QString> duvod = v_.neplatnaData(*z)) {
            log(QStringLiteral("Nahrávač: ") + *duvod + QStringLiteral(", data záznamu ") +
                QString::number(z->tap) + QStringLiteral(" už nezapisuji"));
            // Only the writing ends. The source stays in systemZdroje with its monitor open until
            // it is stopped.
            stopaSystem->ukonciZdroj(z->id);
            ukoncene.push_back(z);
        }
    }
    return ukoncene;
}

void NahravacSystem::zastavSystemZdroj(NahravacSystemZdroj& zdroj) {
    // The listener goes first, so no change is reported for a recording that is being closed.
    // Calling this twice is harmless, as both resets do nothing when empty.
    zdroj.posluchaci.reset();
    zdroj.zaznam.reset();
}

NahravacSystem::Zdroj NahravacSystem::najdi(int id) const {
    for (const Zdroj& z : systemZdroje) {
        if (z->id == id) {
            return z;
        }
    }
    return nullptr;
}

void NahravacSystem::zmenaZdroje(int id, const QString& duvod) {
    const Zdroj z = najdi(id);
    // The change was queued, so by now the source may be gone or already ended.
    if (!z || !v_.aktivni() || !stopaSystem || !zdrojBezi(stopaSystem->stav(id))) {
        return;
    }
    const bool zije = NahravacCA::zije(*v_.zvuk, z->vystup);
    bool zdravy = zije;
    if (v_.neplatnaData(*z)) {
        log(QStringLiteral("Nahrávač: ") + duvod + QStringLiteral(", data záznamu ") +
            QString::number(z->tap) + QStringLiteral(" ve starém formátu už nezapisuji"));
        stopaSystem->ukonciZdroj(id);
        zdravy = false;
    }
    const double ted = nahravacUptime();
    const auto cerstvyZdroj = [&](const NahravacSystemZdroj& x, bool zdr) {
        return zdr && ted - x.spusten < cerstvy;
    };
    bool cerstva;
    // back() is valid because najdi has just found a source in the list. For an older source the
    // recorder's answer decides, and its own age counts only when there is none.
    if (z == systemZdroje.back()) {
        cerstva = cerstvyZdroj(*z, zdravy);
    } else {
        cerstva = v_.cekaCerstvyZdroj().value_or(cerstvyZdroj(*z, zdravy));
    }
    // A healthy source keeps recording, so the restart can wait 0.3 s; a dead or ended one is
    // replaced without delay. A healthy newest source started 0.4 s ago is fresh, so the restart
    // happens only if needed.
    v_.naplanujRestart(duvod, zdravy ? 0.3 : 0, cerstva);
}

}  // namespace kvelo
