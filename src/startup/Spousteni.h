#pragma once

#include "platform/spousteni/SpousteniSystemu.h"

#include <QString>

#include <memory>
#include <optional>

// Launch at login: the user's choice and the registered program path in the
// settings domain, switching the desktop's login item on and off, turning it
// on at the first start and registering again when the program moved.
namespace kvelo {

// Every build but the production one: the login item is a Boolean setting
// (PolozkyNastaveni::testSpousteniZapnuto), so tests never touch the
// desktop's start-up entries.
class SpousteniNahradni final : public SpousteniSystemu {
public:
    StavSpousteni stav() const override;
    void zapni() override;
    void vypni() override;
    void otevriNastaveni() override {}
};

namespace Spousteni {

// The service in use: the autostart entry in the production build, the
// substitute elsewhere. Replaceable for tests; nullptr puts the default back.
SpousteniSystemu& system();
void nahradSystem(std::unique_ptr<SpousteniSystemu> system);

// The AppImage file the program runs from: $APPIMAGE, believed only when the
// running executable lies inside $APPDIR, the image's mount, since every
// program that an AppImage starts inherits both variables.
std::optional<QString> appImage();

// The program path that the login item starts: the AppImage file when the
// program runs from one, else the running executable.
QString cestaProgramu();

std::optional<bool> volba();
std::optional<QString> registrovanaCesta();
bool zapnuto();
bool zapnuto(std::optional<bool> volba, StavSpousteni stav);

enum class Krok { nic, zapnout };
Krok krokPriStartu(std::optional<bool> volba, StavSpousteni stav,
                   const std::optional<QString>& registrovanaCesta, const QString& cesta);

// The start-up step; its sentence (also logged unless nothing changed).
QString priStartu();

// Turns launch at login on or off; nothing, or the error's text.
std::optional<QString> nastav(bool zapnout);

}  // namespace Spousteni
}  // namespace kvelo
