#pragma once

#include <optional>

namespace kvelo {

// The wizard's test-recording attempts: each attempt gets the next number,
// and at most one waits for its recording to start (while the system asks
// for a permission). A start that answers an attempt no longer waiting is
// dropped, so an abandoned attempt never starts late.
struct ZkusebniPokus {
    // A test recording runs at most this many seconds.
    static constexpr double stropSeance = 60;

    int cislo = 0;
    std::optional<int> cekajici;

    bool ceka() const { return cekajici.has_value(); }
    // Starts the next attempt, waiting, and returns its number.
    int novy();
    // True, and no longer waiting, when `pokus` is the waiting attempt.
    bool dokonci(int pokus);
    void zrus() { cekajici.reset(); }
    static bool prekrocenStrop(double cas) { return cas >= stropSeance; }

    // What to do before the test recording has started.
    enum class Krok {
        cekat,           // keep waiting
        cekaNaPovoleni,  // tell the user the system is asking
        nespustiloSe,    // give up: the recording did not start
    };
    // `uplynulo` seconds since the attempt started; a start that waits for
    // the permission answer is never given up.
    static Krok predStartem(double uplynulo, bool startCeka);

    bool operator==(const ZkusebniPokus&) const = default;
};

}  // namespace kvelo
