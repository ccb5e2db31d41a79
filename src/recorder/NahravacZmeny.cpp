// The recorder's reactions while a recording runs: tidying ended sources,
// changed default devices, sleep and wake, and the restarts they lead to.

#include "core/Log.h"
#include "recorder/Nahravac.h"
#include "recorder/NahravacCA.h"
#include "recorder/NahravacMicBuffer.h"
#include "recorder/NahravacMicZdroj.h"
#include "recorder/NahravacMikrofon.h"
#include "recorder/NahravacRestart.h"
#include "recorder/NahravacSystem.h"
#include "recorder/NahravacSystemZdroj.h"
#include "recorder/NahravacZapis.h"

namespace kvelo {

namespace {

QString seznamKanalu(const std::vector<int>& kanaly) {
    QStringList casti;
    for (int k : kanaly) {
        casti << QString::number(k);
    }
    return QLatin1Char('[') + casti.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString cele(double cislo) {
    return QString::number(static_cast<long long>(cislo));
}

// A source started this long ago is still on its way.
constexpr double cerstvy = 1.0;
// A microphone silent for this long counts as dead at a device change.
constexpr double mrtvyMicPo = 0.3;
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
        if (r.aktivni) {
            r.po(NahravacStopa::limitDobihani + 0.1,
                 n.slabe([stopa](Nahravac& m) { m.uklidZdroju(stopa); }));
        }
    }));
}

void Nahravac::uklidZdroju(Stopa stopa) {
    if (stopa == Stopa::mic) {
        NahravacMikrofon& m = *mikrofon_;
        if (!m.stopaMic) {
            return;
        }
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
        for (auto it = m.micZdroje.rbegin(); it != m.micZdroje.rend(); ++it) {
            const NahravacMicZdroj& z = **it;
            if (m.stopaMic->stav(z.id) != NahravacStavZdroje::aktivni) {
                continue;
            }
            if (!z.presEngine) {
                m.ioProcDodal = true;
            }
            m.selhaniIOProc.aktivni(z.id, !z.presEngine);
            const std::lock_guard zamek(zamek_);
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
        if (const auto bezi = s.systemBezici()) {
            if (const auto nazev = NahravacCA::nazev(*zvuk_, bezi->vystup)) {
                const std::lock_guard zamek(zamek_);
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
        n.videnyVstup_ = NahravacCA::vychoziVstup(*n.zvuk_);
        n.videnyVystup_ = NahravacCA::vychoziVystup(*n.zvuk_);
    }));
    const auto z = zivot_;
    SeriovaFronta* posluchac = posluchac_.get();
    odber_ = zvuk_->sleduj([z, posluchac](const ZmenaZvuku& zmena) {
        if (zmena.druh != ZmenaZvuku::Druh::vychozi) {
            return;
        }
        posluchac->async([z] {
            zive(z, [](Nahravac& n) {
                const auto vstup = NahravacCA::vychoziVstup(*n.zvuk_);
                const auto vystup = NahravacCA::vychoziVystup(*n.zvuk_);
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
    if (!odber_) {
        log(QStringLiteral("Nahrávač: posluchač změna výchozího vstupu nejde přidat (-1)"));
        log(QStringLiteral("Nahrávač: posluchač změna výchozího výstupu nejde přidat (-1)"));
    }
}

void Nahravac::zmenaVychozihoZarizeni(Stopa stopa, const QString& duvod) {
    bool mrtvy;
    if (stopa == Stopa::mic) {
        NahravacMikrofon& m = *mikrofon_;
        m.vestavenyMic = false;
        m.mrtvyMic.poSobe = 0;
        mrtvy = !m.stopaMic || m.stopaMic->aktivniMlci(mrtvyMicPo);
    } else {
        const auto bezi = system_->systemBezici();
        mrtvy = !bezi || !NahravacCA::zije(*zvuk_, bezi->vystup);
    }
    if (cekaCerstvyZdroj(stopa)) {
        naplanujRestart(stopa, duvod, odkladZmeny, true);
    } else {
        const bool mic = stopa == Stopa::mic;
        naplanujRestart(stopa, duvod,
                        NahravacRestart::odklad(odkladZmeny, !mic && mrtvy, mic && mrtvy), false);
    }
}

bool Nahravac::cekaCerstvyZdroj(Stopa stopa) {
    const double ted = nahravacUptime();
    if (stopa == Stopa::mic) {
        NahravacMikrofon& m = *mikrofon_;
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
        return vystup && *vystup == z.vystup && !systemNesedi(z) && ted - z.spusten < cerstvy;
    }
    return false;
}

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
        system_->ukonciNeplatneSystemu();
        uklidZdroju(Stopa::system);
        system_->spustSystem();
    }
}

void Nahravac::naplanujRestart(Stopa stopa, const QString& duvod, double za, bool jenKdyzTreba) {
    NahravacRizeni& r = rizeni(stopa);
    if (!r.aktivni) {
        return;
    }
    if (!jenKdyzTreba) {
        r.povinnyRestart = true;
    }
    if (r.naplanovano) {
        if (!NahravacRestart::odlozit(r.urgentni, za <= 0)) {
            return;
        }
        r.zrus(*r.naplanovano);
    }
    r.urgentni = za <= 0;
    r.naplanovano =
        r.po(za, slabe([stopa, duvod](Nahravac& n) { n.naplanovanyRestart(stopa, duvod); }));
}

void Nahravac::naplanovanyRestart(Stopa stopa, const QString& duvod) {
    NahravacRizeni& r = rizeni(stopa);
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
                    const auto prevod =
                        f ? NahravacMicBuffer::vytvor(f->frekvence, f->kanaly) : std::nullopt;
                    if (!prevod || !NahravacZapis::kompatibilni(z.format, prevod->format())) {
                        nalez = QStringLiteral("formát vstupu se změnil");
                    }
                }
            } else if (const auto n = micNesedi(z)) {
                nalez = n->duvod;
            } else if (const auto cil = m.cilovyVstup(); cil && *cil != z.zarizeni) {
                nalez = QStringLiteral("nahrává se z jiného zařízení, než má");
            }
        }
    }
    if (NahravacRestart::vynechat(povinny, bezi, nalez.has_value())) {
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
        return Nesedi{
            QStringLiteral("formát tapu ") + cele(zdroj.frekvence) + QStringLiteral(" Hz/") +
                QString::number(zdroj.kanalu) + QStringLiteral(" k → ") + cele(vystup->frekvence) +
                QStringLiteral(" Hz/") + QString::number(vystup->kanaly) + QStringLiteral(" k"),
            true};
    }
    if (zdroj.frekvenceVystupu && vystup->frekvence > 0 &&
        vystup->frekvence != *zdroj.frekvenceVystupu) {
        return Nesedi{QStringLiteral("frekvence agregátu ") + cele(*zdroj.frekvenceVystupu) +
                          QStringLiteral(" → ") + cele(vystup->frekvence) + QStringLiteral(" Hz"),
                      true};
    }
    return std::nullopt;
}

void Nahravac::simulujZmenuZarizeni() {
    rizeniMic_->fronta().async(slabe([](Nahravac& n) {
        n.zmenaVychozihoZarizeni(Stopa::mic, QStringLiteral("změna výchozího vstupu (test)"));
    }));
    rizeniSystem_->fronta().async(slabe([](Nahravac& n) {
        n.zmenaVychozihoZarizeni(Stopa::system, QStringLiteral("změna výchozího výstupu (test)"));
    }));
}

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
    if (!micPredSpankem_) {
        micPredSpankem_.emplace(mikrofon_->micPresEngine, mikrofon_->selhaniIOProc);
    }
}

void Nahravac::uspaniSystem() {
    if (rizeniSystem_->aktivni) {
        spanekSystem_.uspano = true;
    }
}

void Nahravac::probuzeniMic() {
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
    if (NahravacCas::spalo(videnySpanekMic_)) {
        probuzeniMic();
        return;
    }
    if (rizeniMic_->naplanovano) {
        return;
    }
    uklidZdroju(Stopa::mic);
}

void Nahravac::tickSystem() {
    if (!rizeniSystem_->aktivni || !system_->stopaSystem) {
        return;
    }
    const double ted = nahravacUptime();
    posledniHlidaniSystemu_ = ted;
    if (NahravacCas::spalo(videnySpanekSystem_)) {
        probuzeniSystem();
        return;
    }
    if (rizeniSystem_->naplanovano) {
        return;
    }
    uklidZdroju(Stopa::system);
}

}  // namespace kvelo
