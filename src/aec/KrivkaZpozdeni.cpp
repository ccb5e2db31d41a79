/*
 * Turns scattered delay estimates into a piecewise function of time. Estimates pass a local median
 * test, are chained into runs and then segments, and each segment's points are rewritten in place
 * with smoothed delays. Lookup interpolates between those rewritten points, using a segment and
 * point cursor that advances with time and is rewound when an earlier time is asked for. The
 * estimates have to arrive in order of time, since grouping, spans and lookup all compare
 * neighbours.
 */
#include "aec/KrivkaZpozdeni.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace kvelo::aec {

namespace {

constexpr double odchylkaOdMedianu = 0.0015;
constexpr double nejvetsiSklon = 5e-4;
constexpr double nejmensiRozpetiPrimky = 12;
constexpr double presnaPrimka = 0.0003;
constexpr double samotnyOdhadZ = 25;

// Whether `dalsi` continues a stretch that ended with `posledni`: within 2 ms
// plus 0.4 ms per second between them, which allows for clock drift.
bool navazuje(const Odhad& posledni, const Odhad& dalsi) {
    return std::abs(dalsi.d - posledni.d) <= 0.002 + 0.0004 * std::abs(dalsi.t - posledni.t);
}

struct Primka {
    double a = 0;
    double c = 0;
};

// Least-squares line through the points; the slope is trusted only with more
// than three points over at least 12 s and only within the drift any real
// clock shows (500 ppm), else the line is flat.
Primka primka(std::span<const Odhad> body) {
    const auto n = static_cast<double>(body.size());
    double st = 0;
    double sd = 0;
    double stt = 0;
    double std_ = 0;
    for (const Odhad& b : body) {
        st += b.t;
        sd += b.d;
        stt += b.t * b.t;
        std_ += b.t * b.d;
    }
    Primka p;
    // This is n² times the variance of the times, near zero when they coincide and no slope can be
    // determined. The span must not be empty: front() and the division by n both need a point.
    const double jmenovatel = n * stt - st * st;
    if (body.size() > 3 && body.back().t - body.front().t >= nejmensiRozpetiPrimky &&
        jmenovatel > 1e-9) {
        p.a = (n * std_ - st * sd) / jmenovatel;
        if (std::abs(p.a) > nejvetsiSklon) {
            p.a = 0;
        }
    }
    p.c = (sd - p.a * st) / n;
    return p;
}

std::vector<Odhad> bezOdlehlych(const std::vector<Odhad>& odhady) {
    std::vector<Odhad> zbyle;
    const size_t n = odhady.size();
    std::vector<double> okoli;
    for (size_t i = 0; i < n; ++i) {
        // Up to three neighbours on each side, fewer at the ends: the first of ten estimates is
        // judged among four. They come from the unfiltered list, so a dropped estimate still
        // counts for those around it.
        const size_t od = i >= 3 ? i - 3 : 0;
        const size_t po = std::min(n, i + 4);
        if (po - od >= 3) {
            okoli.clear();
            for (size_t j = od; j < po; ++j) {
                okoli.push_back(odhady[j].d);
            }
            std::sort(okoli.begin(), okoli.end());
            if (std::abs(odhady[i].d - okoli[okoli.size() / 2]) > odchylkaOdMedianu) {
                continue;
            }
        }
        zbyle.push_back(odhady[i]);
    }
    return zbyle;
}

std::vector<Usek> seskupUseky(const std::vector<Odhad>& odhady) {
    std::vector<std::vector<Odhad>> behy;
    for (const Odhad& o : odhady) {
        // Only the last estimate of the newest run is compared. Ten seconds apart, two delays may
        // differ by 0.002 + 0.0004 * 10 = 0.006 s.
        if (behy.empty() || !navazuje(behy.back().back(), o)) {
            behy.emplace_back();
        }
        behy.back().push_back(o);
    }

    std::vector<Usek> useky;
    for (auto& beh : behy) {
        // A lone estimate is believed only when its peak stands out clearly.
        if (beh.size() < 2 && beh.front().z < samotnyOdhadZ) {
            continue;
        }
        // When a lone estimate between two runs has been skipped, the runs are joined again if
        // they continue each other.
        if (!useky.empty() && navazuje(useky.back().body.back(), beh.front())) {
            auto& body = useky.back().body;
            body.insert(body.end(), beh.begin(), beh.end());
        } else {
            useky.push_back(Usek{std::move(beh)});
        }
    }
    return useky;
}

// Takes the median of three from a copy, so smoothed values do not feed the next ones. End points
// are paired with themselves and keep their delay; in 0.100, 0.104, 0.101 the middle one becomes
// 0.101.
void vyhladMedianem(std::vector<Odhad>& body) {
    const size_t n = body.size();
    if (n <= 2) {
        return;
    }
    const std::vector<Odhad> stare = body;
    for (size_t i = 0; i < n; ++i) {
        double tri[3] = {stare[i > 0 ? i - 1 : 0].d, stare[i].d,
                         stare[i + 1 < n ? i + 1 : n - 1].d};
        std::sort(tri, tri + 3);
        body[i].d = tri[1];
    }
}

void narovnej(Usek& usek) {
    vyhladMedianem(usek.body);
    auto& body = usek.body;

    double a = 0;
    for (int iterace = 0; iterace < 4; ++iterace) {
        const Primka p = primka(body);
        a = p.a;
        double soucetCtvercu = 0;
        for (const Odhad& b : body) {
            soucetCtvercu += std::pow(b.d - p.a * b.t - p.c, 2);
        }
        const double sigma = std::sqrt(soucetCtvercu / static_cast<double>(body.size()));
        if (sigma <= presnaPrimka) {
            for (Odhad& b : body) {
                b.d = p.a * b.t + p.c;
            }
            usek.sklon = p.a;
            usek.linearni = true;
            return;
        }
        std::vector<Odhad> blizke;
        for (const Odhad& b : body) {
            if (std::abs(b.d - p.a * b.t - p.c) <= 2.5 * sigma) {
                blizke.push_back(b);
            }
        }
        // Trimming goes on only while it removes something, leaves at least four points and keeps
        // two thirds of them: of 12 points, 8 are enough and 7 are not.
        if (blizke.size() < 4 || blizke.size() == body.size() ||
            3 * blizke.size() < 2 * body.size()) {
            break;
        }
        body = std::move(blizke);
    }

    // No single line fits: follow the delay with local lines over about a
    // minute around each point instead.
    const std::vector<Odhad> stare = body;
    const size_t n = stare.size();
    for (size_t j = 0; j < n; ++j) {
        // The point itself and up to eight on each side, read from the copy because body is being
        // overwritten.
        const size_t od = j >= 8 ? j - 8 : 0;
        const size_t po = std::min(n, j + 9);
        const Primka p = primka(std::span<const Odhad>(stare).subspan(od, po - od));
        body[j].d = p.a * stare[j].t + p.c;
    }
    usek.sklon = a;
    usek.linearni = false;
}

}  // namespace

KrivkaZpozdeni KrivkaZpozdeni::proloz(const std::vector<Odhad>& odhady) {
    KrivkaZpozdeni krivka;
    krivka.useky_ = seskupUseky(bezOdlehlych(odhady));
    for (Usek& usek : krivka.useky_) {
        narovnej(usek);
        krivka.pocetBodu_ += static_cast<int64_t>(usek.body.size());
    }
    // A jump takes effect halfway between the points around it; the last segment keeps its huge
    // default end.
    for (size_t i = 0; i + 1 < krivka.useky_.size(); ++i) {
        krivka.useky_[i].konec =
            (krivka.useky_[i].body.back().t + krivka.useky_[i + 1].body.front().t) / 2;
    }
    return krivka;
}

double KrivkaZpozdeni::ppm() const {
    double nejdelsi = 0;
    double sklon = 0;
    for (const Usek& u : useky_) {
        const double rozpeti = u.body.back().t - u.body.front().t;
        // A single-point segment has span 0 and cannot win, so if there are no longer ones the
        // result is 0.
        if (rozpeti > nejdelsi) {
            nejdelsi = rozpeti;
            sklon = u.sklon;
        }
    }
    return sklon * 1e6;
}

void KrivkaZpozdeni::pretoc() {
    usek_ = 0;
    bod_ = 0;
    posledniCas_ = -std::numeric_limits<double>::infinity();
}

double KrivkaZpozdeni::zpozdeni(double t) {
    if (useky_.empty()) {
        return 0;
    }
    if (t < posledniCas_) {
        pretoc();
    }
    posledniCas_ = t;
    // A time equal to konec already belongs to the next segment.
    while (t >= useky_[usek_].konec && usek_ + 1 < useky_.size()) {
        ++usek_;
        bod_ = 0;
    }
    const Usek& u = useky_[usek_];
    const double s = u.linearni ? u.sklon : 0;
    const Odhad& prvni = u.body.front();
    const Odhad& posledni = u.body.back();
    if (t <= prvni.t) {
        return prvni.d + s * (t - prvni.t);
    }
    if (t >= posledni.t) {
        return posledni.d + s * (t - posledni.t);
    }
    // Here t lies strictly between the first and last points, so there are at least two and the
    // search stops before the end of body.
    while (u.body[bod_ + 1].t < t) {
        ++bod_;
    }
    const Odhad& a = u.body[bod_];
    const Odhad& b = u.body[bod_ + 1];
    return a.d + (b.d - a.d) * (t - a.t) / std::max(b.t - a.t, 1e-9);
}

}  // namespace kvelo::aec
