#pragma once

namespace kvelo {

// "--hlaseni <folder> [--popis <text>] [--email <address>]": builds the
// problem report into the folder, prints its files and its zip, and with
// KVELO_TEST_HLASENI writes the would-be message there. Never opens a mail
// client. Returns the exit status.
int rezimHlaseni();

}  // namespace kvelo
