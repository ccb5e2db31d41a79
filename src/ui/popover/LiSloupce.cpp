#include "ui/popover/LiSloupce.h"

#include "ui/popover/LiSloupec.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kvelo {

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

}  // namespace kvelo
