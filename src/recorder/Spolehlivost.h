#pragma once

// The safeguards of a running recording, driven by the application's
// recording tick: disk space, the sound window, the forgotten-recording
// guard and the meeting fade-out with the questions they raise.

#include "recorder/DotazNahravani.h"
#include "recorder/DoznivaniSchuzky.h"
#include "recorder/MistoNaDisku.h"
#include "recorder/OknoZvuku.h"
#include "recorder/PojistkaZapomenute.h"
