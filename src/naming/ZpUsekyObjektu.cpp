#include "naming/ZpUsekyObjektu.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kvelo {

namespace {

enum Stav { mimoRetezec, vRetezci, poZpetnemLomitku };
constexpr int pocetStavu = 3;

Stav dalsi(Stav stav, char znak) {
    switch (stav) {
        case mimoRetezec:
            return znak == '"' ? vRetezci : mimoRetezec;
        case vRetezci:
            return znak == '\\' ? poZpetnemLomitku : znak == '"' ? mimoRetezec : vRetezci;
        case poZpetnemLomitku:
            break;
    }
    return vRetezci;
}

// Whether an object with a key can start at the brace: one has a string
// after its brace and white space.
bool zacinaKlicem(QByteArrayView text, qsizetype zavorka) {
    for (qsizetype i = zavorka + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            return c == '"';
        }
    }
    return false;
}

constexpr qsizetype zadny = -1;

// The walks that are in the same state at the same byte go on alike from
// there, apart from their depths. Walking each from its own "{" to the end
// would take time quadratic in the text's length; instead the walks of one
// state form a group, a leftist heap by depth whose whole depth a brace
// moves at once (a shift of the group), and groups that reach the same state
// are merged. Every operation is logarithmic, and so is the recursion.
class Skupiny {
public:
    struct Skupina {
        qsizetype koren = zadny;
        qsizetype posun = 0;  // a walk's depth is its key plus this
    };

    // A new walk at depth 1: below every other walk of the group.
    void pridej(Skupina& skupina, qsizetype od) {
        uzly_.push_back({od, 1 - skupina.posun, 0, zadny, zadny, 1});
        skupina.koren = sluc(static_cast<qsizetype>(uzly_.size()) - 1, skupina.koren);
    }

    // The start of a walk at depth 0, taken out of the group, or nothing.
    qsizetype vezmiUzavreny(Skupina& skupina) {
        const qsizetype koren = skupina.koren;
        if (koren == zadny || uzly_[koren].klic + skupina.posun != 0) {
            return zadny;
        }
        posliZnacku(koren);
        skupina.koren = sluc(uzly_[koren].levy, uzly_[koren].pravy);
        return uzly_[koren].od;
    }

    // Moves the walks of `zdroj` into `cil`.
    void presun(Skupina& cil, Skupina& zdroj) {
        if (zdroj.koren != zadny) {
            posun(zdroj.koren, zdroj.posun - cil.posun);
            cil.koren = sluc(cil.koren, zdroj.koren);
        }
        zdroj = {};
    }

private:
    struct Uzel {
        qsizetype od;
        qsizetype klic;
        qsizetype znacka;  // still to be added to every key below this node
        qsizetype levy;
        qsizetype pravy;
        int hodnost;  // the length of the right spine
    };

    int hodnost(qsizetype uzel) const { return uzel == zadny ? 0 : uzly_[uzel].hodnost; }

    void posun(qsizetype uzel, qsizetype o) {
        uzly_[uzel].klic += o;
        uzly_[uzel].znacka += o;
    }

    void posliZnacku(qsizetype uzel) {
        Uzel& u = uzly_[uzel];
        if (u.znacka != 0) {
            for (const qsizetype dite : {u.levy, u.pravy}) {
                if (dite != zadny) {
                    posun(dite, u.znacka);
                }
            }
            u.znacka = 0;
        }
    }

    qsizetype sluc(qsizetype a, qsizetype b) {
        if (a == zadny) {
            return b;
        }
        if (b == zadny) {
            return a;
        }
        if (uzly_[b].klic < uzly_[a].klic) {
            std::swap(a, b);
        }
        posliZnacku(a);
        const qsizetype pravy = sluc(uzly_[a].pravy, b);
        Uzel& u = uzly_[a];
        u.pravy = pravy;
        if (hodnost(u.levy) < hodnost(u.pravy)) {
            std::swap(u.levy, u.pravy);
        }
        u.hodnost = hodnost(u.pravy) + 1;
        return a;
    }

    std::vector<Uzel> uzly_;
};

}  // namespace

std::vector<ZpUsekObjektu> zpUsekyObjektu(QByteArrayView text) {
    Skupiny haldy;
    std::array<Skupiny::Skupina, pocetStavu> skupiny;
    std::vector<ZpUsekObjektu> useky;
    const char* const bajty = text.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char znak = bajty[i];
        Skupiny::Skupina& mimo = skupiny[mimoRetezec];
        if (znak == '{') {
            // Every walk outside a string goes one deeper, and a new one
            // starts here when an object with a key can.
            ++mimo.posun;
            if (zacinaKlicem(text, i)) {
                haldy.pridej(mimo, i);
            }
        } else if (znak == '}' && mimo.koren != zadny) {
            --mimo.posun;
            for (qsizetype od = haldy.vezmiUzavreny(mimo); od != zadny;
                 od = haldy.vezmiUzavreny(mimo)) {
                useky.push_back({od, i + 1});
            }
        }
        // Any other byte leaves each state as it is, except that it ends an
        // escape.
        if (znak != '"' && znak != '\\' && skupiny[poZpetnemLomitku].koren == zadny) {
            continue;
        }
        std::array<Skupiny::Skupina, pocetStavu> nove;
        for (int stav = 0; stav < pocetStavu; ++stav) {
            haldy.presun(nove[dalsi(static_cast<Stav>(stav), znak)], skupiny[stav]);
        }
        skupiny = nove;
    }
    std::sort(useky.begin(), useky.end(),
              [](const ZpUsekObjektu& a, const ZpUsekObjektu& b) { return a.od < b.od; });
    return useky;
}

}  // namespace kvelo
