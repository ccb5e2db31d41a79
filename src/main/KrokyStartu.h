#pragma once

#include <QString>

#include <optional>

namespace kvelo {

// What the start's own steps on the settings and the data folders found.
struct KrokyStartu {
    bool stavajici = false;              // an existing installation
    bool necisty = false;                // the previous run ended uncleanly
    std::optional<QString> launchAgent;  // what removing the old agent did
    QString spousteni;                   // the launch-at-login sentence
};

// The application's start-up steps, in their order: the installation
// verdict (stored at the first start), the cloud-naming consent with the
// installation marker, the naming level, the transcription language, the
// folders, this run's record for the crash watchdog, the old agent and
// launch at login.
// The application runs them before anything else reads its data; the
// start-up simulation runs the same steps.
KrokyStartu provedKrokyStartu();

}  // namespace kvelo
