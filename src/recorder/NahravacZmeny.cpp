// The recorder's reactions while a recording runs: tidying ended sources,
// changed default devices, sleep and wake, and the restarts they lead to.

#include "core/Log.h"
#include "recorder/Nahravac.h"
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

#include <algorithm>

namespace kvelo {

namespace {

// The server listed its devices and this one is not among them. A server
// too busy to answer says nothing about the device, and a restart would
// only add to its load.
bool zmizelo(ZvukovySystem& zvuk, quint32 zarizeni) {
    // An absent list gives false. A list that is present but empty gives true, because none_of
    // holds when there is nothing to test.
    const auto pristroje = zvuk.pristroje();
    return pristroje && std::none_of(pristroje->begin(), pristroje->end(),
                                     [&](const ZvukovyPristroj& p) { return p.id == zarizeni; });
}

QString seznamKanalu(const std::vector<int>& kanaly) {
    QStringList casti;
    for (int k : kanaly) {
        casti << QString::number(k);
    }
    return QLatin1Char('[') + casti.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// The cast cuts off a fraction instead of rounding: 44100.0 reads "44100" and 47999.9 reads
// "47999".
QString cele(double cislo) {
    return QString::number(static_cast<long long>(cislo));
}

// A source started this long ago is still on its way.
constexpr double cerstvy = 1.0;
// A microphone silent for this long counts as dead at a device change.
constexpr double mrtvyMicPo = 0.3;
// Seconds between a cause and the restart it leads to. Both delays are above 0, so a restart
// planned with them unchanged is not marked urgent by naplanujRestart.
constexpr double odkladZmeny = 0.5;
constexpr double odkladProbuzeni = 1.5;

}  // namespace

void Nahravac::zmenaZdroju(Stopa stopa) {
    // The second pass is scheduled from the control queue, where it is known
    // whether the track still records; a report that arrives during teardown
    // leaves nothing behind.
    rizeni(stopa).fronta().async(slabe([stopa](Nahravac& n) {
        n.uklidZdroju(stopa);
        NahravacRizeni& r = n.rizeni(stopa);
        // The extra 0.1 s puts the second pass just beyond the run-out limit, so a source that was
        // still running out during the first pass can be dropped then instead of waiting for a
        // watchdog tick.
        if (r.aktivni) {
            r.po(NahravacStopa::limitDobihani + 0.1,
                 n.slabe([stopa](Nahravac& m) { m.uklidZdroju(stopa); }));
        }
    }));
}

// Stops and drops the sources whose state in the track is `konec`, keeps the others in their
// order, then refreshes the device name from the source that is recording. The order matters: the
// rest of this code takes back() as the current source. Does nothing for a track without its
// NahravacStopa, nor for mono.
void Nahravac::uklidZdroju(Stopa stopa) {
    if (stopa == Stopa::mic) {
        NahravacMikrofon& m = *mikrofon_;
        if (!m.stopaMic) {
            return;
        }
        // Comes before the states are read, so that a source whose run-out ends here is already
        // stopped and dropped in this pass.
        m.stopaMic->vyprsDobihaniPoZapisu(NahravacStopa::limitDobihani);
        std::vector<NahravacMikrofon::Zdroj> zustavaji;
        for (auto& z : m.micZdroje) {
            if (m.stopaMic->stav(z->id) == NahravacStavZdroje::konec) {
                m.zastavMic(*z);
            } else {
                zustavaji.push_back(z);
            }
        }
        m.micZdroje = std::move(zustavaji);
        // Searched from the back, so that the latest active source decides when several are still
        // listed; a source that is waiting or running out does not give the track its name.
        for (auto it = m.micZdroje.rbegin(); it != m.micZdroje.rend(); ++it) {
            const NahravacMicZdroj& z = **it;
            if (m.stopaMic->stav(z.id) != NahravacStavZdroje::aktivni) {
                continue;
            }
            if (!z.presEngine) {
                m.ioProcDodal = true;
            }
            m.selhaniIOProc.aktivni(z.id, !z.presEngine);
            // The lock covers the shared names alone. The source lists are used without it, so
            // they must stay on the track's control queue.
            const Zamek zamek(zamek_);
            nazvy_.vstup = z.nazev;
            break;
        }
    } else if (stopa == Stopa::system) {
        NahravacSystem& s = *system_;
        if (!s.stopaSystem) {
            return;
        }
        s.stopaSystem->vyprsDobihaniPoZapisu(NahravacStopa::limitDobihani);
        std::vector<NahravacSystem::Zdroj> zustavaji;
        for (auto& z : s.systemZdroje) {
            if (s.stopaSystem->stav(z->id) == NahravacStavZdroje::konec) {
                s.zastavSystemZdroj(*z);
            } else {
                zustavaji.push_back(z);
            }
        }
        s.systemZdroje = std::move(zustavaji);
        // When the server can't tell the name, the previous one stays.
        if (const auto bezi = s.systemBezici()) {
            if (const auto nazev = NahravacCA::nazev(*zvuk_, bezi->vystup)) {
                const Zamek zamek(zamek_);
                nazvy_.vystup = *nazev;
            }
        }
    }
}

void Nahravac::registrujPosluchace() {
    // The server says only that a default changed; the listener queue keeps
    // the defaults it saw last to tell which one. It learns them before the
    // first notice can arrive.
    posluchac_->async(slabe([](Nahravac& n) {
        const ZvukovySystemSeSnimky::Snimek snimek(*n.zvuk_);
        n.videnyVstup_ = NahravacCA::vychoziVstup(*n.zvuk_);
        n.videnyVystup_ = NahravacCA::vychoziVystup(*n.zvuk_);
    }));
    // The callback holds the life token instead of `this`, and reaches the recorder through zive.
    // The queue is held as a bare pointer, so the subscription has to end before posluchac_ is
    // destroyed.
    const auto z = zivot_;
    SeriovaFronta* posluchac = posluchac_.get();
    odber_ = zvuk_->sleduj([z, posluchac](const ZmenaZvuku& zmena) {
        if (zmena.druh != ZmenaZvuku::Druh::vychozi) {
            return;
        }
        // Reading and comparing on the listener queue keeps videnyVstup_ and videnyVystup_ on one
        // thread, without a lock. Each notice reads both defaults afresh, so several notices for
        // one change lead to one reaction: the later ones find nothing different.
        posluchac->async([z] {
            zive(z, [](Nahravac& n) {
                const ZvukovySystemSeSnimky::Snimek snimek(*n.zvuk_);
                const auto vstup = NahravacCA::vychoziVstup(*n.zvuk_);
                const auto vystup = NahravacCA::vychoziVystup(*n.zvuk_);
                // A default that disappears counts as a change as well, since an absent value
                // differs from any id. The new value is stored before the reaction is posted, so
                // the next notice compares against it.
                if (vstup != n.videnyVstup_) {
                    n.videnyVstup_ = vstup;
                    n.rizeniMic_->fronta().async(n.slabe([](Nahravac& m) {
                        m.zmenaVychozihoZarizeni(Stopa::mic,
                                                 QStringLiteral("změna výchozího vstupu"));
                    }));
                }
                if (vystup != n.videnyVystup_) {
                    n.videnyVystup_ = vystup;
                    n.rizeniSystem_->fronta().async(n.slabe([](Nahravac& m) {
                        m.zmenaVychozihoZarizeni(Stopa::system,
                                                 QStringLiteral("změna výchozího výstupu"));
                    }));
                }
            });
        });
    });
    // Recording goes on without the subscription. The watchdog rules still compare the sources'
    // devices with the wanted ones, so a changed default is then found later, by hlidejMic and
    // hlidejSystem.
    if (!odber_) {
        log(QStringLiteral("Nahrávač: posluchač změna výchozího vstupu nejde přidat (-1)"));
        log(QStringLiteral("Nahrávač: posluchač změna výchozího výstupu nejde přidat (-1)"));
    }
}

// Plans the restart that follows a changed default device. How long it waits and whether it may
// still be dropped depend on the newest source: one that has just started on the right device gets
// a chance, anything else is replaced.
void Nahravac::zmenaVychozihoZarizeni(Stopa stopa, const QString& duvod) {
    const bool mic = stopa == Stopa::mic;
    bool mrtvy = false;
    if (mic) {
        NahravacMikrofon& m = *mikrofon_;
        // A new default input ends the earlier detour to the built-in microphone made by
        // ohlasNulyMic, and the count of dead attempts starts again for the new device.
        m.vestavenyMic = false;
        m.mrtvyMic.poSobe = 0;
        mrtvy = !m.stopaMic || m.stopaMic->aktivniMlci(mrtvyMicPo);
    }
    // The restart planned here is optional: after 0.5 s naplanovanyRestart looks at the source
    // again and may leave it running, unless a mandatory request has joined in the meantime.
    if (cekaCerstvyZdroj(stopa)) {
        naplanujRestart(stopa, duvod, odkladZmeny, true);
    } else {
        // The sound server moves the applications' streams to a new default
        // output at once. The running source follows them to the new
        // output's monitor, but under the old output's facts (its format
        // and name), so its successor for the new output is built at once
        // and takes over where both heard the same sound.
        naplanujRestart(stopa, duvod, NahravacRestart::odklad(odkladZmeny, !mic, mrtvy), false);
    }
}

// True when the newest source is still waiting, sits on the device it should record and fits that
// device's format, so that a restart would only throw away a start already under way. A missing
// track, an empty list or an unknown target gives false.
bool Nahravac::cekaCerstvyZdroj(Stopa stopa) {
    const double ted = nahravacUptime();
    if (stopa == Stopa::mic) {
        NahravacMikrofon& m = *mikrofon_;
        // A source that goes through the engine follows the default input and has no device of its
        // own to compare with the target, so it is not spared.
        if (m.micZdroje.empty() || !m.stopaMic || m.micZdroje.back()->presEngine) {
            return false;
        }
        const NahravacMicZdroj& z = *m.micZdroje.back();
        const bool cekajici = m.stopaMic->stav(z.id) == NahravacStavZdroje::cekajici;
        const auto cil = m.cilovyVstup();
        const bool naCili = cil && *cil == z.zarizeni && !micNesedi(z);
        return NahravacRestart::setritCekajici(cekajici, naCili, ted - z.spusten);
    }
    if (stopa == Stopa::system) {
        NahravacSystem& s = *system_;
        if (s.systemZdroje.empty() || !s.stopaSystem) {
            return false;
        }
        const NahravacSystemZdroj& z = *s.systemZdroje.back();
        if (s.stopaSystem->stav(z.id) != NahravacStavZdroje::cekajici) {
            return false;
        }
        const auto vystup = NahravacCA::vychoziVystup(*zvuk_);
        // Built at uptime 100.0, a source on the right output is spared until just before 101.0;
        // from then on waiting no longer protects it.
        return vystup && *vystup == z.vystup && !systemNesedi(z) && ted - z.spusten < cerstvy;
    }
    return false;
}

// Restarts a track at once. A restart still planned is cancelled first, since this one replaces
// it; otherwise the timer would tear down the new source shortly afterwards. `mrtvy` is handed on
// for the microphone and has no effect on the computer's sound.
void Nahravac::restartuj(Stopa stopa, const QString& duvod, std::optional<bool> mrtvy) {
    NahravacRizeni& r = rizeni(stopa);
    if (r.naplanovano) {
        r.zrus(*r.naplanovano);
        r.naplanovano.reset();
    }
    r.urgentni = false;
    if (!r.aktivni || stopa == Stopa::mono) {
        return;
    }
    log(QStringLiteral("Nahrávač: restart stopy ") + textStopy(stopa) + QStringLiteral(" (") +
        duvod + QLatin1Char(')'));
    if (stopa == Stopa::mic) {
        mikrofon_->restartujMic(mrtvy);
    } else {
        // Sources whose data no longer fit are ended first, so that the cleanup already sees their
        // new state, and the new source is started after both.
        system_->ukonciNeplatneSystemu();
        uklidZdroju(Stopa::system);
        system_->spustSystem();
    }
}

// Plans a restart of the track `za` seconds from now and keeps at most one pending. Must run on
// the track's control queue, like the other code that touches NahravacRizeni. With `jenKdyzTreba`
// the restart may turn out unnecessary when its time comes.
void Nahravac::naplanujRestart(Stopa stopa, const QString& duvod, double za, bool jenKdyzTreba) {
    NahravacRizeni& r = rizeni(stopa);
    if (!r.aktivni) {
        return;
    }
    if (!jenKdyzTreba) {
        // Set before the early return below: a mandatory request that gives way to a pending
        // optional restart still makes that one mandatory. Setting it later would lose the
        // request.
        r.povinnyRestart = true;
    }
    if (r.naplanovano) {
        // When the pending restart is kept, it also keeps its own time and reason; the new reason
        // does not reach the log.
        if (!NahravacRestart::odlozit(r.urgentni, za <= 0)) {
            return;
        }
        r.zrus(*r.naplanovano);
    }
    r.urgentni = za <= 0;
    r.naplanovano =
        r.po(za, slabe([stopa, duvod](Nahravac& n) { n.naplanovanyRestart(stopa, duvod); }));
}

// The planned time has come: checks whether the restart is still needed. `bezi` says that there is
// a source to keep, `nalez` holds the first thing found wrong with it, and vynechat weighs both
// against the mandatory mark.
void Nahravac::naplanovanyRestart(Stopa stopa, const QString& duvod) {
    NahravacRizeni& r = rizeni(stopa);
    // Taking the mark also clears it, so the next optional request is not made mandatory by this
    // one.
    const bool povinny = std::exchange(r.povinnyRestart, false);
    bool bezi = true;
    std::optional<QString> nalez;
    if (stopa == Stopa::system) {
        if (system_->systemZdroje.empty()) {
            bezi = false;
        } else if (const auto n = systemNesedi(*system_->systemZdroje.back())) {
            nalez = n->duvod;
        }
    } else {
        NahravacMikrofon& m = *mikrofon_;
        if (m.micZdroje.empty()) {
            bezi = false;
        } else {
            const NahravacMicZdroj& z = *m.micZdroje.back();
            if (z.presEngine) {
                if (!z.engine) {
                    bezi = false;
                } else {
                    // The engine records the default input: its data fit as
                    // long as that input delivers what the source was made
                    // for.
                    const auto vstup = NahravacCA::vychoziVstup(*zvuk_);
                    const auto f = vstup ? NahravacCA::formatVstupu(*zvuk_, *vstup) : std::nullopt;
                    // No default input, an unreadable format and a format that vytvor refuses all
                    // end up as an absent `prevod`, and are treated like a changed format.
                    const auto prevod =
                        f ? NahravacMicBuffer::vytvor(f->frekvence, f->kanaly) : std::nullopt;
                    if (!prevod || !NahravacZapis::kompatibilni(z.format, prevod->format())) {
                        nalez = QStringLiteral("formát vstupu se změnil");
                    }
                }
            } else if (const auto n = micNesedi(z)) {
                // An absent target is no finding: without a known device to move to, the source
                // stays where it is.
                nalez = n->duvod;
            } else if (const auto cil = m.cilovyVstup(); cil && *cil != z.zarizeni) {
                nalez = QStringLiteral("nahrává se z jiného zařízení, než má");
            }
        }
    }
    if (NahravacRestart::vynechat(povinny, bezi, nalez.has_value())) {
        // The timer has fired, but its handle is still stored. Left in place it would look like a
        // pending restart, and both ticks would return before their checks from then on.
        r.naplanovano.reset();
        r.urgentni = false;
        log(QStringLiteral("Nahrávač: ") + duvod + QStringLiteral(", ") +
            (stopa == Stopa::system ? QStringLiteral("zvuk počítače")
                                    : QStringLiteral("mikrofon")) +
            QStringLiteral(" běží beze změny formátu — bez restartu"));
        return;
    }
    restartuj(stopa, duvod, false);
}

// Tells what no longer fits between a source and its device; absent means that it fits. The flag
// in the result says whether data still arriving are in the wrong format: false for a device that
// is gone or can't be read, true for a changed format. hlidejMic ends a source early just in the
// second case.
std::optional<Nahravac::Nesedi> Nahravac::micNesedi(const NahravacMicZdroj& zdroj) {
    if (zdroj.presEngine) {
        return std::nullopt;
    }
    if (!NahravacCA::zije(*zvuk_, zdroj.zarizeni)) {
        return Nesedi{QStringLiteral("vstupní zařízení zmizelo"), false};
    }
    const auto f = NahravacCA::formatVstupu(*zvuk_, zdroj.zarizeni);
    if (!f) {
        return Nesedi{QStringLiteral("formát vstupu nejde přečíst"), false};
    }
    // The channel lists are compared whole, so a change from [0] to [0, 1] at the same 48000 Hz is
    // a mismatch too, and so is another channel of the same count.
    if (f->frekvence == zdroj.format.frekvence && f->kanaly == zdroj.kanaly) {
        return std::nullopt;
    }
    return Nesedi{QStringLiteral("formát mikrofonu ") + cele(zdroj.format.frekvence) +
                      QStringLiteral(" Hz/") + seznamKanalu(zdroj.kanaly) + QStringLiteral(" → ") +
                      cele(f->frekvence) + QStringLiteral(" Hz/") + seznamKanalu(f->kanaly),
                  true};
}

std::optional<Nahravac::Nesedi> Nahravac::systemNesedi(const NahravacSystemZdroj& zdroj) {
    const auto vystup = zvuk_->pristroj(zdroj.vystup);
    if (!vystup) {
        return Nesedi{QStringLiteral("výstupní zařízení zmizelo"), false};
    }
    // The monitor delivers what the output plays, in the output's format.
    if (vystup->frekvence > 0 && (vystup->frekvence != zdroj.frekvence ||
                                  static_cast<quint32>(vystup->kanaly) != zdroj.kanalu)) {
        return Nesedi{QStringLiteral("formát monitoru výstupu ") + cele(zdroj.frekvence) +
                          QStringLiteral(" Hz/") + QString::number(zdroj.kanalu) +
                          QStringLiteral(" k → ") + cele(vystup->frekvence) +
                          QStringLiteral(" Hz/") + QString::number(vystup->kanaly) +
                          QStringLiteral(" k"),
                      true};
    }
    // Catches what the stream's own format hides. If the stream was built at 48000 Hz while the
    // output reported 44100, and the output now reports 48000, the comparison above passes and
    // this one still sees the change.
    if (zdroj.frekvenceVystupu && vystup->frekvence > 0 &&
        vystup->frekvence != *zdroj.frekvenceVystupu) {
        return Nesedi{QStringLiteral("frekvence výstupu ") + cele(*zdroj.frekvenceVystupu) +
                          QStringLiteral(" → ") + cele(vystup->frekvence) + QStringLiteral(" Hz"),
                      true};
    }
    return std::nullopt;
}

// Sends both tracks through the reaction to a changed default while the devices stay as they are.
// The defaults remembered by the listener queue are not touched, so a real change afterwards is
// still noticed.
void Nahravac::simulujZmenuZarizeni() {
    rizeniMic_->fronta().async(slabe([](Nahravac& n) {
        n.zmenaVychozihoZarizeni(Stopa::mic, QStringLiteral("změna výchozího vstupu (test)"));
    }));
    rizeniSystem_->fronta().async(slabe([](Nahravac& n) {
        n.zmenaVychozihoZarizeni(Stopa::system, QStringLiteral("změna výchozího výstupu (test)"));
    }));
}

// Returns before anything has happened: each half is posted to its own track's control queue,
// where that track's sleep state is kept.
void Nahravac::uspani() {
    rizeniMic_->fronta().async(slabe([](Nahravac& n) { n.uspaniMic(); }));
    rizeniSystem_->fronta().async(slabe([](Nahravac& n) { n.uspaniSystem(); }));
}

void Nahravac::probuzeni() {
    rizeniMic_->fronta().async(slabe([](Nahravac& n) { n.probuzeniMic(); }));
    rizeniSystem_->fronta().async(slabe([](Nahravac& n) { n.probuzeniSystem(); }));
}

void Nahravac::uspaniMic() {
    if (!rizeniMic_->aktivni) {
        return;
    }
    spanekMic_.uspano = true;
    // Kept from the first call on. A second notice, or one that follows a tick which already saved
    // the mode, must not replace it with values that the sleep itself has changed.
    if (!micPredSpankem_) {
        micPredSpankem_.emplace(mikrofon_->micPresEngine, mikrofon_->selhaniIOProc);
    }
}

void Nahravac::uspaniSystem() {
    if (rizeniSystem_->aktivni) {
        spanekSystem_.uspano = true;
    }
}

// Reached by the wake notice and, when that did not come, by the tick. It clears what was counted
// against the microphone, puts back the path used before the sleep and plans a mandatory restart,
// even if the source looks unchanged.
void Nahravac::probuzeniMic() {
    // Remembering the sleep counter keeps the next tick from taking the same sleep for a new one
    // and starting the wake again.
    videnySpanekMic_ = NahravacCas::spanek();
    spanekMic_.probuzeno();
    nulyMic_.vynuluj();
    NahravacMikrofon& m = *mikrofon_;
    m.selhaniMic = 0;
    m.mrtvyMic.poSobe = 0;
    if (micPredSpankem_) {
        // A switch of the path or failures counted between the sleep and the
        // wake were the sleep's doing, not the microphone's.
        m.micPresEngine = micPredSpankem_->first;
        m.selhaniIOProc = micPredSpankem_->second;
        micPredSpankem_.reset();
    }
    naplanujRestart(Stopa::mic, QStringLiteral("probuzení ze spánku"), odkladProbuzeni, false);
}

// The same as for the microphone, but without a saved path to put back, since the computer's sound
// has just one.
void Nahravac::probuzeniSystem() {
    videnySpanekSystem_ = NahravacCas::spanek();
    spanekSystem_.probuzeno();
    system_->selhaniSystem = 0;
    naplanujRestart(Stopa::system, QStringLiteral("probuzení ze spánku"), odkladProbuzeni, false);
}

// The watchdog ticks. Without a sleep notice from the system (no system
// bus), the sleep counter tells afterwards that the computer slept: the tick
// then does what the wake notice would have done.
void Nahravac::tickMic() {
    if (!rizeniMic_->aktivni || !mikrofon_->stopaMic) {
        return;
    }
    const ZvukovySystemSeSnimky::Snimek snimek(*zvuk_);
    if (NahravacCas::spalo(videnySpanekMic_)) {
        probuzeniMic();
        return;
    }
    // The planned restart will judge the sources itself; rules applied now could restart the track
    // a second time for the same cause.
    if (rizeniMic_->naplanovano) {
        return;
    }
    // Read before hlidat, to tell the first paused tick from those after it. Just the first may
    // save the mode: by a later one the sleep may already have changed it.
    const bool uzPozastaven = spanekMic_.bylPozastaven;
    // logind tells no power capabilities (a dark wake with sound running has
    // no Linux counterpart): the gate decides from the sleep signal and the
    // sleep counter alone, here and in the computer-sound tick.
    if (!spanekMic_.hlidat(nahravacUptime(), NahravacCas::sekundy(0, NahravacCas::spanek()),
                           std::nullopt)) {
        // Around sleep a silent microphone is the sleep's doing: keep the
        // mode it had before, for the wake to restore.
        if (!uzPozastaven && !micPredSpankem_) {
            micPredSpankem_.emplace(mikrofon_->micPresEngine, mikrofon_->selhaniIOProc);
        }
        return;
    }
    // The cleanup goes first, so that hlidejMic judges the sources that remain and not ones that
    // have already ended.
    uklidZdroju(Stopa::mic);
    hlidejMic();
}

// Applies the microphone's rules in order: wrong format, no source, engine or device trouble,
// missing data, and last a signal of nothing but zeros. The first rule that restarts ends the
// tick, because what was read before it no longer describes the new source. The caller has checked
// that the track exists.
void Nahravac::hlidejMic() {
    NahravacMikrofon& m = *mikrofon_;
    NahravacStopa& stopa = *m.stopaMic;
    const double ted = nahravacUptime();
    // Data in a format the segment no longer has must not be written.
    bool ukonceno = false;
    // Looks at all sources, not just the newest: while a successor waits, the older one is still
    // active and still writes.
    for (const auto& z : m.micZdroje) {
        const NahravacStavZdroje stav = stopa.stav(z->id);
        if (z->presEngine ||
            (stav != NahravacStavZdroje::cekajici && stav != NahravacStavZdroje::aktivni)) {
            continue;
        }
        if (const auto n = micNesedi(*z); n && n->neplatnaData) {
            log(QStringLiteral("Nahrávač: ") + n->duvod +
                QStringLiteral(", data mikrofonu ve starém formátu už nezapisuji"));
            stopa.ukonciZdroj(z->id);
            ukonceno = true;
        }
    }
    // The restart waits until the loop is over, since it changes the list the loop walks through.
    if (ukonceno) {
        restartuj(Stopa::mic, QStringLiteral("formát mikrofonu se změnil"), false);
        return;
    }
    const bool dorucila = stopa.dorucila();
    if (dorucila) {
        m.mrtvyMic.dodava();
    }
    const bool mrtvy = !dorucila;
    // Spaces the attempts: after one at uptime 100.0 the next may come from 102.0, so a device
    // that keeps failing is not reopened at each tick.
    const bool odPokusu = ted - m.posledniPokusMic >= 2.0;
    if (m.micZdroje.empty()) {
        if (odPokusu) {
            restartuj(Stopa::mic, QStringLiteral("mikrofon neběží"), mrtvy);
        }
        return;
    }
    // `e` refers to an object that the list owns, and a restart may drop it. That is why the
    // restarts below are followed by a return or by nothing that uses `e`.
    const NahravacMicZdroj& e = *m.micZdroje.back();
    if (e.presEngine) {
        if (!e.engine || !e.engine->bezi()) {
            if (odPokusu) {
                restartuj(Stopa::mic, QStringLiteral("mikrofon neběží"), mrtvy);
            }
            return;
        }
        // The engine stood in for a while; the direct path is tried again.
        if (!m.micPresEngine && ted - m.posledniPokusMic >= 10.0) {
            restartuj(Stopa::mic, QStringLiteral("zpět ze záložního streamu na přímý"),
                      std::nullopt);
            return;
        }
    } else {
        if (e.zarizeni != 0 && zmizelo(*zvuk_, e.zarizeni)) {
            if (odPokusu) {
                restartuj(Stopa::mic, QStringLiteral("vstupní zařízení zmizelo"), std::nullopt);
            }
            return;
        }
        if (NahravacRestart::micZkusitCil(e.zarizeni, m.cilovyVstup(), ted - m.posledniPokusMic)) {
            restartuj(Stopa::mic, QStringLiteral("nahrává se z jiného zařízení, než má"),
                      std::nullopt);
            return;
        }
    }
    const double bezDat = stopa.bezDat(ted);
    if (bezDat >= limitVypadku) {
        restartuj(Stopa::mic,
                  QString::number(static_cast<int>(limitVypadku)) +
                      QStringLiteral(" s bez dat z mikrofonu"),
                  mrtvy);
        return;
    }
    // The zero rule is told whether data still flow, meaning that the last came less than 2.5 s
    // ago. A stream that delivers nothing is thereby kept apart from one that delivers zeros; the
    // former belongs to the rule above.
    const bool ztlumeno = e.zarizeni != 0 && NahravacCA::vstupZtlumen(*zvuk_, e.zarizeni);
    const auto akce = nulyMic_.krok(dorucila && bezDat < 2.5, stopa.slysiZvuk(2.5, ted),
                                    stopa.bezZvuku(ted), ztlumeno);
    if (akce == NahravacNulyMic::Akce::restart) {
        restartuj(Stopa::mic,
                  QString::number(static_cast<int>(NahravacNulyMic::limit)) +
                      QStringLiteral(" s samé nuly z mikrofonu"),
                  std::nullopt);
    } else if (akce == NahravacNulyMic::Akce::upozornit) {
        ohlasNulyMic(e);
    }
}

// The second step of the zero-signal rule: a Bluetooth microphone gives way
// to the built-in one when there is one; otherwise the user is told.
void Nahravac::ohlasNulyMic(const NahravacMicZdroj& e) {
    NahravacMikrofon& m = *mikrofon_;
    const auto prenos = e.zarizeni != 0 ? NahravacCA::typPrenosu(*zvuk_, e.zarizeni) : std::nullopt;
    const auto vestaveny = NahravacCA::vestavenyVstup(*zvuk_);
    // The switch needs a built-in input that is alive and differs from the current device.
    // vestavenyMic keeps it from being made twice in a row; the second time the user is told
    // instead.
    if (prenos == PrenosZvuku::bluetooth && !m.vestavenyMic && vestaveny &&
        *vestaveny != e.zarizeni && NahravacCA::zije(*zvuk_, *vestaveny)) {
        // Set ahead of the restart, so that it already applies when the new source is chosen. The
        // next change of the default input clears it.
        m.vestavenyMic = true;
        log(QStringLiteral("Nahrávač: mikrofon „") + e.nazev +
            QStringLiteral("“ dodává samé nuly i po restartu, přepínám na vestavěný"));
        nahlas(QStringLiteral("Mikrofon „") + e.nazev +
               QStringLiteral(
                   "“ dodává jen ticho, stopa Já se teď nahrává z\u00A0vestavěného "
                   "mikrofonu. Zkontroluj vstup v\u00A0Nastavení systému\u00A0›\u00A0Zvuk."));
        // Comes after the last use of `e`, which the restart may destroy.
        restartuj(Stopa::mic, QStringLiteral("samé nuly z mikrofonu, vestavěný mikrofon"),
                  std::nullopt);
        return;
    }
    log(QStringLiteral("Nahrávač: mikrofon „") + e.nazev +
        QStringLiteral("“ dodává samé nuly i po restartu"));
    nahlas(QStringLiteral("Mikrofon „") + e.nazev +
           QStringLiteral("“ dodává jen ticho, stopa Já se nenahrává. Pokud nejsi ztlumený, "
                          "zkontroluj vstup v\u00A0Nastavení systému\u00A0›\u00A0Zvuk."));
}

void Nahravac::tickSystem() {
    if (!rizeniSystem_->aktivni || !system_->stopaSystem) {
        return;
    }
    const ZvukovySystemSeSnimky::Snimek snimek(*zvuk_);
    const double ted = nahravacUptime();
    // The time credited to one tick is capped: after a pause of 10 s it counts as 3, so a stalled
    // queue does not pass for a long stretch of silence.
    const double dt = std::clamp(ted - posledniHlidaniSystemu_, 0.0, 3.0);
    posledniHlidaniSystemu_ = ted;
    // While permission is awaited, a refusal or an unknown answer lets the tick go on; a granted
    // one restarts the track at once, as the source built without it is of no use for judging.
    if (system_->cekaNaPovoleni) {
        const auto povoleni = NahravacPovoleni::systemovyZvuk(*zvuk_);
        if (povoleni == PovoleniZachytu::odmitnuto) {
            nahlas(zpravaPovoleniSystemu());
        } else if (povoleni == PovoleniZachytu::povoleno) {
            system_->cekaNaPovoleni = false;
            restartuj(Stopa::system,
                      QStringLiteral("povolení „Nahrávání systémového zvuku“ uděleno"), false);
            return;
        }
    }
    if (NahravacCas::spalo(videnySpanekSystem_)) {
        probuzeniSystem();
        return;
    }
    // With a restart pending, hlidat is not called at all, because the first condition already
    // decides.
    if (rizeniSystem_->naplanovano ||
        !spanekSystem_.hlidat(ted, NahravacCas::sekundy(0, NahravacCas::spanek()), std::nullopt)) {
        return;
    }
    uklidZdroju(Stopa::system);
    hlidejSystem(ted, dt);
}

void Nahravac::hlidejSystem(double ted, double dt) {
    NahravacSystem& s = *system_;
    // Without a source there is nothing to end or clean up, so the start is called directly. The
    // distance between attempts depends on the failures so far and on whether there was anything
    // to try.
    if (s.systemZdroje.empty()) {
        if (ted - s.posledniPokusSystem >=
            NahravacRestart::odstupPokusuSystemu(s.selhaniSystem, s.systemNeniCoZkouset)) {
            s.spustSystem();
        }
        return;
    }
    const NahravacStopa& stopa = *s.stopaSystem;
    // A copy of the pointer, taken before the next call can change the list: it keeps the source
    // alive and lets it be found among the ended ones by identity. If just an older source was
    // ended, the newest still stands and no restart is needed.
    const auto x = s.systemZdroje.back();
    const auto neplatne = s.ukonciNeplatneSystemu();
    if (std::find(neplatne.begin(), neplatne.end(), x) != neplatne.end()) {
        restartuj(Stopa::system, QStringLiteral("formát monitoru výstupu se změnil"), false);
        return;
    }
    // Skipped while the newest source is still waiting to take over from the running one; its own
    // start decides first.
    if (x == s.systemBezici()) {
        if (const auto n = systemNesedi(*x)) {
            restartuj(Stopa::system, n->duvod, false);
            return;
        }
        const auto vystup = NahravacCA::vychoziVystup(*zvuk_);
        // The 15 s since the last attempt leave a successor time to take over, and keep a source
        // that stays on the old output from being restarted at each tick.
        if (vystup && *vystup != x->vystup && ted - s.posledniPokusSystem >= 15.0) {
            restartuj(Stopa::system, QStringLiteral("monitor nahrává pořád předchozí výstup"),
                      false);
            return;
        }
    }
    // The output's monitor is the only source of the computer's sound: no
    // device is built around it, so a source that never delivered has no
    // simpler form to fall back to and is retried by the rules above.
    if (!stopa.dorucila()) {
        return;
    }
    const double bezDat = stopa.bezDat(ted);
    if (bezDat >= limitVypadku) {
        // An idle output delivers nothing, and then nothing is missing.
        const auto vystup = NahravacCA::vychoziVystup(*zvuk_);
        if (vystup && NahravacCA::bezi(*zvuk_, *vystup)) {
            restartuj(Stopa::system,
                      QString::number(static_cast<int>(limitVypadku)) +
                          QStringLiteral(" s bez dat ze zvuku počítače"),
                      false);
        }
        return;
    }
    // Shorter pauses count as sound and reset the zero guard, so its time adds up just over
    // silence that has lasted at least 2 s.
    const bool ticho = stopa.bezZvuku(ted) >= 2.0;
    if (!ticho) {
        hlidaniNul_.vynuluj();
        return;
    }
    // `ohlaseno` is tested first: once the silence has been reported, the server is no longer
    // asked whether another process is playing.
    if (hlidaniNul_.ohlaseno ||
        !hlidaniNul_.krok(dt, true, true, NahravacCA::jinyProcesPrehrava(*zvuk_))) {
        return;
    }
    const QString nuly = QStringLiteral("Nahrávač: ") +
                         QString::number(static_cast<int>(NahravacHlidaniNul::limit)) +
                         QStringLiteral(
                             " s samé nuly ze zvuku počítače, i když jiný proces "
                             "přehrává");
    const auto povoleni = NahravacPovoleni::systemovyZvuk(*zvuk_);
    // With permission granted, the zeros are probably what is being played, so a line in the log
    // is enough. Any other answer, including one that can't be read, also goes to the user.
    if (povoleni == PovoleniZachytu::povoleno) {
        log(nuly + QStringLiteral("; povolení je udělené, nejspíš digitální ticho"));
        return;
    }
    log(nuly + QStringLiteral(" (povolení: ") +
        (povoleni ? NahravacPovoleni::text(*povoleni) : QStringLiteral("nejde zjistit")) +
        QStringLiteral(") → nejspíš chybí povolení"));
    nahlas(zpravaPovoleniSystemu());
}

}  // namespace kvelo
