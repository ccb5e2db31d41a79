#pragma once

#include "wizard/ZkusebniSchuzka.h"

#include <QDateTime>
#include <QList>

// The sample data the first-run guide is shown with when nothing real
// stands behind it: in its self-test and the project's tests, and in the
// substitutes' simulated levels.
namespace kvelo::PruvodceUkazka {

// `pocet` speech-like levels between 0.06 and 1 (for `sila` 1): a seed gives
// the voice, `sila` its strength, `posun` where in the voice the run starts.
QList<double> rec(int pocet, double seme, double sila = 1, int posun = 0);
// A level history of the computer-sound check with a tone in it, as long as
// the guide's histories.
const QList<double>& ton();
// The Czech sample meeting from 1.5 s for 7 s.
PruvodceUkazkaSchuzky ukazka();
// Today at that time on the project's clock.
QDateTime dnesVe(int hodina, int minuta);
// A finished test transcript with two paragraphs.
VysledekZkusebniNahravky vysledek(const QDateTime& datum = dnesVe(14, 30));

}  // namespace kvelo::PruvodceUkazka
