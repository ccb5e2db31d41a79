#include "ui/popover/LiUkazatele.h"

#include "app/ZverejnenyStav.h"
#include "core/Format.h"
#include "core/Hodiny.h"
#include "ui/popover/LiSloupce.h"
#include "ui/spolecne/LiText.h"
#include "ui/spolecne/ProstyText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace kvelo {

namespace {

// A sample comes every 0.1 s; the bars glide one slot in that time, a
// frame at each third of it.
constexpr double krokVzorku = 0.1;
constexpr double delkaSnimku = krokVzorku / LiMiry::snimkuKlouzani;

// A meter row as a screen reader sees it: one element, its name the
// track's and its value the level in per cent.
// Its tooltip names the device, asked for only when the tooltip shows: the
// device's name is a question to the sound server.
class RadekMeridla : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
    QString hodnota;
    std::function<QString()> napoveda;

protected:
    bool event(QEvent* udalost) override {
        if (udalost->type() == QEvent::ToolTip && napoveda) {
            // It names the sound server's devices, as their makers or owners
            // called them.
            setToolTip(napovedaTextu(napoveda()));
        }
        return QWidget::event(udalost);
    }
};

class PristupnyRadek : public QAccessibleWidget {
public:
    explicit PristupnyRadek(RadekMeridla* radek)
        : QAccessibleWidget(radek, QAccessible::Indicator) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return static_cast<RadekMeridla*>(widget())->hodnota;
        }
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return 0; }
};

QAccessibleInterface* tovarnaRadku(const QString&, QObject* objekt) {
    if (auto* r = qobject_cast<RadekMeridla*>(objekt)) {
        return new PristupnyRadek(r);
    }
    return nullptr;
}

}  // namespace

QString liProcentaUrovne(float uroven) {
    const float v = std::isfinite(uroven) ? std::clamp(uroven, 0.0f, 1.0f) : 0.0f;
    return Format::procenta(v);
}

LiUkazatele::LiUkazatele(const ZverejnenyStav& stav,
                         std::function<QString(bool vstup)> nazevZarizeni,
                         const LiHistorie& historie, QWidget* rodic)
    : QWidget(rodic),
      stav_(stav),
      nazevZarizeni_(std::move(nazevZarizeni)),
      historie_(historie),
      videnyVzorek_(historie.vzorku()) {
    static const bool tovarna = [] {
        QAccessible::installFactory(&tovarnaRadku);
        return true;
    }();
    (void)tovarna;
    auto* sloupec = new QVBoxLayout(this);
    sloupec->setContentsMargins(0, 0, 0, 0);
    sloupec->setSpacing(LiMiry::mezeraMeridel);
    radekJa_ = radek(QStringLiteral("Já"), LiBarvy::ja, historie_.mic(), LiBarvy::ja,
                     QStringLiteral("Úroveň mikrofonu"), mic_);
    radekOstatni_ = radek(QStringLiteral("Ostatní"), LiBarvy::ostatniText, historie_.system(),
                          LiBarvy::ostatni, QStringLiteral("Úroveň zvuku počítače"), system_);
    sloupec->addWidget(radekJa_);
    sloupec->addWidget(radekOstatni_);

    snimky_.setSingleShot(true);
    snimky_.setTimerType(Qt::PreciseTimer);
    connect(&snimky_, &QTimer::timeout, this, &LiUkazatele::snimek);
    // A recording's end stops a glide where it stands.
    connect(&stav_, &ZverejnenyStav::nahravaChanged, this, [this](bool nahrava) {
        if (!nahrava) {
            snimky_.stop();
        }
    });
    // Levels change every tick: the accessible values follow them, and the
    // bars take the tick's sample.
    connect(&stav_, &ZverejnenyStav::tedChanged, this, [this] {
        obnovPopisy();
        vzorek();
    });
    obnovPopisy();
}

void LiUkazatele::vzorek() {
    if (historie_.vzorku() == videnyVzorek_) {
        return;
    }
    videnyVzorek_ = historie_.vzorku();
    const bool klouzat = animuje();
    // A row still gliding comes to rest here, with the sample: the rest of
    // the glide before it is the picture the new one starts from.
    mic_->novyVzorek(klouzat);
    system_->novyVzorek(klouzat);
    naplanujSnimek();
    emit snimkovano();
}

double LiUkazatele::doDalsihoSnimku(double uplynulo) {
    const double dalsi = std::max(1.0, std::floor(uplynulo / delkaSnimku) + 1);
    if (dalsi < LiMiry::snimkuKlouzani) {
        return dalsi * delkaSnimku - uplynulo;
    }
    return std::max(0.0, krokVzorku + delkaSnimku / 2 - uplynulo);
}

void LiUkazatele::naplanujSnimek() {
    // Frames come while a row glides and stop once both rest.
    if (!animuje() || !(mic_->klouze() || system_->klouze())) {
        snimky_.stop();
        return;
    }
    const double za = doDalsihoSnimku(Hodiny::monotonni() - historie_.posledni());
    snimky_.start(static_cast<int>(std::ceil(za * 1000)));
}

QWidget* LiUkazatele::radek(const QString& stitek, LiBarva barvaStitku,
                            const LiHistorie::Urovne& hodnoty, LiBarva barva, const QString& popis,
                            LiSloupce*& sloupce) {
    auto* r = new RadekMeridla(this);
    r->setAccessibleName(popis);
    r->setToolTip(stitek);
    const bool ja = &hodnoty == &historie_.mic();
    r->napoveda = [this, ja] { return napoveda(ja); };
    auto* vodorovne = new QHBoxLayout(r);
    vodorovne->setContentsMargins(0, 0, 0, 0);
    vodorovne->setSpacing(LiMiry::mezeraMeridla);
    auto* text = new LiText(stitek, LiPismo::pismo(LiPismo::Popover::nadpis), barvaStitku, r);
    text->setFixedWidth(LiMiry::stitekMeridla);
    vodorovne->addWidget(text);
    sloupce = new LiSloupce(hodnoty, barva, r);
    vodorovne->addWidget(sloupce, 1);
    return r;
}

QString LiUkazatele::napoveda(bool ja) const {
    const QString stitek = ja ? QStringLiteral("Já") : QStringLiteral("Ostatní");
    if (!stav_.nahrava()) {
        return stitek;
    }
    const QString zarizeni = nazevZarizeni_ ? nazevZarizeni_(ja) : QString();
    return zarizeni.isEmpty() ? stitek : stitek + QStringLiteral(": ") + zarizeni;
}

void LiUkazatele::obnovPopisy() {
    const struct {
        QWidget* radek;
        float uroven;
    } radky[] = {
        {radekJa_, stav_.urovenMic()},
        {radekOstatni_, stav_.urovenSystem()},
    };
    for (const auto& r : radky) {
        auto* radek = static_cast<RadekMeridla*>(r.radek);
        const QString hodnota = liProcentaUrovne(r.uroven);
        if (radek->hodnota != hodnota) {
            radek->hodnota = hodnota;
            // Ten times a second: told only to an assistive technology
            // that listens, which otherwise reads the value when it asks.
            if (QAccessible::isActive()) {
                QAccessibleValueChangeEvent udalost(radek, hodnota);
                QAccessible::updateAccessibility(&udalost);
            }
        }
    }
}

void LiUkazatele::nastavOmezitPohyb(bool omezit) {
    omezitPohyb_ = omezit;
    snimek();
}

bool LiUkazatele::animuje() const {
    return isVisible() && stav_.nahrava() && !omezitPohyb_;
}

void LiUkazatele::snimek() {
    double posun = 1;
    if (!omezitPohyb_) {
        // The last frame of a glide, less than half a frame before its end,
        // brings the bars to rest.
        const double uplynulo = Hodiny::monotonni() - historie_.posledni();
        if (uplynulo + delkaSnimku / 2 < krokVzorku) {
            posun = std::clamp(uplynulo / krokVzorku, 0.0, 1.0);
        }
    }
    // Only a gliding row moves; one at rest paints nothing.
    for (LiSloupce* r : {mic_, system_}) {
        if (r->klouze()) {
            r->nastavPosun(posun);
        }
    }
    naplanujSnimek();
    emit snimkovano();
}

void LiUkazatele::showEvent(QShowEvent* udalost) {
    QWidget::showEvent(udalost);
    obnovPopisy();
    snimek();
}

void LiUkazatele::hideEvent(QHideEvent* udalost) {
    QWidget::hideEvent(udalost);
    snimky_.stop();
}

}  // namespace kvelo

#include "LiUkazatele.moc"
