/*
 * Holds one pointer to the installed windows, which it does not own, and an optional override for
 * tests. Installing comes before the first oknaAplikace(), which throws otherwise, while
 * pruvodceOtevreny() takes missing windows for a closed guide.
 */
#include "app/OknaAplikace.h"

#include "core/Identita.h"
#include "core/PravidlaVlaken.h"
#include "core/PromennaKvelo.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace kvelo {

namespace {

OknaAplikace* instalovanaOkna = nullptr;
std::optional<bool> oknaProTesty;

}  // namespace

OknaAplikace* nainstalujOkna(OknaAplikace* okna) {
    KVELO_JEN_HLAVNI_VLAKNO();
    // The previous pointer is handed back, not deleted, so a test can install it again when it
    // finishes.
    return std::exchange(instalovanaOkna, okna);
}

OknaAplikace& oknaAplikace(const char* co) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (instalovanaOkna == nullptr) {
        throw std::logic_error(std::string(co) +
                               " reached the windows before kvelo::nainstalujOkna() "
                               "(app/OknaAplikace.h) was called: the application's root "
                               "installs them before AppStav::spust()");
    }
    return *instalovanaOkna;
}

bool pruvodceOtevreny() {
    KVELO_JEN_HLAVNI_VLAKNO();
    return instalovanaOkna != nullptr && instalovanaOkna->pruvodceJeOtevreny();
}

bool oteviraOkna() {
    return oknaProTesty.value_or(Identita::ostryProvoz());
}

void nastavOknaProTesty(std::optional<bool> otevira) {
    oknaProTesty = otevira;
}

bool pruvodceSeOteviraSam() {
    // Only the presence of a value matters, not its content, and where jeOstra() holds the
    // variable is not read.
    return Identita::ostryProvoz() ||
           (!Identita::jeOstra() && promennaKvelo("KVELO_TEST_PRUVODCE").has_value());
}

bool otevritKnihovnuZnovu(bool pruvodceOtevreny) {
    return !pruvodceOtevreny;
}

}  // namespace kvelo
