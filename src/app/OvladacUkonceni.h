#pragma once

#include <cstdint>
#include <optional>

namespace kvelo {

class OvladacNahravani;
class ZverejnenyStav;

// The application's quit: whether it may go now, and what it finishes
// first. A window holding an unsaved edit asks first, a running recording
// asks whether to stop, unless the system, the terminate signal or an
// installed update ends the application, which ask nothing; the recording
// is then stopped as a normal stop, and whatever still waits for its
// transcript is told to wait for the next start. The event loop ends once
// it may go. Main thread.
class OvladacUkonceni {
public:
    OvladacUkonceni(const ZverejnenyStav& stav, OvladacNahravani& nahravani);

    // A quit request; `duvod` is the session's four-character reason when
    // the system ends the session. False when the user chose to keep
    // recording or a window kept its work.
    bool ukoncit(std::optional<std::uint32_t> duvod = std::nullopt);
    // The main menu's quit: a running recording stops as a normal stop
    // first, so nothing asks about it.
    void ukoncitZMenu();
    // The terminate signal arrived: the first one quits without asking,
    // the ones after it are the same request.
    void priSIGTERM();
    // An update was installed and the new version starts: quits without
    // asking.
    void poInstalaciAktualizace();

private:
    const ZverejnenyStav& stav_;
    OvladacNahravani& nahravani_;
    // The application ends on its own account (the terminate signal, an
    // installed update), and asks the user nothing.
    bool bezDotazu_ = false;
};

}  // namespace kvelo
