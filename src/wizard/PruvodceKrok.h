#pragma once

#include <QHashFunctions>
#include <QString>

#include <array>
#include <optional>

namespace kvelo {

// The wizard's eight steps; the number is what the store keeps as the step
// shown last.
enum class PruvodceKrok {
    vitej = 1,
    mikrofon = 2,
    zvukOstatnich = 3,
    pravidla = 4,
    pojmenovani = 5,
    projekty = 6,
    zkusebniNahravka = 7,
    hotovo = 8,
};

inline constexpr std::array<PruvodceKrok, 8> vsechnyKroky{
    PruvodceKrok::vitej,
    PruvodceKrok::mikrofon,
    PruvodceKrok::zvukOstatnich,
    PruvodceKrok::pravidla,
    PruvodceKrok::pojmenovani,
    PruvodceKrok::projekty,
    PruvodceKrok::zkusebniNahravka,
    PruvodceKrok::hotovo,
};

inline constexpr int cislo(PruvodceKrok krok) {
    return static_cast<int>(krok);
}
// The step of that number; none outside 1 to 8.
std::optional<PruvodceKrok> krokZCisla(int cislo);
// None after the last and before the first step.
std::optional<PruvodceKrok> dalsi(PruvodceKrok krok);
std::optional<PruvodceKrok> predchozi(PruvodceKrok krok);
// The step's name in the side panel.
QString nazev(PruvodceKrok krok);

inline size_t qHash(PruvodceKrok krok, size_t seed = 0) {
    return ::qHash(cislo(krok), seed);
}

}  // namespace kvelo
