#include "ui/panely/LiDotazPanel.h"

#include "app/ZverejnenyStav.h"
#include "app/panely/DotazModel.h"
#include "core/PravidlaVlaken.h"
#include "ui/Ohlas.h"
#include "ui/panely/LiDotazObsah.h"
#include "ui/panely/LiPanel.h"
#include "ui/panely/UmisteniPanelu.h"
#include "ui/panely/VzhledPanelu.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace kvelo::LiDotazRizeni {

namespace {

namespace V = VzhledPanelu;

struct Rizeni {
    DotazModel* model = nullptr;
    QPointer<LiPanel> panel;
    LiNabidkaRizeni::RamecekIkony ramecek;
};

Rizeni& r() {
    static Rizeni rizeni;
    return rizeni;
}

}  // namespace

void zapoj(DotazModel& model, LiNabidkaRizeni::RamecekIkony ramecekIkony) {
    r().model = &model;
    r().ramecek = std::move(ramecekIkony);
}

void ukaz() {
    KVELO_JEN_HLAVNI_VLAKNO();
    QTimer::singleShot(0, QCoreApplication::instance(), [] { ukazHned(); });
}

void ukazHned() {
    KVELO_JEN_HLAVNI_VLAKNO();
    DotazModel& model = *r().model;
    const auto dotaz = model.stav().dotaz();
    if (!dotaz) {
        return;
    }
    skryj();
    auto* obsah = new LiDotazObsah(model, V::sirkaDotazu);
    auto* panel = new LiPanel(obsah, QStringLiteral("Kvelo: ") + dotaz->titulek, V::polomer);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    r().panel = panel;
    obsah->adjustSize();
    const QSize velikost(V::sirkaDotazu, obsah->sizeHint().height());
    const QPoint misto = UmisteniPanelu::naObrazovkach(r().ramecek ? r().ramecek() : std::nullopt,
                                                       velikost, UmisteniPanelu::rohDotazu);
    panel->nastavKartu(QRect(misto, velikost));
    panel->ukazBezAktivace();
    Ohlas::ohlas(dotaz->titulek + QStringLiteral(". ") + dotaz->text);
}

void skryj() {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (LiPanel* panel = r().panel) {
        r().panel = nullptr;
        panel->close();
    }
}

LiPanel* panel() {
    return r().panel;
}

LiDotazObsah* obsah() {
    return r().panel ? static_cast<LiDotazObsah*>(&r().panel->obsah()) : nullptr;
}

}  // namespace kvelo::LiDotazRizeni
