#pragma once

#include "wizard/PruvodceKlice.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kvelo {

namespace PruvodceOkno {
// The most times the wizard opens by itself.
inline constexpr int maxAutomatickych = 2;
}  // namespace PruvodceOkno

// Whether this computer ran an earlier version before the wizard existed (an
// existing installation, which never gets the wizard by itself) or is a clean
// one; decided once from the traces earlier versions leave. The reading side:
// the traces and the decision as the next start would make it.
namespace PruvodceInstalace {

// "pruvodceStavajiciInstalace": the stored decision.
QString klic();
// The keys versions before the wizard wrote, in the order they are tested.
const QStringList& driveZapisovaneKlice();
// instalace.json in the support folder.
QString znacka();
bool znackaExistuje();

struct Stopy {
    bool nastaveni = false;
    bool seance = false;
    bool prepisy = false;
};
Stopy stopy();

struct Rozhodnuti {
    bool zname = false;  // decided at an earlier start
    bool stavajici = false;
    bool operator==(const Rozhodnuti&) const = default;
};

bool jeStavajici(bool maUlozeneNastaveni, bool maSeance, bool maPrepisy);
Rozhodnuti rozhodni(std::optional<bool> ulozeno, bool pruvodceUzBezel, bool maUlozeneNastaveni,
                    bool maSeance, bool maPrepisy);
// Reads the inputs (the traces first) and decides; writes nothing.
Rozhodnuti rozhodnuti();

}  // namespace PruvodceInstalace
}  // namespace kvelo
