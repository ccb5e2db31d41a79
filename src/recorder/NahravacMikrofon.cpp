/*
 * Runs the microphone side of a recording: starts a source, replaces it when it fails or its
 * device changes, and stops it at the end. A direct device stream is tried first, with an engine
 * stream as the fallback. A new source joins micZdroje while an older one may still record, and
 * the track tells by id which source is active. Stream and listener callbacks touch no state here;
 * they carry a source id through naRizeni to the control queue, where the source is looked up
 * again. From there changes become planned restarts, which arrive back in restartujMic(). Call
 * zacni() before starting and ukonci() at the end.
 */
#include "recorder/NahravacMikrofon.h"

#include "core/Log.h"
#include "core/SeriovaFronta.h"
#include "recorder/NahravacCA.h"
#include "recorder/NahravacChyba.h"
#include "recorder/NahravacMicBuffer.h"
#include "recorder/NahravacRestart.h"
#include "recorder/NahravacStopa.h"
#include "recorder/NahravacZapis.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace kvelo {

namespace {

// A device source delivers every 100 ms: short enough for every rule of the
// tracks (the shortest looks at 0.3 s), long enough that the wakeups of the
// sound server's thread and of the write queue stay a small cost (each
// delivery wakes both, with a dozen system calls).
constexpr double dodavkaZarizeni = 0.1;
// The engine asks for 0.1 s of audio per delivery, at least 4096 frames.
constexpr double dodavkaEngine = 0.1;
constexpr std::int64_t nejmeneEngine = 4096;
// A source counts as live while its last buffer is younger than this.
constexpr double limitZivosti = 0.5;

QString kanalyTextem(const std::vector<int>& kanaly) {
    QStringList casti;
    for (int k : kanaly) {
        casti << QString::number(k);
    }
    return QLatin1Char('[') + casti.join(QStringLiteral(", ")) + QLatin1Char(']');
}

}  // namespace

NahravacMikrofon::NahravacMikrofon(Vazby vazby) : v_(std::move(vazby)) {}

// Stops the streams but leaves the track open; closing it is the job of ukonci(). Callbacks still
// waiting hold this object weakly, so they find nothing and do nothing.
NahravacMikrofon::~NahravacMikrofon() {
    for (const Zdroj& z : micZdroje) {
        zastavMic(*z);
    }
}

// Clears everything learnt in the previous recording, so a fallback to the engine or to the
// built-in microphone does not carry over. The list of sources is not touched here; ukonci()
// empties it.
void NahravacMikrofon::zacni(std::shared_ptr<NahravacStopa> stopa) {
    stopaMic = std::move(stopa);
    posledniPokusMic = 0;
    selhaniMic = 0;
    mrtvyMic = {};
    vestavenyMic = false;
    selhaniIOProc = {};
    ioProcDodal = false;
    micPresEngine = v_.vynutitEngine();
}

// The sources are stopped before the track is closed, so the track outlives the streams that feed
// it. Calling this again without a new start finds an empty list and no track.
void NahravacMikrofon::ukonci() {
    for (const Zdroj& z : micZdroje) {
        zastavMic(*z);
    }
    micZdroje.clear();
    if (stopaMic) {
        stopaMic->zavri();
        stopaMic.reset();
    }
    vestavenyMic = false;
    mrtvyMic.poSobe = 0;
}

std::optional<quint32> NahravacMikrofon::cilovyVstup() {
    ZvukovySystem& zvuk = *v_.zvuk;
    const std::optional<quint32> vestaveny = NahravacCA::vestavenyVstup(zvuk);
    std::optional<quint32> kandidat;
    // The built-in input is preferred only after the switch in restartujMic(). When the computer
    // has none, the default input is still used, even with the flag set.
    if (vestavenyMic && vestaveny) {
        kandidat = vestaveny;
    } else {
        kandidat = NahravacCA::vychoziVstup(zvuk);
    }
    if (kandidat && NahravacCA::zije(zvuk, *kandidat)) {
        return kandidat;
    }
    // Reached when there is no default input or it no longer exists; the built-in one then stands
    // in without setting vestavenyMic, so the next start asks for the default again.
    if (vestaveny && NahravacCA::zije(zvuk, *vestaveny)) {
        return vestaveny;
    }
    return std::nullopt;
}

void NahravacMikrofon::spustMikrofon() {
    // Stamped before anything can fail or return, so an unsuccessful attempt counts as an attempt
    // too.
    posledniPokusMic = nahravacUptime();
    if (!stopaMic) {
        return;
    }
    const std::shared_ptr<NahravacStopa> stopa = stopaMic;
    if (!micPresEngine) {
        const std::optional<quint32> vstup = cilovyVstup();
        if (!vstup) {
            throw NahravacChyba::zadnyMikrofon();
        }
        try {
            Zdroj z = zalozMicIOProc(*vstup, stopa);
            // Appended at the end, because zivyMic() searches from the back to find the newest
            // source. Older sources stay in the list for the handover.
            micZdroje.push_back(z);
            ohlasSpusteniMic(*z);
            return;
        } catch (const NahravacChyba& chyba) {
            selhaniIOProc.selhalo();
            // Once set, micPresEngine holds until the next zacni(), so later restarts skip the
            // direct stream. While it stays false, a failure may still use the engine below, but
            // the next start tries the direct stream again.
            if (NahravacRestart::mikrofonPresEngine(false, selhaniIOProc.poSobe, ioProcDodal,
                                                    mrtvyMic.poSobe)) {
                micPresEngine = true;
                log(QStringLiteral("Nahrávač: přímý stream mikrofonu ") +
                    QString::number(selhaniIOProc.poSobe) +
                    QStringLiteral("× po sobě selhal, do konce nahrávky záložní stream"));
            }
            const QString popis = popisChyby(chyba);
            // A source that still records is not given up lightly. Without a lasting switch to the
            // engine the failure is rethrown, so the caller counts it and the old source goes on.
            // If the live source already is an engine it is kept, since zalozMicEngine() would
            // stop it first. A live device source with the switch just made goes on to the engine
            // start.
            if (const Zdroj zivy = zivyMic(*stopa)) {
                if (!micPresEngine) {
                    log(QStringLiteral("Nahrávač: mikrofon přímým streamem nejde (") + popis +
                        QStringLiteral("), nahrává dál předchozí spuštění, zkusím znovu"));
                    throw;
                }
                if (zivy->presEngine) {
                    log(QStringLiteral("Nahrávač: mikrofon přímým streamem nejde (") + popis +
                        QStringLiteral("), zůstává běžící záložní stream"));
                    return;
                }
            }
            log(QStringLiteral("Nahrávač: mikrofon přímým streamem nejde (") + popis +
                QStringLiteral("), zkouším záložní stream"));
        }
    }
    Zdroj z = zalozMicEngine(stopa);
    micZdroje.push_back(z);
    ohlasSpusteniMic(*z);
}

// Starts one input as a direct stream and returns it; the caller puts it in micZdroje. The layout
// is checked before the track gives out an id, so an unusable format leaves nothing to undo. The
// failures thrown here lead spustMikrofon() to the fallback.
NahravacMikrofon::Zdroj NahravacMikrofon::zalozMicIOProc(
    quint32 zarizeni, const std::shared_ptr<NahravacStopa>& stopa) {
    ZvukovySystem& zvuk = *v_.zvuk;
    const std::optional<NahravacCA::FormatVstupu> vstup = NahravacCA::formatVstupu(zvuk, zarizeni);
    if (!vstup) {
        throw NahravacChyba::mikrofon(QStringLiteral("formát vstupu nejde použít"));
    }
    const std::optional<NahravacMicBuffer> prevod =
        NahravacMicBuffer::vytvor(vstup->frekvence, vstup->kanaly);
    if (!prevod) {
        throw NahravacChyba::mikrofon(QStringLiteral("formát ") +
                                      QString::number(std::llround(vstup->frekvence)) +
                                      QStringLiteral(" Hz, kanály ") + kanalyTextem(vstup->kanaly));
    }
    const int id = stopa->novyZdroj(false);
    auto zdroj = std::make_shared<NahravacMicZdroj>();
    zdroj->id = id;
    zdroj->zarizeni = zarizeni;
    zdroj->format = prevod->format();
    zdroj->kanaly = vstup->kanaly;

    // The callback holds the track and this side weakly: a stopped recording
    // must not be kept alive by a stream that is still being torn down.
    const std::weak_ptr<NahravacStopa> slabaStopa = stopa;
    const std::weak_ptr<NahravacMikrofon> slabe = weak_from_this();
    const std::shared_ptr<std::atomic_bool> nahlaseno = zdroj->nesediNahlaseno;
    const std::vector<int> kanaly = vstup->kanaly;
    const auto naRizeni = v_.naRizeni;
    PozadavekZaznamu pozadavek;
    pozadavek.zarizeni = zarizeni;
    // 0.1 s in frames: 48000 Hz gives 4800, 44100 Hz gives 4410.
    pozadavek.snimkuNaDodavku = std::llround(vstup->frekvence * dodavkaZarizeni);
    pozadavek.nazev = QStringLiteral("Kvelo – mikrofon");
    StartZaznamu start = zvuk.zaznamenej(pozadavek, [=, prevod = *prevod](const DataZaznamu& d) {
        const std::shared_ptr<NahravacStopa> s = slabaStopa.lock();
        if (!s) {
            return;
        }
        const BlokZvuku b = blokZaznamu(d);
        // A delivery is a single interleaved block, so it is checked as a list of one stream.
        const NahravacMicBuffer::Rozbor r = prevod.rozeber({&b, 1});
        if (r.druh == NahravacMicBuffer::Vysledek::Druh::buffer) {
            // Converted straight into the write queue's ring: the capture
            // thread neither allocates nor locks.
            s->zarad(prevod.format(), r.snimku, d.hostTime, id,
                     [&](std::int64_t od, std::int64_t pocet, std::byte* cil) {
                         prevod.prevedDo({&b, 1}, od, pocet, reinterpret_cast<float*>(cil));
                     });
        } else if (r.druh == NahravacMicBuffer::Vysledek::Druh::nesedi &&
                   !nahlaseno->exchange(true)) {
            // The exchange lets just the first misfit of this source through. The callback would
            // otherwise log and ask for a restart with every delivery.
            log(QStringLiteral("Nahrávač: buffery mikrofonu nesedí na formát (1 bufferů, kanály ") +
                kanalyTextem(kanaly) + QLatin1Char(')'));
            // The list of sources belongs to the control queue, so the capture thread passes on
            // the id and does not look at the list itself.
            naRizeni([slabe, id] {
                if (const auto m = slabe.lock()) {
                    m->nesediFormat(id);
                }
            });
        }
    });
    // The id was already given out, so it has to be ended in the track before the failure is
    // thrown.
    if (!start.zaznam) {
        stopa->ukonciZdroj(id);
        throw NahravacChyba::mikrofon(QStringLiteral("zařízení nejde spustit (") +
                                      QString::number(start.stav) + QLatin1Char(')'));
    }
    zdroj->ioProc = std::move(start.zaznam);
    zdroj->nazev = NahravacCA::nazev(zvuk, zarizeni).value_or(QString());
    zdroj->spusten = nahravacUptime();
    stopa->potvrdZdroj(id);

    // The device's listeners: it vanished, or its rate or channels changed.
    // A change event says only that something changed; the facts are
    // compared on the listener queue, away from the server's thread.
    SeriovaFronta* posluchac = v_.posluchac;
    const std::shared_ptr<ZvukovySystem> zvukSdileny = v_.zvuk;
    const double frekvence = vstup->frekvence;
    // The list has at least one entry here, because vytvor() refuses an empty one.
    const int kanalu = vstup->kanaly.front();
    zdroj->posluchaci = zvuk.sleduj([=](const ZmenaZvuku& zmena) {
        if (zmena.id != zarizeni || zmena.druh == ZmenaZvuku::Druh::pridano) {
            return;
        }
        const bool zmizelo = zmena.druh == ZmenaZvuku::Druh::odebrano;
        posluchac->async([=] {
            QString duvod;
            if (zmizelo) {
                duvod = QStringLiteral("vstupní zařízení zmizelo");
            } else {
                const std::optional<ZvukovyPristroj> p = zvukSdileny->pristroj(zarizeni);
                if (!p) {
                    duvod = QStringLiteral("vstupní zařízení zmizelo");
                } else if (p->frekvence != frekvence) {
                    duvod = QStringLiteral("změna frekvence mikrofonu");
                } else if (p->kanaly != kanalu) {
                    duvod = QStringLiteral("změna kanálů mikrofonu");
                } else {
                    // The device is still there with the same rate and channels, so the event
                    // concerned something else, and a restart would only interrupt the recording.
                    return;
                }
            }
            naRizeni([slabe, id, duvod] {
                if (const auto m = slabe.lock()) {
                    m->zmenaZarizeni(id, duvod);
                }
            });
        });
    });
    // Missing listeners are logged but do not fail the start: the source records without them.
    if (!zdroj->posluchaci) {
        log(QStringLiteral("Nahrávač: posluchač „vstupní zařízení zmizelo“ nejde přidat (") +
            QString::number(stavBezObjektu) + QLatin1Char(')'));
    }
    return zdroj;
}

// Unlike device sources, which may overlap during a handover, the old engine is ended and removed
// before the new one starts. If the new start then fails, no engine source is left in the list.
NahravacMikrofon::Zdroj NahravacMikrofon::zalozMicEngine(
    const std::shared_ptr<NahravacStopa>& stopa) {
    // Two engines never capture at once.
    for (const Zdroj& z : micZdroje) {
        if (z->presEngine) {
            stopa->ukonciZdroj(z->id);
            zastavMic(*z);
        }
    }
    // Removal waits until the loop is over, because erasing inside it would invalidate the
    // iteration.
    std::erase_if(micZdroje, [](const Zdroj& z) { return z->presEngine; });

    ZvukovySystem& zvuk = *v_.zvuk;
    const std::optional<quint32> vychozi = NahravacCA::vychoziVstup(zvuk);
    // The default input supplies the rate and channels for the converter. The request names a
    // device only in the built-in case below; otherwise it stays without one, and the stream
    // records the default input.
    std::optional<ZvukovyPristroj> vstup = vychozi ? zvuk.pristroj(*vychozi) : std::nullopt;
    PozadavekZaznamu pozadavek;
    if (vestavenyMic) {
        // The engine records the built-in input instead of the default one;
        // it then keeps to that device.
        if (const std::optional<quint32> vestaveny = NahravacCA::vestavenyVstup(zvuk)) {
            vstup = zvuk.pristroj(*vestaveny);
            pozadavek.zarizeni = *vestaveny;
        }
    }
    if (!vstup || !(vstup->frekvence > 0) || vstup->kanaly <= 0) {
        throw NahravacChyba::zadnyMikrofon();
    }
    const std::optional<NahravacMicBuffer> prevod =
        NahravacMicBuffer::vytvor(vstup->frekvence, {vstup->kanaly});
    if (!prevod) {
        throw NahravacChyba::zadnyMikrofon();
    }
    const int id = stopa->novyZdroj(true);
    // At 48000 Hz this is 4800 frames; at 16000 Hz the 1600 frames are raised to 4096, about 0.26
    // s.
    pozadavek.snimkuNaDodavku =
        std::max<std::int64_t>(nejmeneEngine, std::llround(vstup->frekvence * dodavkaEngine));
    pozadavek.nazev = QStringLiteral("Kvelo – mikrofon");
    const std::weak_ptr<NahravacStopa> slabaStopa = stopa;
    StartZaznamu start = zvuk.zaznamenej(pozadavek, [=, prevod = *prevod](const DataZaznamu& d) {
        // The engine writes through the track directly, on its own thread.
        const std::shared_ptr<NahravacStopa> s = slabaStopa.lock();
        if (!s) {
            return;
        }
        const BlokZvuku b = blokZaznamu(d);
        // This path allocates a buffer for each delivery, unlike the direct stream. Empty and
        // mismatched deliveries are dropped without a report.
        const NahravacMicBuffer::Vysledek v = prevod.prevezmi({&b, 1});
        if (v.druh == NahravacMicBuffer::Vysledek::Druh::buffer) {
            s->prijmi(*v.buffer, d.hostTime, id, nahravacUptime());
        }
    });
    if (!start.zaznam) {
        stopa->ukonciZdroj(id);
        throw NahravacChyba::mikrofon(QStringLiteral("zařízení nejde spustit (") +
                                      QString::number(start.stav) + QLatin1Char(')'));
    }
    auto zdroj = std::make_shared<NahravacMicZdroj>();
    zdroj->id = id;
    zdroj->presEngine = true;
    zdroj->zarizeni = vstup->id;
    zdroj->nazev = vstup->nazev;
    zdroj->format = prevod->format();
    zdroj->spusten = nahravacUptime();
    zdroj->engine = std::move(start.zaznam);
    // The engine's configuration changes when the default input changes or
    // the device it records changes or vanishes.
    const std::weak_ptr<NahravacMikrofon> slabe = weak_from_this();
    const auto naRizeni = v_.naRizeni;
    const quint32 zarizeni = vstup->id;
    zdroj->pozorovatel = zvuk.sleduj([=](const ZmenaZvuku& zmena) {
        // A change of the default input passes whatever device it names. Other events count only
        // for the recorded device, and its being added is ignored.
        if (zmena.druh != ZmenaZvuku::Druh::vychozi &&
            (zmena.id != zarizeni || zmena.druh == ZmenaZvuku::Druh::pridano)) {
            return;
        }
        naRizeni([slabe, id] {
            if (const auto m = slabe.lock()) {
                m->zmenaKonfigurace(id);
            }
        });
    });
    return zdroj;
}

void NahravacMikrofon::ohlasSpusteniMic(const NahravacMicZdroj& zdroj) {
    v_.nastavNazevVstupu(zdroj.nazev);
    QString text =
        QStringLiteral("Nahrávač: mikrofon běží (") +
        (zdroj.presEngine ? QStringLiteral("záložní stream") : QStringLiteral("přímý stream")) +
        QStringLiteral(", ") + NahravacZapis::popis(zdroj.format) + QStringLiteral(", „") +
        zdroj.nazev + QStringLiteral("“");
    // An absent default input also counts as different, because an empty optional never equals a
    // device number.
    if (NahravacCA::vychoziVstup(*v_.zvuk) != zdroj.zarizeni) {
        text += QStringLiteral(", místo výchozího vstupu");
    }
    // Called after the new source has joined the list, so two entries mean that an older one is
    // still there.
    if (micZdroje.size() >= 2) {
        text += QStringLiteral(", předchozí nahrává do předání");
    }
    log(text + QLatin1Char(')'));
}

// Finds a source that really delivers, or null. The track must have had data from its active
// source within the limit; then the newest source in the active state is taken, provided its
// device still exists. An engine source skips the device check because it is not tied to one
// input.
NahravacMikrofon::Zdroj NahravacMikrofon::zivyMic(const NahravacStopa& stopa) {
    const std::optional<double> bezDat = stopa.aktivniBezDat(nahravacUptime());
    if (!bezDat || *bezDat >= limitZivosti) {
        return nullptr;
    }
    for (auto i = micZdroje.rbegin(); i != micZdroje.rend(); ++i) {
        const Zdroj& z = *i;
        if (stopa.stav(z->id) != NahravacStavZdroje::aktivni) {
            continue;
        }
        if (z->presEngine || NahravacCA::zije(*v_.zvuk, z->zarizeni)) {
            return z;
        }
    }
    return nullptr;
}

// Works for both kinds of source, since resetting an empty pointer does nothing, and may be called
// repeatedly. The listeners go before the streams they watch.
void NahravacMikrofon::zastavMic(NahravacMicZdroj& zdroj) {
    zdroj.posluchaci.reset();
    zdroj.ioProc.reset();
    zdroj.pozorovatel.reset();
    zdroj.engine.reset();
}

// `mrtvy` has three meanings: true for a source that delivered nothing, false for a restart with
// another cause, which clears the run of dead restarts, and absent, which leaves that count alone.
// The order matters: choose the device and the kind of stream, end sources whose data no longer
// fits, start the new one, then report and tidy up.
void NahravacMikrofon::restartujMic(std::optional<bool> mrtvy) {
    ZvukovySystem& zvuk = *v_.zvuk;
    bool praveTri = false;
    if (mrtvy == true) {
        const NahravacMrtvyMic::Vysledek r = mrtvyMic.restart(true);
        praveTri = r.nahlasit;
        const std::optional<quint32> vestaveny = NahravacCA::vestavenyVstup(zvuk);
        // Switching makes sense only if a built-in input exists and is not already the default.
        // The flag is set before the start below, where the choice of input reads it.
        if (r.vestavet && !vestavenyMic && vestaveny &&
            NahravacCA::vychoziVstup(zvuk) != vestaveny) {
            vestavenyMic = true;
            const QString nazev = v_.nazevVstupu();
            log(QStringLiteral("Nahrávač: mikrofon „") + nazev + QStringLiteral("“ po ") +
                QString::number(mrtvyMic.poSobe) +
                QStringLiteral(" restartech nedodává data, přepínám na vestavěný"));
            v_.nahlas(
                QStringLiteral("Mikrofon „") + nazev +
                QStringLiteral(
                    "“ nedodává zvuk, stopa Já se teď nahrává z\u00A0vestavěného "
                    "mikrofonu. Zkontroluj vstup v\u00A0Nastavení systému\u00A0›\u00A0Zvuk."));
        }
    } else if (mrtvy == false) {
        mrtvyMic.restart(false);
    }
    // Checked here as well as after a failed start, because a stream can start without error and
    // still deliver nothing; the dead restarts count in the decision.
    if (!micPresEngine && NahravacRestart::mikrofonPresEngine(false, selhaniIOProc.poSobe,
                                                              ioProcDodal, mrtvyMic.poSobe)) {
        micPresEngine = true;
        log(QStringLiteral(
                "Nahrávač: mikrofon přímým streamem v této nahrávce nefunguje (selhání po "
                "sobě ") +
            QString::number(selhaniIOProc.poSobe) + QStringLiteral(", dodal ") +
            (ioProcDodal ? QStringLiteral("ano") : QStringLiteral("ne")) +
            QStringLiteral("), přepínám na záložní stream"));
    }
    if (stopaMic) {
        for (const Zdroj& z : micZdroje) {
            if (!zdrojBezi(stopaMic->stav(z->id))) {
                continue;
            }
            // Sources with outdated data are ended before the new start, so they cannot go on
            // writing in the old format during the handover. They stay in the list until cleaned
            // up.
            if (const std::optional<QString> duvod = v_.neplatnaData(*z)) {
                log(QStringLiteral("Nahrávač: ") + *duvod +
                    QStringLiteral(", data mikrofonu ve starém formátu už nezapisuji"));
                stopaMic->ukonciZdroj(z->id);
            }
        }
    }
    bool vypadl = false;
    try {
        spustMikrofon();
        // Any start that does not throw clears the count, including one that merely kept a running
        // engine.
        selhaniMic = 0;
    } catch (const std::exception& chyba) {
        ++selhaniMic;
        const bool zivy = stopaMic && zivyMic(*stopaMic);
        log(QStringLiteral("Nahrávač: mikrofon se znovu nespustil (") +
            QString::number(selhaniMic) + QStringLiteral("×)") +
            (zivy ? QStringLiteral(", předchozí spuštění nahrává dál") : QString()) +
            QStringLiteral(": ") + popisChyby(chyba));
        // With no live source, the first and second failures each bring another try after 0.5 s.
        // From the third on there is no quick retry here, and the user is told instead.
        if (!zivy && selhaniMic <= 2) {
            const int generace = v_.generace();
            const std::weak_ptr<NahravacMikrofon> slabe = weak_from_this();
            v_.pozdeji(0.5, [slabe, generace] {
                const auto m = slabe.lock();
                // Half a second later the recording may have ended or a new one begun, or another
                // restart may be planned; in those cases this retry is dropped.
                if (!m || m->v_.generace() != generace || !m->v_.aktivni() ||
                    m->v_.restartNaplanovan()) {
                    return;
                }
                m->v_.restartuj(QStringLiteral("nový pokus po selhání mikrofonu"), std::nullopt);
            });
        }
        vypadl = !zivy && selhaniMic > 2;
    }
    // One condition for both causes, so the message is shown once even if the third dead restart
    // also fails to start.
    if (praveTri || vypadl) {
        v_.nahlas(zpravaMikrofonVypadl());
    }
    v_.uklidZdroju();
    if (!micZdroje.empty()) {
        const std::optional<quint32> vystup = NahravacCA::vychoziVystup(zvuk);
        // An output whose card also captures points to a headset. A microphone restart on it plans
        // a restart of the computer sound 1.5 s later.
        if (vystup && NahravacCA::pocetVstupnichStreamu(zvuk, *vystup) >= 1) {
            v_.naplanujRestartSystemu(QStringLiteral("restart mikrofonu na sluchátkách"), 1.5,
                                      true);
        }
    }
}

// Callbacks refer to sources by id because the source may be gone by the time they run; null is
// then the normal answer, and platny() turns it away.
NahravacMikrofon::Zdroj NahravacMikrofon::najdi(int id) const {
    for (const Zdroj& z : micZdroje) {
        if (z->id == id) {
            return z;
        }
    }
    return nullptr;
}

bool NahravacMikrofon::platny(const Zdroj& zdroj) const {
    return zdroj && v_.aktivni() && stopaMic;
}

void NahravacMikrofon::zmenaZarizeni(int id, const QString& duvod) {
    const Zdroj z = najdi(id);
    if (!platny(z) || !zdrojBezi(stopaMic->stav(id))) {
        return;
    }
    // The normal delay is 0.3 s. It drops to 0 when the old data is already unusable or the device
    // no longer exists, because waiting would only lengthen the gap.
    double za = 0.3;
    if (v_.neplatnaData(*z)) {
        log(QStringLiteral("Nahrávač: ") + duvod +
            QStringLiteral(", data mikrofonu ve starém formátu už nezapisuji"));
        stopaMic->ukonciZdroj(id);
        za = 0;
    }
    if (!NahravacCA::zije(*v_.zvuk, z->zarizeni)) {
        za = 0;
    }
    v_.naplanujRestart(duvod, za, true);
}

void NahravacMikrofon::zmenaKonfigurace(int id) {
    const Zdroj z = najdi(id);
    // Device sources have no engine stream, and a stopped engine source has lost it, so a late
    // event for either ends here.
    if (!platny(z) || !z->engine) {
        return;
    }
    // An engine that still runs gets 0.5 s before the restart; a stopped one is losing sound, so
    // it waits half as long.
    if (z->engine->bezi()) {
        v_.naplanujRestart(QStringLiteral("změna konfigurace mikrofonu"), 0.5, true);
    } else {
        v_.naplanujRestart(QStringLiteral("změna konfigurace mikrofonu, engine stojí"), 0.25, true);
    }
}

void NahravacMikrofon::nesediFormat(int id) {
    const Zdroj z = najdi(id);
    if (!platny(z) || stopaMic->stav(id) == NahravacStavZdroje::konec) {
        return;
    }
    // Counted like a failed start of the direct stream, so repeated misfits push the next decision
    // towards the engine.
    selhaniIOProc.selhalo();
    v_.naplanujRestart(QStringLiteral("buffery mikrofonu nesedí na formát"), 0.3, false);
}

}  // namespace kvelo
