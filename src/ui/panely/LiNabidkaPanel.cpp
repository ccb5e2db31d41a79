#include "ui/panely/LiNabidkaPanel.h"

#include "app/ZverejnenyStav.h"
#include "app/panely/NabidkaModel.h"
#include "core/PravidlaVlaken.h"
#include "platform/plocha/CteckaObrazovky.h"
#include "ui/LiTexty.h"
#include "ui/Ohlas.h"
#include "ui/panely/LiNabidkaObsah.h"
#include "ui/panely/LiPanel.h"
#include "ui/panely/UmisteniPanelu.h"
#include "ui/panely/VzhledPanelu.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kvelo::LiNabidkaRizeni {

namespace {

namespace V = VzhledPanelu;

constexpr int prolnutiMs = 300;
constexpr int prolnutiOmezeneMs = 150;
constexpr int zmizeniMs = 180;
constexpr int sjezd = 10;

struct Rizeni {
    NabidkaModel* model = nullptr;
    QPointer<LiPanel> panel;
    LiNabidkaObsah* obsah = nullptr;
    bool viditelny = false;
    bool omezitPohyb = false;
    RamecekIkony ramecek;
};

Rizeni& r() {
    static Rizeni rizeni;
    return rizeni;
}

const ZverejnenyStav& stav() {
    return r().model->stav();
}

void prizpusobVysku();

LiPanel& vytvor() {
    auto* obsah = new LiNabidkaObsah(*r().model);
    obsah->nastavOmezitPohyb(r().omezitPohyb);
    auto* panel = new LiPanel(obsah, QStringLiteral("Nabídka nahrávání"), V::polomerNabidky);
    panel->nastavKlavesy([] { r().model->odmitnout(); }, [] { r().model->prijmout(); });
    r().panel = panel;
    r().obsah = obsah;
    panel->nastavKartu(QRect(0, 0, V::sirkaNabidky, V::vyskaNabidky));
    // Only the countdown's coming and going changes the height, not each
    // of its ticks.
    QObject::connect(
        &stav(), &ZverejnenyStav::zbyvaOdpocetChanged, panel,
        [bezOdpoctu = std::make_shared<bool>(!stav().zbyvaOdpocet())](std::optional<int> zbyva) {
            if (*bezOdpoctu != !zbyva) {
                *bezOdpoctu = !zbyva;
                QTimer::singleShot(0, r().panel, [] { prizpusobVysku(); });
            }
        });
    return *panel;
}

int vyskaObsahu() {
    if (!r().obsah) {
        return V::vyskaNabidky;
    }
    r().obsah->adjustSize();
    return std::max(r().obsah->sizeHint().height(), V::nejnizsiNabidka);
}

void prizpusobVysku() {
    LiPanel* panel = r().panel;
    if (!r().viditelny || !panel) {
        return;
    }
    const int h = vyskaObsahu();
    const QRect karta = panel->karta();
    if (std::abs(karta.height() - h) > 0) {
        panel->nastavKartu(QRect(karta.topLeft(), QSize(karta.width(), h)));
    }
}

void ohlas(LiPanel& panel) {
    const bool ctecka = CteckaObrazovky::bezi();
    panel.nastavKlavesnici(ctecka);
    Ohlas::ohlas(textOhlasu(ctecka));
}

}  // namespace

void zapoj(NabidkaModel& model, RamecekIkony ramecekIkony) {
    // The panel, once made, answers the model it was made with.
    if (r().model != &model) {
        delete r().panel.data();
        r().obsah = nullptr;
        r().viditelny = false;
        r().model = &model;
    }
    r().ramecek = std::move(ramecekIkony);
}

void ukaz() {
    KVELO_JEN_HLAVNI_VLAKNO();
    QTimer::singleShot(0, QCoreApplication::instance(), [] { ukazHned(); });
}

void ukazHned() {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (!stav().nabidka()) {
        return;
    }
    LiPanel& panel = r().panel ? *r().panel : vytvor();
    const int h = vyskaObsahu();
    const QPoint misto =
        UmisteniPanelu::naObrazovkach(r().ramecek ? r().ramecek() : std::nullopt,
                                      {V::sirkaNabidky, h}, UmisteniPanelu::rohNabidky);
    const QRect cil(misto, QSize(V::sirkaNabidky, h));
    if (r().viditelny) {
        panel.prolni(1, 0);
        panel.nastavKartu(cil);
        ohlas(panel);
        return;
    }
    r().viditelny = true;
    panel.setWindowOpacity(0);
    panel.nastavKartu(r().omezitPohyb ? cil : cil.translated(0, -sjezd));
    panel.ukazBezAktivace();
    ohlas(panel);
    if (r().omezitPohyb) {
        panel.prolni(1, prolnutiOmezeneMs);
    } else {
        panel.prolni(1, prolnutiMs, cil);
    }
    // Content that settles after the first measurement.
    QTimer::singleShot(0, &panel, [] { prizpusobVysku(); });
}

void skryj() {
    KVELO_JEN_HLAVNI_VLAKNO();
    LiPanel* panel = r().panel;
    if (!r().viditelny || !panel) {
        return;
    }
    r().viditelny = false;
    panel->prolni(0, zmizeniMs, std::nullopt, [] {
        if (!r().viditelny && r().panel) {
            r().panel->hide();
        }
    });
}

void nastavOmezitPohyb(bool omezit) {
    r().omezitPohyb = omezit;
    if (r().obsah) {
        r().obsah->nastavOmezitPohyb(omezit);
    }
}

LiPanel* panel() {
    return r().panel;
}

LiNabidkaObsah* obsah() {
    return r().obsah;
}

bool viditelny() {
    return r().viditelny;
}

QString textOhlasu(bool ctecka) {
    const auto nabidka = stav().nabidka();
    QString text = (nabidka ? nabidka->popis : QStringLiteral("Začal hovor")) +
                   QStringLiteral(". Nahrát a\u00A0přepsat?");
    if (const auto n = stav().zbyvaOdpocet()) {
        text += QStringLiteral(" Nahrávání začne za ") + liSekundy(*n) + QLatin1Char('.');
    }
    if (ctecka) {
        text += QStringLiteral(" Enter nahraje, Escape nabídku odmítne.");
    }
    return text;
}

}  // namespace kvelo::LiNabidkaRizeni
