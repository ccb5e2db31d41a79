#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// The earlier edition started itself at login through a desktop autostart
// entry or a systemd user unit named after its former identifier. Launch at
// login now has its own entry, so the old one is removed at start.
namespace kvelo::StaryLaunchAgent {

// The autostart entry <config>/autostart/<former id>.desktop.
QString soubor();
// Both forms the old agent took: the autostart entry and the user unit
// <config>/systemd/user/<former id>.service.
QStringList soubory();

// This process was started as the old agent's job: its systemd unit is the
// old user unit, or the unit that systemd made for the old autostart entry.
bool bezimPodNim();
bool bezimPodNim(const QString& jednotka);

struct Smazat {
    bool vylozit = false;
    bool operator==(const Smazat&) const = default;
};
struct Nic {
    bool operator==(const Nic&) const = default;
};

// The pure decision: delete an existing file, and stop the job too unless
// this process runs as it.
std::variant<Smazat, Nic> krok(bool existuje, bool bezimPodNim);

// Removes the old agent; nothing when there was none, otherwise a sentence
// about what happened, which is also logged. In the production build the job
// is stopped in the background, so that start-up does not wait for it.
std::optional<QString> odstran();

// systemctl's arguments that stop the old job (the path of systemctl first).
QStringList prikazVylozeni();

}  // namespace kvelo::StaryLaunchAgent
