#include "app/pruvodce/OpravneniKvelo.h"

#include "app/KontrolaPovoleniBeh.h"
#include "app/OvladacNahravani.h"
#include "app/OvladacUpozorneni.h"
#include "app/ZverejnenyStav.h"
#include "core/Log.h"
#include "core/NastaveniSystemu.h"
#include "permissions/KontrolaPovoleni.h"
#include "recorder/Nahravac.h"
#include "recorder/NahravacCA.h"
#include "recorder/NahravacUroven.h"
#include "wizard/PruvodceUrovne.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace kvelo {

namespace {

constexpr int tikMereniMs = 50;
constexpr std::int64_t snimkuMereni = 2048;

float rms(const DataZaznamu& d) {
    const std::int64_t pocet = d.snimku * d.kanaly;
    if (pocet <= 0 || !d.vzorky) {
        return 0;
    }
    double soucet = 0;
    for (std::int64_t i = 0; i < pocet; ++i) {
        soucet += static_cast<double>(d.vzorky[i]) * d.vzorky[i];
    }
    const double r = std::sqrt(soucet / static_cast<double>(pocet));
    return std::isfinite(r) ? static_cast<float>(r) : 0.0F;
}

}  // namespace

SluzbaOpravneniKvelo::SluzbaOpravneniKvelo(ZverejnenyStav& stav, OvladacNahravani& nahravani,
                                           std::shared_ptr<ZvukovySystem> zvuk,
                                           KontrolaTicha::PrehravacTonu ton)
    : stav_(stav), nahravani_(nahravani), zvuk_(std::move(zvuk)), ton_(std::move(ton)) {
    connect(&stav_, &ZverejnenyStav::nahravaChanged, this, &SluzbaOpravneniKvelo::priNahravani);
}

SluzbaOpravneniKvelo::~SluzbaOpravneniKvelo() {
    zastavMereniMikrofonu();
    zrusKontrolu();
}

PruvodcePovoleni SluzbaOpravneniKvelo::stav(PruvodceOpravneni opravneni) {
    const KontrolaPovoleni::Stav s = KontrolaPovoleni::aktualni(*zvuk_);
    if (opravneni == PruvodceOpravneni::mikrofon) {
        return s.mikrofon;
    }
    // Where the desktop cannot tell, the answer to our own request stands,
    // as a system that asks remembers it; otherwise every later look (the
    // window becoming active again) would undo the grant. Where nobody was
    // asked nothing was granted: only the check tells.
    return s.zvuk.value_or(odpovedZvuku_.value_or(PruvodcePovoleni::nezjisteno));
}

PruvodceServerZvuku SluzbaOpravneniKvelo::serverZvuku() {
    const SpojeniZvuku spojeni = zvuk_->spojeni();
    if ((spojeni == SpojeniZvuku::nikdo) != stav_.serverZvukuNebezi()) {
        KontrolaPovoleni::zkontrolujZnovu();
    }
    switch (spojeni) {
        case SpojeniZvuku::nikdo:
            return PruvodceServerZvuku::nebezi;
        case SpojeniZvuku::odpovida:
            return NahravacCA::maSkutecnyVstup(*zvuk_) ? PruvodceServerZvuku::pripraven
                                                       : PruvodceServerZvuku::bezMikrofonu;
        case SpojeniZvuku::odmitnuto:
            break;
    }
    // A server that refuses this program answers: the microphone step says
    // it is not allowed.
    return PruvodceServerZvuku::pripraven;
}

std::unique_ptr<OdberPruvodce> SluzbaOpravneniKvelo::sledujServer(std::function<void()> zmena) {
    const QMetaObject::Connection spojeni =
        connect(&stav_, &ZverejnenyStav::serverZvukuNebeziChanged, this,
                [zmena = std::move(zmena)] { zmena(); });
    return std::make_unique<OdberPruvodce>([spojeni] { QObject::disconnect(spojeni); });
}

bool SluzbaOpravneniKvelo::zvukSePovoluje() {
    return KontrolaPovoleni::aktualni(*zvuk_).zvuk.has_value();
}

void SluzbaOpravneniKvelo::pozadej(PruvodceOpravneni opravneni,
                                   std::function<void(PruvodcePovoleni)> hotovo) {
    if (opravneni == PruvodceOpravneni::zvukSystemu &&
        stav(PruvodceOpravneni::zvukSystemu) == PruvodcePovoleni::zamitnuto) {
        hotovo(PruvodcePovoleni::zamitnuto);
        return;
    }
    // The answer comes later, on the main thread, also where nobody needed
    // asking.
    const QPointer<SluzbaOpravneniKvelo> zivy(this);
    const auto odpovez = [zivy, opravneni, hotovo = std::move(hotovo)](PruvodcePovoleni p) {
        if (!zivy) {
            return;
        }
        if (opravneni == PruvodceOpravneni::zvukSystemu) {
            zivy->odpovedZvuku_ = p;
        }
        hotovo(p);
    };
    const auto naHlavnim = [odpovez](std::function<PruvodcePovoleni()> odpoved) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [odpovez, odpoved] { odpovez(odpoved()); },
            Qt::QueuedConnection);
    };
    if (opravneni == PruvodceOpravneni::mikrofon) {
        // Granted only as the sound server tells it: a server that is not
        // there, or has no microphone, grants nothing.
        Nahravac::pozadejOPovoleni(zvuk_, [this, zivy, naHlavnim](bool povoleno) {
            naHlavnim([this, zivy, povoleno] {
                if (!zivy) {
                    return PruvodcePovoleni::nezjisteno;
                }
                const PruvodcePovoleni stavNyni = stav(PruvodceOpravneni::mikrofon);
                return povoleno || serverZvuku() != PruvodceServerZvuku::pripraven
                           ? stavNyni
                           : PruvodcePovoleni::zamitnuto;
            });
        });
        return;
    }
    const bool zeptano = zvuk_->pozadejOPovoleni([naHlavnim](bool povoleno) {
        naHlavnim([povoleno] {
            return povoleno ? PruvodcePovoleni::povoleno : PruvodcePovoleni::zamitnuto;
        });
    });
    if (!zeptano) {
        // Nobody to ask: nothing is granted, and the check tells the rest.
        naHlavnim([this, zivy] {
            return zivy ? stav(PruvodceOpravneni::zvukSystemu) : PruvodcePovoleni::nezjisteno;
        });
    }
}

bool SluzbaOpravneniKvelo::otevriNastaveni(PruvodceOpravneni opravneni) {
    return OvladacUpozorneni::otevriNastaveni(opravneni == PruvodceOpravneni::mikrofon
                                                  ? NastaveniSystemu::mikrofon
                                                  : NastaveniSystemu::zvukPocitace);
}

QString SluzbaOpravneniKvelo::nazevMikrofonu() {
    const std::optional<quint32> vstup = NahravacCA::vychoziVstup(*zvuk_);
    return vstup ? NahravacCA::nazev(*zvuk_, *vstup).value_or(QString()) : QString();
}

void SluzbaOpravneniKvelo::spustMereniMikrofonu(std::function<void(double)> uroven) {
    zastavMereniMikrofonu();
    if (stav(PruvodceOpravneni::mikrofon) != PruvodcePovoleni::povoleno) {
        return;
    }
    urovenMikrofonu_ = std::move(uroven);
    if (stav_.nahrava()) {
        // The recorder holds the microphone: its level serves.
        mereniCasovac_ = new QTimer(this);
        mereniCasovac_->setInterval(tikMereniMs);
        connect(mereniCasovac_, &QTimer::timeout, this,
                [this] { predejUroven(static_cast<double>(nahravani_.nahravac().urovenMic())); });
        mereniCasovac_->start();
        return;
    }
    if (!NahravacCA::vychoziVstup(*zvuk_)) {
        return;  // no microphone: the meter rests
    }
    prijemceUrovni_ = new QObject(this);
    const QPointer<QObject> prijemce(prijemceUrovni_);
    QObject* cil = prijemceUrovni_;
    PozadavekZaznamu pozadavek;
    pozadavek.snimkuNaDodavku = snimkuMereni;
    pozadavek.nazev = QStringLiteral("Kvelo – měření mikrofonu");
    StartZaznamu start = zvuk_->zaznamenej(pozadavek, [this, cil](const DataZaznamu& d) {
        const auto hodnota = static_cast<double>(NahravacUroven::ukazatel(rms(d)));
        QMetaObject::invokeMethod(
            cil, [this, hodnota] { predejUroven(hodnota); }, Qt::QueuedConnection);
    });
    // The sound server's record stream is both the tap and the engine: its
    // start is the one step that can fail, so one log line tells it.
    if (!start.zaznam) {
        log(QStringLiteral("Průvodce: měření mikrofonu se nespustilo: ") +
            QString::number(start.stav));
        delete std::exchange(prijemceUrovni_, nullptr);
        return;
    }
    mereni_ = std::move(start.zaznam);
}

void SluzbaOpravneniKvelo::predejUroven(double uroven) {
    if (!urovenMikrofonu_) {
        return;
    }
    if (uroven == posledniUroven_ && stejnychUrovni_ >= PruvodceUrovne::delkaHistorie) {
        return;
    }
    stejnychUrovni_ = uroven == posledniUroven_ ? stejnychUrovni_ + 1 : 1;
    posledniUroven_ = uroven;
    urovenMikrofonu_(uroven);
}

void SluzbaOpravneniKvelo::zastavMereniMikrofonu() {
    urovenMikrofonu_ = {};
    // A new caller's meter has its own history to fill.
    stejnychUrovni_ = 0;
    if (mereniCasovac_) {
        delete std::exchange(mereniCasovac_, nullptr);
    }
    // The stream first: once it is gone no level is posted to the receiver,
    // and the levels already posted go with the receiver.
    mereni_.reset();
    delete std::exchange(prijemceUrovni_, nullptr);
}

void SluzbaOpravneniKvelo::zkontrolujTicho(std::function<void(double)> uroven,
                                           std::function<void(std::optional<bool>)> hotovo) {
    zrusKontrolu();
    if (stav(PruvodceOpravneni::mikrofon) != PruvodcePovoleni::povoleno) {
        hotovo(std::nullopt);
        return;
    }
    kontrola_ = std::make_unique<KontrolaTicha>(
        KontrolaTicha::Zdroje{zvuk_,
                              [this]() -> std::optional<float> {
                                  if (!stav_.nahrava()) {
                                      return std::nullopt;
                                  }
                                  return nahravani_.nahravac().urovenSystem();
                              },
                              ton_, QDir::tempPath()});
    hotovoKontroly_ = std::move(hotovo);
    KontrolaTicha* kontrola = kontrola_.get();
    const QPointer<SluzbaOpravneniKvelo> zivy(this);
    kontrola->spust(std::move(uroven), [zivy, kontrola](bool slyseno) {
        std::function<void(std::optional<bool>)> h;
        if (zivy && zivy->kontrola_.get() == kontrola) {
            h = std::exchange(zivy->hotovoKontroly_, {});
            // Not destroyed from inside its own call: it goes once the event
            // loop comes back.
            zivy->kontrola_.release()->deleteLater();
        }
        if (h) {
            h(slyseno);
        }
    });
}

void SluzbaOpravneniKvelo::zrusKontrolu() {
    if (kontrola_) {
        kontrola_->zapomenVysledek();
        kontrola_->uklid();
        kontrola_.release()->deleteLater();
    }
    hotovoKontroly_ = {};
}

void SluzbaOpravneniKvelo::priNahravani(bool nahrava) {
    if (!nahrava) {
        // Timer metering reads the recorder's level, which falls to 0.
        return;
    }
    if (kontrola_) {
        log(QStringLiteral("Průvodce: začalo nahrávání, kontrola ticha přerušena"));
        const auto h = std::exchange(hotovoKontroly_, {});
        zrusKontrolu();
        if (h) {
            h(std::nullopt);
        }
    }
    if (mereni_ && urovenMikrofonu_) {
        auto uroven = urovenMikrofonu_;
        zastavMereniMikrofonu();
        QMetaObject::invokeMethod(
            this, [this, uroven] { spustMereniMikrofonu(uroven); }, Qt::QueuedConnection);
    }
}

}  // namespace kvelo
