#pragma once

// Whether the first-run wizard's window is open. While it is, the wizard
// itself takes care of the transcription model, so nobody else reports the
// model as missing. The window sets it when it shows and closes; until the
// window exists it stays closed.
namespace kvelo::PruvodceOkno {

bool jeOtevrene();
void nastavOtevrene(bool otevrene);

}  // namespace kvelo::PruvodceOkno
