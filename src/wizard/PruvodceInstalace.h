#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace kvelo {

namespace PruvodceOkno {
// The most times the wizard opens by itself.
inline constexpr int maxAutomatickych = 2;
// The wizard's version: one finished in an older version, or never, is shown
// again.
inline constexpr int verze = 1;
}  // namespace PruvodceOkno

// Whether this computer ran an earlier version before the wizard existed (an
// existing installation, which never gets the wizard by itself) or is a clean
// one; decided once from the traces earlier versions leave. The reading side:
// the traces and the decision as the next start would make it.
namespace PruvodceInstalace {

// The stored decision is PolozkyNastaveni::pruvodceStavajiciInstalace.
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

// The start's decision: a new one is stored (an existing
// installation also gets the automatic openings used up, so the wizard never
// opens by itself there) and logged. True for an existing installation.
bool priStartu();

// instalace.json with the wizard version, the decision, the moment of the
// first start and `souhlas` when given; written only while it does not exist.
// A failed write is logged and start-up goes on.
void zapisZnacku(bool stavajici, std::optional<bool> souhlas);
// The marker's bytes: one flat JSON object, keys sorted, two-space indent,
// a space either side of each colon.
QByteArray obsahZnacky(bool stavajici, std::optional<bool> souhlas, const QDateTime& ted);

}  // namespace PruvodceInstalace
}  // namespace kvelo
