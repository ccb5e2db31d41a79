#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <variant>

// The application's side of the echo canceller kvelo-aec: finding it,
// running it on one microphone piece with its reference, reading its
// statistics line and judging whether the cleaned track may replace the raw
// one. Stateless; every call runs on the caller's thread and blocks for the
// program's run.
namespace kvelo::Ozvena {

// The numbers of the program's statistics line that the application reads;
// the line's other keys are ignored.
struct Statistika {
    QString verze;
    std::int64_t vzorku = 0;
    double sekund = 0;
    double ref_aktivni_s = 0;
    double ref_mlci_s = 0;
    double mic_db_ref_hraje = 0;
    double utlum_db_ref_hraje = 0;
    double mic_db_ref_mlci = 0;
    double utlum_db_ref_mlci = 0;
    double podil_utlumenych = 0;
    double okno_utlum_db = 0;
    double okno_podil = 0;
    double hlas_db = 0;
    double ozvena_db = 0;
    std::int64_t zp_odhadu = 0;
    std::int64_t zp_skoku = 0;
    double zp_ms_zacatek = 0;
    double zp_ms_konec = 0;
    double zp_ppm = 0;
    std::int64_t orezano = 0;

    bool operator==(const Statistika&) const = default;

    // One JSON object with all twenty keys of the right types; nothing
    // otherwise.
    static std::optional<Statistika> zJson(const QByteArray& radek);
};

// Use the cleaned track, with the program's numbers.
struct Pouzit {
    Statistika statistika;
    bool operator==(const Pouzit&) const = default;
};
// Keep the raw microphone track, for the reason given.
struct Surova {
    QString duvod;
    bool operator==(const Surova&) const = default;
};
using Vysledek = std::variant<Pouzit, Surova>;

// The only version of the statistics line that this application was checked
// against.
inline const QString verze = QStringLiteral("1.1");
inline const QString duvodReferenceMlci = QStringLiteral("reference mlčí");
inline const QString duvodBezOzveny = QStringLiteral("ozvěna v mikrofonu není");
inline const QString duvodSlabaOzvena = QStringLiteral("ozvěna v mikrofonu je slabá");

// Where the program may lie: the one carried beside kvelo in `balicek` (its
// folder), then, in a development build, KVELO_AEC when set.
QStringList kandidati(const QString& balicek, const QProcessEnvironment& prostredi, bool vyvoj);

// The first executable candidate; nothing when KVELO_BEZ_AEC is set (in
// every build) or none is executable. By default: the running program's
// folder, this process's environment, and every build that is not the
// production build counts as a development build.
std::optional<QString> cesta(const std::optional<QString>& balicek = std::nullopt,
                             const std::optional<QProcessEnvironment>& prostredi = std::nullopt,
                             std::optional<bool> vyvoj = std::nullopt);

// The program's time limit for `delka` seconds of audio: a quarter of it,
// at least a minute.
double limit(double delka);

// Samples of a written work WAV judged from its size; 0 when unreadable.
std::int64_t vzorkuVystupu(const QString& cesta);

// The first reason the statistics give to keep the raw track; nothing when
// the cleaned outputs may be used.
std::optional<QString> posud(const Statistika& s, std::int64_t vzorkuMic,
                             const QList<std::int64_t>& vzorkuVystupu);

// Whether a reason means that the piece had no echo to remove.
bool znamenaBezOzveny(const QString& duvod);

// Cleans `mic` with `reference` into `cil` (and the listening track
// `cilMix` when given) with the program `nastroj` (as cesta() found it;
// nothing: not available). A refusal leaves neither output on disk.
// `vzorkuMic` is the caller's count of the microphone's samples; without
// `limit` the program gets limit() of the microphone's length.
Vysledek potlac(const QString& mic, const QString& reference, const QString& cil,
                const std::optional<QString>& cilMix, std::int64_t vzorkuMic,
                const std::optional<QString>& nastroj, std::optional<double> limit = std::nullopt);

// The built-in self-test of the judge, the lookup and the run: fake
// programs, and the real kvelo-aec on a synthetic echo when it can be found
// (a warning on standard error otherwise). Its failure texts, empty when it
// passed; works in a temporary folder of its own.
QStringList samotest();

}  // namespace kvelo::Ozvena
