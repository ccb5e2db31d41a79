#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace kvelo {

// The headless update check of the command line: checks the feed, prints
// every step with a time stamp through `vypis`, optionally installs what it
// finds, and answers the exit status: 0 installed or only reported, 1 not
// configured or failed or out of time, 3 no newer version. Runs its own event
// loop; needs the application object.
int zkontrolujAktualizaceBezRozhrani(bool instalovat, std::optional<double> zaneprazdnenaSekund,
                                     const std::function<void(const QString&)>& vypis);

// "[aktualizace HH:mm:ss] " + text, its control and format characters as spaces.
QString radekAktualizace(const QString& text);

}  // namespace kvelo
