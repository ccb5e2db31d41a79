#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

// The readiness check: while no recording runs it looks every two minutes,
// and after each wake, whether a recording could be made and transcribed,
// and turns what it finds into at most one problem for the menu bar. Serious
// problems are announced at most once a day per kind. The findings are
// gathered on a serial queue; everything else runs on the main thread.
namespace kvelo::Pripravenost {

inline constexpr double interval = 120.0;
inline constexpr double odstupOznameni = 86'400.0;
// Once low space was reported it clears only at this much free space; once
// critical space was reported it stays critical below the second figure.
inline constexpr std::int64_t navratMisto = 2'500'000'000;
inline constexpr std::int64_t navratMistoKriticke = 400'000'000;

// The findings of one pass.
struct Vstup {
    bool zapis = true;
    bool maMikrofon = true;
    std::optional<std::int64_t> volno;
    bool maModel = true;
    bool modelSeChysta = false;
    bool maWhisper = true;
    bool operator==(const Vstup&) const = default;
};

struct Problem {
    QString klic;
    QString veta;
    bool vazny = false;
    bool operator==(const Problem&) const = default;
};

// How the user opens the desktop's settings for a problem: the button's
// title and the program with its arguments, started detached, never through
// a shell.
struct Nastaveni {
    QString nazev;
    QString program;
    QStringList argumenty;
    bool operator==(const Nastaveni&) const = default;
};

// What the check uses of the rest of the application. Every member is
// called on the main thread except maMikrofon and maWhisper, which run on
// the check's queue: a pass copies them on the main thread when it is asked
// for. An empty member leaves the finding at its good value.
struct Sluzby {
    std::function<bool()> nahrava;
    // The model manager downloads or verifies, or the first-run wizard is open.
    std::function<bool()> modelSeChysta;
    std::function<void()> obnovModel;
    // The problem shown in the menu bar, and setting it.
    std::function<std::optional<Problem>()> nepripraveno;
    std::function<void(const std::optional<Problem>&)> nastavNepripraveno;
    // An insistent notice with a title and a text.
    std::function<void(const QString& titulek, const QString& text)> oznam;
    std::function<bool()> maMikrofon;
    std::function<bool()> maWhisper;
    // Whether the speech model lies where transcription will look for it.
    std::function<bool()> maModel;
};

// Installed by the application before spust().
void nastavSluzby(Sluzby sluzby);

// Starts the periodic check: every `interval` seconds, 5 s after each wake,
// and once 8 s from now.
void spust();

// The application's quit: stops the periodic check and waits for a pass
// under way; nothing is checked afterwards.
void ukonci();

// One pass: nothing while a recording runs; otherwise the findings are
// gathered on the queue and the result is applied on the main thread.
void zkontroluj();

std::optional<Problem> vyhodnot(const Vstup& vstup, const std::optional<QString>& predchozi);

// Whether a problem is announced now, given when each key was announced last.
bool maOznamit(const Problem& problem, const std::map<QString, QDateTime>& posledni,
               const QDateTime& ted);

// Applies the result of a pass (main thread): publishes it, logs a change,
// asks for a lost model to be recovered, and announces what is due.
void pouzij(const std::optional<Problem>& problem);

// The settings opener offered beside the problem of that key, when there is
// one on this computer.
std::optional<Nastaveni> nastaveni(const QString& klic);

// Whether a file can be written into the folder (created when missing).
bool jdeZapsat(const QString& slozka);

// The computer has a default capture device that is not an output's monitor,
// as the installed service tells. Main thread.
bool maMikrofon();

// Records that a problem of that key was announced elsewhere at that time.
void uzOznameno(const QString& klic, const QDateTime& ted);

// Forgets the last result and every announcement, as a new launch would.
void zapomen();

}  // namespace kvelo::Pripravenost
