#pragma once

#include "platform/zvuk/ZvukovySystem.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace kvelo {

// The small questions the recorder and its neighbours ask the sound server:
// the default devices, a device's name, whether it is alive or running, what
// its input delivers, which input is the computer's own. Every failure gives
// the neutral answer (absent, false, 0 or empty); none throws. Callable from
// any thread except the server's own callback thread.
namespace NahravacCA {

// The input layout of a device for microphone capture.
struct FormatVstupu {
    double frekvence = 0;
    // The channels of each delivered block, in order.
    std::vector<int> kanaly;

    bool operator==(const FormatVstupu&) const = default;
};

std::optional<quint32> vychoziVstup(ZvukovySystem& zvuk);
std::optional<quint32> vychoziVystup(ZvukovySystem& zvuk);

// The name people see; absent when the device is gone or has none.
std::optional<QString> nazev(ZvukovySystem& zvuk, quint32 zarizeni);
// The server's name of the device.
std::optional<QString> uid(ZvukovySystem& zvuk, quint32 zarizeni);
std::optional<PrenosZvuku> typPrenosu(ZvukovySystem& zvuk, quint32 zarizeni);
// Absent when not above 0.
std::optional<double> frekvence(ZvukovySystem& zvuk, quint32 zarizeni);
// True only for an input that reports itself muted.
bool vstupZtlumen(ZvukovySystem& zvuk, quint32 zarizeni);
// The device still exists.
bool zije(ZvukovySystem& zvuk, quint32 zarizeni);
// Some stream uses it now.
bool bezi(ZvukovySystem& zvuk, quint32 zarizeni);
// How many input streams the device has: 1 for an input and for an output
// whose card also captures (a headset), else 0.
int pocetVstupnichStreamu(ZvukovySystem& zvuk, quint32 zarizeni);
// The computer has a default input with an input stream: a microphone to
// record from.
bool maSkutecnyVstup(ZvukovySystem& zvuk);
// The input layout; absent for an output, a gone device, or a rate or
// channel count not above 0.
std::optional<FormatVstupu> formatVstupu(ZvukovySystem& zvuk, quint32 zarizeni);
// The computer's own input: the first device in the server's order that is
// built in and captures; absent when there is none.
std::optional<quint32> vestavenyVstup(ZvukovySystem& zvuk);
// Another process than this one plays sound right now.
bool jinyProcesPrehrava(ZvukovySystem& zvuk);

}  // namespace NahravacCA
}  // namespace kvelo
