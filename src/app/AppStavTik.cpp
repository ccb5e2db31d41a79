// The recording tick: the clock and levels the popover shows, the warning
// about silent computer sound, and the safeguards of a running recording
// (the test recording's cap, the disk watch, the meeting's afterrun and the
// forgotten-recording guard).
#include "app/AppStav.h"

#include "brand/Znacka.h"
#include "core/Cesty.h"
#include "core/Format.h"
#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/PravidlaVlaken.h"
#include "core/SeriovaFronta.h"
#include "core/Zkratky.h"
#include "platform/oznameni/Oznameni.h"

#include <QPointer>
#include <QThreadPool>

namespace kvelo {

namespace {

constexpr float prahTichaSystemu = 0.002F;
constexpr double tichoPredVarovanim = 45;

// Posted straight to the desktop, not through oznam(): these are the
// safeguards' own messages, never shown in the notice panel.
void upozorni(const QString& titulek, const QString& text) {
    Oznameni::zverejni(Znacka::nazev(), titulek, text, std::nullopt);
}

}  // namespace

double AppStav::casNahravky() const {
    return seance_ ? double(ted_.toMSecsSinceEpoch() - zacatekMs_) / 1000.0 : 0.0;
}

void AppStav::tik() {
    KVELO_JEN_HLAVNI_VLAKNO();
    // In UTC: ten times a second, a local time would be converted through the
    // time-zone rules at every comparison.
    setTed(Hodiny::tedUtc());
    setUrovenMic(nahravac_->urovenMic());
    setUrovenSystem(nahravac_->urovenSystem());
    hlidejSpolehlivost();
    // The silence warning is about the other side of a call: a recording by
    // hand that no call has joined has none.
    if (!seance_ || !seance_->bundleID) {
        return;
    }
    // Once the call application has let go of the microphone the call is
    // over: the afterrun's silence is expected, not a fault.
    if (doznivani_.bezi()) {
        tichoSystemuOd_.reset();
        if (upozorneni_ == zpravaTicho) {
            setUpozorneni(std::nullopt);
        }
        return;
    }
    if (urovenSystem_ >= prahTichaSystemu) {
        tichoSystemuOd_.reset();
        tichoZobrazeno_ = false;
        if (upozorneni_ == zpravaTicho) {
            setUpozorneni(std::nullopt);
        }
        return;
    }
    if (!tichoSystemuOd_) {
        tichoSystemuOd_ = ted_;
    }
    if (double(ted_.toMSecsSinceEpoch() - tichoSystemuOd_->toMSecsSinceEpoch()) / 1000.0 <=
            tichoPredVarovanim ||
        tichoSkryto_) {
        return;
    }
    if (upozorneni_) {
        return;
    }
    if (tichoZobrazeno_) {
        // Shown, and the user cleared it: not again in this recording.
        tichoSkryto_ = true;
        return;
    }
    setUpozorneni(zpravaTicho);
    tichoZobrazeno_ = true;
    if (!ohlaseneProblemy_.contains(zpravaTicho)) {
        ohlaseneProblemy_.insert(zpravaTicho);
        oznam(QStringLiteral("Nahrávání má problém"), zpravaTicho, std::nullopt, true);
    }
}

void AppStav::hlidejSpolehlivost() {
    if (!seance_) {
        return;
    }
    const QString id = seance_->id;
    const double cas = casNahravky();
    if (zkusebniSeance_ == id && ZkusebniPokus::prekrocenStrop(cas)) {
        log(QStringLiteral("Zkušební nahrávka ") + id + QStringLiteral(" běží přes ") +
            QString::number(static_cast<int>(ZkusebniPokus::stropSeance)) +
            QStringLiteral(" s, zastavuji ji"));
        zastavit();
        return;
    }

    if (hlidacMista_.maMerit(Hodiny::monotonni())) {
        // The file system may take its time; the answer comes back to the
        // main thread and is dropped when another recording runs by then.
        QThreadPool::globalInstance()->start([ja = QPointer(this), id] {
            const auto volno =
                MistoNaDisku::volno(Cesty::nahravky(), QProcessEnvironment::systemEnvironment());
            SeriovaFronta::naHlavnimVlakne([ja, volno, id] {
                if (ja) {
                    ja->vyhodnotMisto(volno, id);
                }
            });
        });
    }

    oknoOstatni_.pridej(cas, urovenSystem_ >= PojistkaZapomenute::prahSystem);

    if (doznivani_.bezi()) {
        krokDoznivani(cas);
    }
    if (const auto konec = doznivani_.vyprselo(cas)) {
        log(QStringLiteral("Schůzka do 5 min nepokračovala, zastavuji nahrávku ") + id +
            QStringLiteral(" (přepíše se do ") + Format::casovaZnacka(*konec) + QLatin1Char(')'));
        zastavit(*konec);
        return;
    }
    if (zkusebniSeance_ != id && !doznivani_.bezi()) {
        krokPojistky(cas);
    }
}

void AppStav::krokPojistky(double cas) {
    const QString id = seance_->id;
    bool jenPrehravani = false;
    if (seanceZDetekce_ == id) {
        if (!seance_->bundleID || !detektor_->drziJenPrehravani(*seance_->bundleID)) {
            if (pojistka_.zije(cas)) {
                zavriDotaz();
            }
            return;
        }
        jenPrehravani = true;
    }
    const PojistkaZapomenute::Akce akce =
        pojistka_.krok(cas, urovenMic_, urovenSystem_, !jenPrehravani);
    if (const auto* zeptat = std::get_if<PojistkaZapomenute::Zeptat>(&akce)) {
        log(QStringLiteral("Nahrávka ") + id + QStringLiteral(": ") +
            (zeptat->duvod == PojistkaZapomenute::Duvod::ticho
                 ? QStringLiteral("10 min ticha na obou stopách")
                 : QStringLiteral("běží 3 h")) +
            QStringLiteral(", ptám se „Pořád nahráváš?“"));
        ukazDotaz(DotazNahravani::poradNahravas(zeptat->duvod, ted_));
    } else if (const auto* zastav = std::get_if<PojistkaZapomenute::Zastavit>(&akce)) {
        QString radek =
            QStringLiteral("Nahrávka ") + id + QStringLiteral(": 5 min bez odpovědi, zastavuji");
        if (zastav->zpracovatDo) {
            radek += QStringLiteral(" (ticho od ") + Format::casovaZnacka(*zastav->zpracovatDo) +
                     QStringLiteral(" se nepřepisuje, zvuk zůstává)");
        }
        log(radek);
        const std::optional<QString> bundleID = seance_->bundleID;
        zastavit(zastav->zpracovatDo);
        if (jenPrehravani && bundleID) {
            detektor_->zapomen(*bundleID);
        }
        upozorni(QStringLiteral("Nahrávání se zastavilo"),
                 QStringLiteral("Na otázku „Pořád nahráváš?“ nikdo 5 minut neodpověděl. Nahrávka "
                                "je uložená a přepíše se."));
    } else if (std::holds_alternative<PojistkaZapomenute::ZrusitDotaz>(akce)) {
        log(QStringLiteral("Nahrávka ") + id + QStringLiteral(": zvuk se vrátil, dotaz ruším"));
        zavriDotaz();
    } else if (std::holds_alternative<PojistkaZapomenute::Pripomenout>(akce)) {
        log(QStringLiteral("Nahrávka ") + id +
            QStringLiteral(": na dotaz po 3 h nikdo neodpověděl, ale v nahrávce se pořád něco "
                           "děje, nahrávám dál"));
        zavriDotaz();
        upozorni(QStringLiteral("Nahrávání běží dál"),
                 QStringLiteral("Nahrávka má už ") + Format::delka(cas) +
                     QStringLiteral(" a pořád v ní něco zní, proto pokračuje. Zastavíš ji v liště "
                                    "nebo zkratkou ") +
                     Zkratky::text(Zkratky::nahravani) + QLatin1Char('.'));
    }
}

void AppStav::vyhodnotMisto(std::optional<std::int64_t> volno, const QString& id) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (!seance_ || seance_->id != id) {
        return;
    }
    const HlidacMista::Akce akce = hlidacMista_.vyhodnot(volno);
    if (const auto* varovat = std::get_if<HlidacMista::Varovat>(&akce)) {
        const QString veta = MistoNaDisku::vetaVarovani(varovat->volno);
        log(QStringLiteral("Nahrávání ") + id + QStringLiteral(": ") + veta);
        setUpozorneni(veta);
        oznam(QStringLiteral("Dochází místo na disku"), veta, std::nullopt, true);
    } else if (const auto* zastav = std::get_if<HlidacMista::Zastavit>(&akce)) {
        const QString veta = MistoNaDisku::vetaZastaveni(zastav->volno);
        log(QStringLiteral("Nahrávání ") + id + QStringLiteral(": ") + veta);
        zastavit();
        setUpozorneni(veta);
        Pripravenost::uzOznameno(QStringLiteral("misto-kriticke"), Hodiny::ted());
        oznam(QStringLiteral("Nahrávání se zastavilo, disk je skoro plný"), veta, std::nullopt,
              true);
    }
}

void AppStav::skrytUpozorneni() {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (upozorneni_ == zpravaTicho) {
        tichoSkryto_ = true;
    }
    setUpozorneni(std::nullopt);
}

}  // namespace kvelo
