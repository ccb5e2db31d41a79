#pragma once

#include "wizard/PruvodcePovoleni.h"

#include <QString>

#include <optional>

// The footer every wizard step ends in, as a plain value the model computes
// and the footer view draws.
namespace kvelo {

// What a footer button does.
struct PruvodceAkce {
    enum class Druh {
        pozadat,           // ask for the permission
        otevritNastaveni,  // open the permission's settings
        pokracovat,
        zkontrolovatZnovu,  // run the computer-sound check (again)
        nahrat,             // start the test recording
        zastavitAPrepsat,
        otevritPrepis,
        dokoncit,
    };
    Druh druh = Druh::pokracovat;
    // For pozadat and otevritNastaveni.
    std::optional<PruvodceOpravneni> opravneni;

    static PruvodceAkce pozadat(PruvodceOpravneni o) { return {Druh::pozadat, o}; }
    static PruvodceAkce otevritNastaveni(PruvodceOpravneni o) {
        return {Druh::otevritNastaveni, o};
    }
    static PruvodceAkce prosta(Druh druh) { return {druh, std::nullopt}; }

    bool operator==(const PruvodceAkce&) const = default;
};

struct PruvodceTlacitko {
    enum class Styl { hlavni, vedlejsi, zastavit };
    QString titulek;
    PruvodceAkce akce;
    Styl styl = Styl::hlavni;
    // A disabled button is shown but does nothing.
    bool povoleno = true;

    bool operator==(const PruvodceTlacitko&) const = default;
};

struct PruvodcePaticka {
    bool zpet = true;
    bool zpetPovoleno = true;
    bool preskocit = false;
    std::optional<PruvodceTlacitko> vedlejsi;
    std::optional<PruvodceTlacitko> hlavni;

    bool operator==(const PruvodcePaticka&) const = default;
};

}  // namespace kvelo
