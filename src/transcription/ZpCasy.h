#pragma once

#include "transcription/ZpVadUsek.h"

#include <vector>

namespace kvelo {

// How the recogniser's token times relate to the uncompressed audio.
struct ZpCasy {
    enum class Druh {
        primo,       // no voice-activity compression: token times are audio times
        bezTabulky,  // compressed, but the table is lost: token times are unusable
        tabulka,     // compressed, and `tabulka` maps the times back
    };

    Druh druh = Druh::primo;
    std::vector<ZpVadUsek> tabulka;  // in time order; only for Druh::tabulka

    static ZpCasy primo() { return {}; }
    static ZpCasy bezTabulky() { return {Druh::bezTabulky, {}}; }
    // An empty table cannot map anything, so it means the same as a lost one.
    static ZpCasy podleTabulky(std::vector<ZpVadUsek> tabulka);
};

// Maps a time of the compressed audio onto the uncompressed audio. Times in
// the gap between two stretches go to the nearer edge.
double zpMapujCas(double t, const std::vector<ZpVadUsek>& tabulka);

}  // namespace kvelo
