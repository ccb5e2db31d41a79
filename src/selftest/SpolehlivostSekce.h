#pragma once

#include "core/Samotest.h"

// The sections of the reliability suite, each in the suite's order; every
// one removes what it made.
namespace kvelo {

// "okno zvuku: " the one-minute sound window, then "zapomenutá: " the
// forgotten-recording guard, in simulated time.
void samotestZapomenute(Kontroly& k);

// "konec schůzky: " the fade-out after a meeting ended, "webinář: " and
// "ztlumený v Chromu: " detection of muted listeners, then the texts of the
// question after a meeting; in simulated time.
void samotestKonceSchuzky(Kontroly& k);

// "přepis při nahrávání: " the transcription priority: its decisions, then
// the real registry on real child processes, leaving the recording flag off.
void samotestPrepisuPriNahravani(Kontroly& k);

// "úklid osiřelých: " the start-up clean-up never ends a stopped process
// that has a parent and another name, on a real child; then "osobní
// schůzka: " the speaker of an in-person meeting.
void samotestOsirelychAOsobnich(Kontroly& k);

// "účtenka: " the receipt's problems, summary and notice texts, and its
// place in a recording's record; in memory only.
void samotestUctenky(Kontroly& k);

// "ořez: " the processed length of a trimmed recording, then "měření
// stopy: " the sound of a track on synthetic samples.
void samotestOrezuAMereni(Kontroly& k);

// "připravenost: " which readiness problem wins, its hysteresis, its
// notices and sentences, and the real write test of a folder.
void samotestPripravenosti(Kontroly& k);

// "verze: " transcript versions, through the real store in the separated
// library.
void samotestVerzi(Kontroly& k);

}  // namespace kvelo
