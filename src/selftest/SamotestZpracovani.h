#pragma once

#include "core/Samotest.h"

#include "store/Projekt.h"

#include <QDateTime>
#include <QDir>
#include <QList>
#include <QString>

// The sections of the processing suite, in the order the suite runs them.
// Each appends its failure texts to `k`; the audio sections write only into
// `slozka`, which the suite removes at its end.
namespace kvelo::SamotestZpracovani {

// The recogniser's JSON, its log lines, the time map and word timing.
void rozpoznavac(Kontroly& k);

// Echo de-duplication by text and the loudness of a WAV window.
void ozvenaAHlasitost(Kontroly& k);

// Hallucinations and loops.
void halucinace(Kontroly& k);

// Paragraphs, quotes, the body, speakers.
void odstavce(Kontroly& k);

// The naming program's replies, key words, the naming prompt and fallback
// titles.
void pojmenovani(Kontroly& k);

// Prompt words, the language, hallucinations by language, meeting names and
// the recogniser's prompt.
void prompt(Kontroly& k);

// The mix arguments and the time axis of overlapping pieces; the arguments
// of the mix of two whole segments without gains, which the gain cases
// check again.
QStringList mixAOsa(Kontroly& k);

// The composed WAV, the group fingerprint, mix inputs and gains, and the
// echo-removal reference.
void slozeniAHlas(Kontroly& k, const QDir& slozka, const QStringList& mixBezZisku);

// Echo removal decided by the cleaned and raw microphone levels.
void ozvenaSUrovnemi(Kontroly& k);

// The own-voice level, WAV shortening and track measurement.
void hlasAZkraceni(Kontroly& k, const QDir& slozka);

// 18 November 2026, 14:30 local time: the date of the naming cases.
QDateTime samotestDatum();

// "HOVORNA" (key word "ústředna") and "BALADY" (key word "sraz").
QList<Projekt> samotestProjektySchuzky();

}  // namespace kvelo::SamotestZpracovani
