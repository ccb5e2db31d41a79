#pragma once

namespace kvelo {

struct KontextRezimu;

// "--zpracuj <id>": processes the recording at once and prints the path of
// its transcript (0). Without a transcript it says why (1): the recording
// waits for the speech model, which it names with the command that
// processes it once the model is there, or processing failed, with the log
// file to read.
int rezimZpracuj(KontextRezimu& kontext);

// "--import <file> [--projekt <name>]": makes a recording of the file and
// processes it as above; "Import selhal" and the reason when the file is
// refused (1).
int rezimImport(KontextRezimu& kontext);

}  // namespace kvelo
