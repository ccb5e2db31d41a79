#pragma once

// Call and meeting detection: the detector service, its state machine, the
// sampling of audio processes, the application catalogue and the meetings
// found in browser tabs.
#include "detection/CteniKaret.h"
#include "detection/DetekceAutomat.h"
#include "detection/DetekceKarty.h"
#include "detection/DetekceKatalog.h"
#include "detection/DetekceSnimac.h"
#include "detection/DetektorHovoru.h"
