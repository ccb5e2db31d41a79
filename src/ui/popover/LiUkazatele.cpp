#include "ui/popover/LiUkazatele.h"

#include "app/ZverejnenyStav.h"
#include "brand/Ikona.h"
#include "core/Format.h"
#include "core/Hodiny.h"
#include "ui/popover/LiSloupec.h"
#include "ui/spolecne/LiText.h"
#include "ui/spolecne/ProstyText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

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

LiSloupce::LiSloupce(const LiHistorie::Urovne& hodnoty, LiBarva barva, QWidget* rodic)
    : QWidget(rodic), hodnoty_(hodnoty), barva_(barva) {
    setFixedHeight(LiMiry::vyskaMeridla);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LiSloupce::nastavPosun(double posun) {
    if (posun == posun_) {
        return;
    }
    posun_ = posun;
    update();
}

namespace {

// The pitch, width and heights of the bars in a W × H row.
struct MiraSloupcu {
    double l, w, hmin, H;

    explicit MiraSloupcu(QSizeF velikost)
        : l(velikost.width() / 30),
          w(std::max(2.0, std::round(l * 0.56))),
          hmin(std::max(w, velikost.height() * 0.07)),
          H(velikost.height()) {}

    double vyska(float uroven) const {
        const double v = std::clamp(double(uroven), 0.0, 1.0);
        return v >= 0.07 ? std::max(w, H * v) : hmin;
    }
};

// The painting places a bar's edges to a 64th of a pixel.
constexpr double rozliseni = 64;

}  // namespace

std::vector<LiSloupce::Sloupec> LiSloupce::sloupce(const LiHistorie::Urovne& hodnoty,
                                                   QSizeF velikost, double posun) {
    const MiraSloupcu m(velikost);
    const double W = velikost.width();
    const double H = velikost.height();
    const double l = m.l;
    const double w = m.w;
    std::vector<Sloupec> vysledek;
    vysledek.reserve(hodnoty.size());
    for (size_t i = 0; i < hodnoty.size(); ++i) {
        const double x = l * (double(i) - posun);
        if (!(x > -l && x < W)) {
            continue;
        }
        const double h = m.vyska(hodnoty[i]);
        const double e = std::max(0.0, (x + l / 2) / W);
        const double pruhlednost = e < 1 ? 0.28 + 0.72 * e : 1.0;
        vysledek.push_back({QRectF(x + (l - w) / 2, (H - h) / 2, w, h), pruhlednost});
    }
    return vysledek;
}

void LiSloupce::novyVzorek(bool klouzat) {
    if (jednotvarne(hodnoty_, size())) {
        nastavPosun(1);
        return;
    }
    if (!klouzat) {
        posun_ = 1;
        update();
        return;
    }
    // At the glide's start the shifted values show what the row showed at
    // rest: a row at rest paints nothing until the first frame, one cut
    // short in mid-glide jumps back.
    if (posun_ < 1) {
        update();
    }
    posun_ = 0;
}

bool LiSloupce::jednotvarne(const LiHistorie::Urovne& hodnoty, QSizeF velikost) {
    const MiraSloupcu m(velikost);
    const auto mira = [&m](float uroven) { return std::lround(m.vyska(uroven) * rozliseni); };
    const long prvni = mira(hodnoty.front());
    return std::all_of(hodnoty.begin() + 1, hodnoty.end(),
                       [&](float uroven) { return mira(uroven) == prvni; });
}

void LiSloupce::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool tmavy = liTmavy(*this);
    // A glide's frames copy bars placed to an eighth of a pixel; the row
    // comes to rest drawn exactly.
    for (const Sloupec& s : sloupce(hodnoty_, size(), posun_)) {
        if (klouze()) {
            liNamalujKlouzajiciSloupec(p, s.obdelnik, barva_.pro(tmavy), s.pruhlednost);
        } else {
            liNamalujSloupec(p, s.obdelnik, barva_.pro(tmavy, s.pruhlednost));
        }
    }
}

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

namespace {

// The pulse's period, there and back, and its faintest opacity. Eased in
// and out of each end, the opacity follows a cosine.
constexpr double periodaPulzu = 1.8;
constexpr double nejslabsi = 0.45;

constexpr double kruh = 2 * std::numbers::pi;

double fazePulzu(double uplynulo) {
    return kruh * uplynulo / periodaPulzu;
}

}  // namespace

LiPulzujiciTecka::LiPulzujiciTecka(QWidget* rodic) : QWidget(rodic) {
    setFixedSize(LiMiry::tecka, LiMiry::tecka);
    // Decorative: the time beside it says that recording is on.
    setAccessibleName({});
    setAttribute(Qt::WA_TransparentForMouseEvents);
    dalsiStupen_.setSingleShot(true);
    // Not a moment early: a step painted before it is due would be the
    // step the dot already shows.
    dalsiStupen_.setTimerType(Qt::PreciseTimer);
    connect(&dalsiStupen_, &QTimer::timeout, this, &LiPulzujiciTecka::stupenNaRade);
}

int LiPulzujiciTecka::stupen(double uplynulo) {
    return static_cast<int>(std::lround(stupnu * (1 + std::cos(fazePulzu(uplynulo))) / 2));
}

qreal LiPulzujiciTecka::pruhlednostStupne(int stupen) {
    // Full opacity exactly 1: the dot of reduced motion.
    return 1 - (1 - nejslabsi) * (stupnu - stupen) / stupnu;
}

double LiPulzujiciTecka::doDalsihoStupne(double uplynulo) {
    // The step changes where the cosine crosses a half step: at the phase
    // acos(c) on the way down and 2π − acos(c) on the way up.
    const double faze = std::fmod(fazePulzu(std::max(0.0, uplynulo)), kruh);
    double nejblizsi = kruh;
    for (int k = 0; k < stupnu; ++k) {
        const double prechod = std::acos((2.0 * k + 1) / stupnu - 1);
        for (const double f : {prechod, kruh - prechod, prechod + kruh}) {
            if (f > faze) {
                nejblizsi = std::min(nejblizsi, f - faze);
            }
        }
    }
    return nejblizsi / kruh * periodaPulzu;
}

void LiPulzujiciTecka::nastavOmezitPohyb(bool omezit) {
    omezitPohyb_ = omezit;
    obnovPulz();
    snimek();
}

void LiPulzujiciTecka::obnovPulz() {
    const bool pulzovat = isVisible() && !omezitPohyb_;
    if (pulzovat && !pulzuje_) {
        zacatekPulzu_ = Hodiny::monotonni();
    }
    pulzuje_ = pulzovat;
    if (!pulzuje_) {
        dalsiStupen_.stop();
    }
}

double LiPulzujiciTecka::uplynulo() const {
    return std::max(0.0, Hodiny::monotonni() - zacatekPulzu_);
}

int LiPulzujiciTecka::aktualniStupen() const {
    return pulzuje_ ? stupen(uplynulo()) : stupnu;
}

void LiPulzujiciTecka::snimek(bool snimekPrijde) {
    if (aktualniStupen() != namalovanyStupen_) {
        update();
    }
    if (snimekPrijde) {
        dalsiStupen_.stop();
    } else if (pulzuje_) {
        // Whole milliseconds, rounded up and one more: the timer fires just
        // after the step, where it rounds to the new one. One that fires
        // early anyway finds the step unchanged and waits again.
        dalsiStupen_.start(static_cast<int>(std::ceil(doDalsihoStupne(uplynulo()) * 1000)) + 1);
    }
}

qreal LiPulzujiciTecka::pruhlednost() const {
    return pruhlednostStupne(aktualniStupen());
}

void LiPulzujiciTecka::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    namalovanyStupen_ = aktualniStupen();
    p.setBrush(LiBarvy::nahravani.pro(*this, pruhlednostStupne(namalovanyStupen_)));
    p.drawEllipse(QRectF(rect()));
}

void LiPulzujiciTecka::showEvent(QShowEvent* udalost) {
    QWidget::showEvent(udalost);
    obnovPulz();
    snimek();
}

void LiPulzujiciTecka::hideEvent(QHideEvent* udalost) {
    QWidget::hideEvent(udalost);
    obnovPulz();
}

LiZnakDvaHlasy::LiZnakDvaHlasy(QWidget* rodic) : QWidget(rodic) {
    setFixedSize(LiMiry::znak, LiMiry::znak);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LiZnakDvaHlasy::paintEvent(QPaintEvent*) {
    // Drawn at twice the size and scaled down smoothly, sharp on every
    // screen.
    static const QImage svetla =
        KveloZnacka::obrazekIkony(LiMiry::znak * 2, KveloZnacka::Vzhled::svetly);
    static const QImage tmava =
        KveloZnacka::obrazekIkony(LiMiry::znak * 2, KveloZnacka::Vzhled::tmavy);
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(rect()), liTmavy(*this) ? tmava : svetla);
}

}  // namespace kvelo

#include "LiUkazatele.moc"
