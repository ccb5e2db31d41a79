#include "transcription/ZpOzvena.h"

#include "transcription/ZpShoda.h"
#include "transcription/ZpStopSlova.h"
#include "transcription/ZpText.h"

#include <QStringList>

#include <algorithm>
#include <optional>

namespace kvelo {

namespace {

// Own speech with no other side within this margin sets the reference level.
const double okrajReference = 1.0;
// Other-side segments within this margin of an own segment may have echoed in it.
const double okrajOzveny = 0.3;
// A window this far below the user's usual level holds no own speech.
const double tichoPodReferenciDb = 10.0;
// Echo removal that took off this much heard the other side loud and clear,
// so mangled words of theirs count as well.
const double ubranoProPodobnaSlovaDb = 8.0;
const double minPodilPrekryti = 0.5;
const double podilSilneShody = 0.8;
// Words of the other side are placed evenly over their segment; this much
// slack around each, and more in long segments, covers where they really fell.
const double nejistotaSlova = 1.0;
const double nejistotaZDelky = 0.1;
// Window queries look a little wider than exact so that rounding never hides
// a segment or a word from the exact test.
const double rezervaHledani = 1.0;

QStringList slovaTextu(const QString& text) {
    return zpNormalizuj(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QStringList bezStopSlov(const QStringList& slova) {
    QStringList vysledek;
    for (const QString& slovo : slova) {
        if (!zpStopSlova().contains(slovo)) {
            vysledek.append(slovo);
        }
    }
    return vysledek;
}

struct SlovoDruheStrany {
    QString slovo;
    double cas = 0;
    double nejistota = 0;
};

// The other side's segments and words, ordered for window queries: every
// query looks only at the segments and words that can reach its window.
class DruhaStrana {
public:
    explicit DruhaStrana(const std::vector<ZpUsek>& useky) {
        for (const ZpUsek& u : useky) {
            if (u.stopa != Stopa::system) {
                continue;
            }
            useky_.push_back(u);
            const double delka = std::max(0.0, u.konec - u.od);
            maxDelka_ = std::max(maxDelka_, delka);
            const QStringList slova = slovaTextu(u.text);
            const double nejistota = nejistotaZDelky * delka + nejistotaSlova;
            maxNejistota_ = std::max(maxNejistota_, nejistota);
            for (qsizetype k = 0; k < slova.size(); ++k) {
                const double poloha =
                    (static_cast<double>(k) + 0.5) / static_cast<double>(slova.size());
                slova_.push_back({slova[k], u.od + delka * poloha, nejistota});
            }
        }
        zpSeradPodleZacatku(useky_);
        std::stable_sort(
            slova_.begin(), slova_.end(),
            [](const SlovoDruheStrany& a, const SlovoDruheStrany& b) { return a.cas < b.cas; });
    }

    bool prazdna() const { return useky_.empty(); }

    // The segments that come within `okraj` of the window.
    std::vector<const ZpUsek*> kryte(double od, double konec, double okraj) const {
        const double nejdrive = od - okraj - maxDelka_ - rezervaHledani;
        auto p = std::partition_point(useky_.begin(), useky_.end(),
                                      [&](const ZpUsek& u) { return u.od < nejdrive; });
        std::vector<const ZpUsek*> vysledek;
        for (; p != useky_.end() && p->od - okraj < konec; ++p) {
            if (p->konec + okraj > od) {
                vysledek.push_back(&*p);
            }
        }
        return vysledek;
    }

    // The words whose uncertain time touches the window, in time order.
    QStringList slovaKolem(double od, double konec) const {
        const double nejdrive = od - maxNejistota_ - rezervaHledani;
        const double nejpozdeji = konec + maxNejistota_ + rezervaHledani;
        auto s = std::partition_point(slova_.begin(), slova_.end(),
                                      [&](const SlovoDruheStrany& w) { return w.cas < nejdrive; });
        QStringList vysledek;
        for (; s != slova_.end() && s->cas <= nejpozdeji; ++s) {
            if (od <= s->cas + s->nejistota && konec >= s->cas - s->nejistota) {
                vysledek.append(s->slovo);
            }
        }
        return vysledek;
    }

private:
    std::vector<ZpUsek> useky_;
    double maxDelka_ = 0;
    std::vector<SlovoDruheStrany> slova_;
    double maxNejistota_ = 0;
};

// The typical level of the user's own speech: the median cleaned level of the
// own segments with no other side near them.
std::optional<double> referencniUroven(const std::vector<ZpUsek>& useky, const DruhaStrana& druha,
                                       const ZpUroven& uroven) {
    if (!uroven) {
        return std::nullopt;
    }
    std::vector<double> urovne;
    for (const ZpUsek& u : useky) {
        if (u.stopa == Stopa::mic && druha.kryte(u.od, u.konec, okrajReference).empty()) {
            if (const auto l = uroven(u.od, u.konec)) {
                urovne.push_back(*l);
            }
        }
    }
    if (urovne.empty()) {
        return std::nullopt;
    }
    std::sort(urovne.begin(), urovne.end());
    return urovne[urovne.size() / 2];
}

double podilPrekryti(const ZpUsek& u, const std::vector<const ZpUsek*>& kryte) {
    double soucet = 0;
    for (const ZpUsek* p : kryte) {
        soucet += std::max(
            0.0, std::min(u.konec, p->konec + okrajOzveny) - std::max(u.od, p->od - okrajOzveny));
    }
    return soucet / std::max(u.konec - u.od, zpNejmensiDelkaUseku);
}

struct Urovne {
    const ZpUroven& uroven;
    const ZpUroven& urovenSurova;
    std::optional<double> reference;
};

// One own segment: nothing when it is all echo, else the segment itself or
// what remains of it after the echoed ends are cut off.
std::optional<ZpUsek> bezOzvenySegmentu(const ZpUsek& u, const DruhaStrana& druha,
                                        const Urovne& urovne, const ZpOtazka<bool>& tichy,
                                        const ZpOtazka<double>& ubrano) {
    const QStringList vlastni = slovaTextu(u.text);
    const std::vector<const ZpUsek*> kryte = druha.kryte(u.od, u.konec, okrajOzveny);
    if (kryte.empty() || vlastni.isEmpty()) {
        return u;
    }
    const QStringList druhych = druha.slovaKolem(u.od, u.konec);
    const double prekryti = podilPrekryti(u, kryte);
    const double pocetVlastnich = static_cast<double>(vlastni.size());

    std::optional<std::optional<double>> cista;
    const auto cistaUroven = [&] {
        if (!cista) {
            cista = urovne.uroven(u.od, u.konec);
        }
        return *cista;
    };

    bool urovneZnamy = false;
    if (urovne.uroven && urovne.urovenSurova) {
        const std::optional<double> surova = urovne.urovenSurova(u.od, u.konec);
        const std::optional<double> ocistena = cistaUroven();
        if (surova && ocistena) {
            urovneZnamy = true;
            const double ubranoDb = *surova - *ocistena;
            if (ubranoDb < zpNejmensiUbytekOzvenyDb) {
                return u;
            }
            if (urovne.reference && ubranoDb >= ubranoProPodobnaSlovaDb &&
                prekryti >= minPodilPrekryti &&
                *ocistena <= *urovne.reference - tichoPodReferenciDb) {
                const ZpShoda shoda = zpPodobnaShoda(vlastni, druhych);
                if (shoda.shod >= 2 && shoda.obsahovych >= 1 &&
                    shoda.shod >= 0.5 * pocetVlastnich) {
                    return std::nullopt;
                }
            }
        }
    }

    const int shod = zpLCSTabulka(vlastni, druhych).delka();
    if (prekryti >= minPodilPrekryti && shod >= podilSilneShody * pocetVlastnich) {
        const int obsahovych = zpLCSTabulka(bezStopSlov(vlastni), bezStopSlov(druhych)).delka();
        if (urovne.reference && cistaUroven()) {
            if (*cistaUroven() <= *urovne.reference - tichoPodReferenciDb &&
                (shod > 3 || obsahovych > 0 || !urovneZnamy)) {
                return std::nullopt;
            }
        } else if (obsahovych >= 3 || shod >= 6) {
            return std::nullopt;
        }
    }
    return zpOrizniOzvenu(u, druhych, tichy, ubrano);
}

}  // namespace

std::vector<ZpUsek> zpOdstranOzvenu(const std::vector<ZpUsek>& useky, const ZpUroven& uroven,
                                    const ZpUroven& urovenSurova, const ZpBezOzveny& bezOzveny) {
    const DruhaStrana druha(useky);
    if (druha.prazdna()) {
        return useky;
    }
    const Urovne urovne{uroven, urovenSurova, referencniUroven(useky, druha, uroven)};
    const ZpOtazka<bool> tichy = [&](double od, double konec) -> std::optional<bool> {
        if (!urovne.reference) {
            return std::nullopt;
        }
        const std::optional<double> l = uroven(od, konec);
        if (!l) {
            return std::nullopt;
        }
        return *l <= *urovne.reference - tichoPodReferenciDb;
    };
    const ZpOtazka<double> ubrano = [&](double od, double konec) -> std::optional<double> {
        if (!uroven || !urovenSurova) {
            return std::nullopt;
        }
        const std::optional<double> surova = urovenSurova(od, konec);
        const std::optional<double> ocistena = uroven(od, konec);
        if (!surova || !ocistena) {
            return std::nullopt;
        }
        return *surova - *ocistena;
    };

    std::vector<ZpUsek> vysledek;
    vysledek.reserve(useky.size());
    for (const ZpUsek& u : useky) {
        if (u.stopa != Stopa::mic || (bezOzveny && bezOzveny(u.od, u.konec))) {
            vysledek.push_back(u);
        } else if (auto zbytek = bezOzvenySegmentu(u, druha, urovne, tichy, ubrano)) {
            vysledek.push_back(std::move(*zbytek));
        }
    }
    return vysledek;
}

}  // namespace kvelo
