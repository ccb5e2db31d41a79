#pragma once

#include <QString>

#include <span>

namespace kvelo {

// An option that belongs to one mode (or to the application): its name and,
// when it takes the next argument as its value, how the usage shows that
// value. The application's options also say what they do, since the usage
// lists them on lines of their own.
struct VolbaRezimu {
    const char* nazev;
    const char* hodnota = nullptr;
    const char* popis = nullptr;
};

// What a mode's own value is.
enum class DruhHodnoty {
    zadna,
    // A required text: an empty one, or an option in its place, is none.
    text,
    // A folder the mode writes into: as a text, and "-" is no folder here.
    slozka,
    // Every argument after the option is the mode's, whatever it looks like.
    zbytek,
};

// What a run must pass before its mode starts. Every guard refuses, in a
// test build, a settings domain of the real installation; the stronger ones
// also want the folders redirected away from real data (always, or only in
// a test build), or the production build.
enum class Strazce { skutecnaDomena, oddelenaData, oddelenaDataVzdy, ostraAplikace };

// What a mode's entry gets: the process's arguments for the Qt application
// object it makes, and the snapshot mode, which only the renders' library
// carries (null elsewhere).
struct KontextRezimu {
    int& argc;
    char** argv;
    int (*snimky)(int&, char**);
};

// One face of the program, declared once: the option that selects it (empty
// for the application), a second spelling, its value, its own options, its
// guard, its entry and the line of the usage that explains it. The usage,
// the dispatch in its fixed order and the refusals of the command line all
// come from the table of these rows (TabulkaRezimu.h).
struct Rezim {
    const char* volba;
    const char* alias = nullptr;
    DruhHodnoty druh = DruhHodnoty::zadna;
    // How the usage shows the value; null for a mode without one.
    const char* hodnota = nullptr;
    std::span<const VolbaRezimu> volby = {};
    Strazce strazce;
    // Whether the value is one this mode takes. A mode that has one prints
    // only its own usage line for any other value; without one the check of
    // the whole command line judges the value.
    bool (*platnaHodnota)(const QString&) = nullptr;
    // Runs the mode and gives the process's exit status.
    int (*spust)(KontextRezimu&);
    const char* popis;
};

// The guard of the mode: when the run may not go ahead, the refusal goes to
// standard error ("Kvelo", the option and the reason) or, for a mode only
// the production build runs, its own line to standard output, and the
// process ends with status 2.
void strazRezimu(const Rezim& rezim);

}  // namespace kvelo
