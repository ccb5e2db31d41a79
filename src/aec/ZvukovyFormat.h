#pragma once

namespace kvelo::aec {

// The one audio format of kvelo-aec: every input and output is 16 kHz mono
// 16-bit PCM, and the canceller takes it in frames of 10 ms. Each unit
// that counts samples, frames or milliseconds derives its figures from these.
inline constexpr int vzorkovani = 16000;  // samples per second
inline constexpr int bajtuNaVzorek = 2;
inline constexpr int vzorkuNaMs = vzorkovani / 1000;
inline constexpr int msNaRamec = 10;
inline constexpr int ramec = vzorkuNaMs * msNaRamec;  // samples per frame
inline constexpr int ramcuZaSekundu = 1000 / msNaRamec;

// Full scale of a 16-bit sample: a float sample of 1.0 is this value.
inline constexpr float plnaSkala = 32768.0f;

static_assert(vzorkovani % 1000 == 0, "whole samples per millisecond");
static_assert(ramec * ramcuZaSekundu == vzorkovani, "whole frames per second");
static_assert(ramec == 160, "the canceller processes 10 ms frames of 16 kHz audio");

}  // namespace kvelo::aec
