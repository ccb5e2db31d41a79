#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>

namespace kvelo {

// Free space of the volume that holds the recordings: measuring, classing,
// the decision before a recording starts, and the sentences about it. All
// figures are decimal bytes (1 GB = 1,000,000,000 B). An absent figure means
// the query failed and counts as enough space everywhere.
namespace MistoNaDisku {

inline constexpr std::int64_t prahPredStartem = 2'000'000'000;
inline constexpr std::int64_t prahVarovani = 1'000'000'000;
inline constexpr std::int64_t prahZastaveni = 300'000'000;
inline constexpr double interval = 60.0;
inline constexpr std::int64_t nouzovaHranice = 100'000'000;

enum class Stav { dost, malo, kriticky };

// The decision before a recording starts.
struct Varovat {
    QString veta;  // start, and tell the user this
    bool operator==(const Varovat&) const = default;
};
struct Nespoustet {
    QString veta;  // do not start; this is the reason
    bool operator==(const Nespoustet&) const = default;
};
struct VPoradku {
    bool operator==(const VPoradku&) const = default;
};
using PredStartem = std::variant<Varovat, Nespoustet, VPoradku>;

// Free bytes for unprivileged users of the volume that holds a folder;
// absent when the query fails.
using DotazNaVolno = std::function<std::optional<std::int64_t>(const QString& slozka)>;

// The file system's answer (statvfs: available blocks × fragment size).
std::optional<std::int64_t> volneBloky(const QString& slozka);

// Free space of the folder's volume. Outside the production build,
// KVELO_TEST_VOLNO_SOUBOR (a file holding megabytes) and then
// KVELO_TEST_VOLNO_MB stand in for the real figure.
std::optional<std::int64_t> volno(
    const QString& slozka,
    const QProcessEnvironment& prostredi = QProcessEnvironment::systemEnvironment(),
    const DotazNaVolno& dotaz = volneBloky);

// Usable free space from the plain free blocks and a capacity that also
// counts space the system could free on demand (none on Linux).
std::optional<std::int64_t> pouzitelne(std::optional<std::int64_t> bloky,
                                       std::optional<std::int64_t> dulezite);

Stav stav(std::optional<std::int64_t> volno);
PredStartem predStartem(std::optional<std::int64_t> volno);
bool varovaniPredStartemHlasite(std::optional<std::int64_t> volno);
QString vetaVarovani(std::int64_t volno);
QString vetaZastaveni(std::int64_t volno);
// "1,4 GB", "850 MB".
QString text(std::int64_t bajtu);
// Bytes that processing a recording of this length and track count needs.
std::int64_t potrebaZpracovani(double delka, int stop);

}  // namespace MistoNaDisku

// Paces the free-space measurement to once a minute while recording and
// turns each figure into warn once, stop, or nothing. One per recording.
struct HlidacMista {
    struct Varovat {
        std::int64_t volno;
        bool operator==(const Varovat&) const = default;
    };
    struct Zastavit {
        std::int64_t volno;
        bool operator==(const Zastavit&) const = default;
    };
    struct Nic {
        bool operator==(const Nic&) const = default;
    };
    using Akce = std::variant<Varovat, Zastavit, Nic>;

    explicit HlidacMista(bool varovano) : varovano(varovano) {}

    // A measurement is due now (uptime in seconds).
    bool maMerit(double ted);
    Akce vyhodnot(std::optional<std::int64_t> volno);

    double dalsiMereni = 0;
    bool varovano;
    bool zastaveno = false;
};

}  // namespace kvelo
