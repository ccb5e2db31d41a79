#pragma once

#include <QString>

namespace kvelo::KonfiguraceUzivatele {

// The user's configuration folder where desktop start-up entries live:
// $XDG_CONFIG_HOME (else ~/.config); a test home redirected by
// KVELO_TEST_DOMOV brings its own ".config".
QString slozka();

}  // namespace kvelo::KonfiguraceUzivatele
