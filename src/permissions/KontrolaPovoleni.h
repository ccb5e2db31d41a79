#pragma once

#include "core/Identita.h"
#include "platform/zvuk/ZvukovySystem.h"
#include "wizard/PruvodcePovoleni.h"

#include <QList>
#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <optional>

// Whether the application may capture the microphone, the computer's sound
// and post notifications. Linux asks nobody before a program captures sound,
// so the answers come from what the desktop does: the microphone is granted
// when the sound server answers and has a real input, refused when the
// server refuses this program, and undetermined when no server answers; the
// computer's sound cannot be told; notifications are granted when a
// notification server answers on the session bus. That last answer takes a
// bus round trip, so it is asked off the GUI thread and cached on it.
//
// Builds that are not the production build can replace the whole answer
// with KVELO_TEST_POVOLENI, so tests reach every combination.
namespace kvelo::KontrolaPovoleni {

struct Stav {
    PruvodcePovoleni mikrofon = PruvodcePovoleni::povoleno;
    // Absent when it cannot be told.
    std::optional<PruvodcePovoleni> zvuk = PruvodcePovoleni::povoleno;
    // Absent while not yet read.
    std::optional<PruvodcePovoleni> oznameni;
    // No sound server answers: nothing is refused, nothing can be recorded.
    bool serverNebezi = false;

    // The capture permissions that are missing: the microphone when it is
    // not granted, then the computer's sound when it is known and not
    // granted. Notifications never count.
    QList<PruvodceOpravneni> chybi() const;

    bool operator==(const Stav&) const = default;
};

// The current state. In a build that is not the production build a
// non-empty KVELO_TEST_POVOLENI in `prostredi` gives zTextu of it and
// nothing is asked; otherwise the microphone is asked of the sound server
// (synchronously, on the caller's thread) and the notifications come from
// the cache.
Stav aktualni(const QProcessEnvironment& prostredi = QProcessEnvironment::systemEnvironment());
// The same, with the microphone asked of `zvuk`.
Stav aktualni(ZvukovySystem& zvuk,
              const QProcessEnvironment& prostredi = QProcessEnvironment::systemEnvironment());

// The override text in `prostredi`: a non-empty KVELO_TEST_POVOLENI, and
// only in a build that is not the production build.
std::optional<QString> textPrepisu(const QProcessEnvironment& prostredi,
                                   bool jeOstra = Identita::jeOstra());

// Reads "mikrofon=…,zvuk=…,oznameni=…,server=nebezi": comma-separated
// key=value pairs of raw state texts ("zvuk=nelze": cannot be told). Starts from both capture
// permissions granted and notifications absent; unreadable pieces are
// skipped, a later pair overrides an earlier one.
Stav zTextu(const QString& text);

// The same state read on a queue of its own and handed to `hotovo` on the
// main thread, in the order asked: a busy sound server takes tens of
// milliseconds to answer, which the main thread must not wait for. The
// environment and the server are taken on the calling thread. Without an
// application object nothing runs `hotovo`.
void zjisti(std::function<void(Stav)> hotovo);

// The microphone as the sound server's answer tells it.
PruvodcePovoleni mikrofonZeSpojeni(SpojeniZvuku spojeni, bool maVstup);
PruvodcePovoleni mikrofon(ZvukovySystem& zvuk);

// Notifications as the session bus answers: granted when a notification
// server answers, otherwise not determined (they would not arrive).
PruvodcePovoleni zeServeru(bool odpovida);

// The notification cache: absent at launch, written on the main thread
// only, read on any thread as one whole value.
std::optional<PruvodcePovoleni> stavOznameni();

// Refreshes the cache and then calls `potom` (when given). In the production
// run on real data the bus is asked on a queue of its own and the answer is
// applied, and `potom` called, on the main thread; in any other run the cache
// stays as it is and `potom` runs at once on the caller's thread.
void obnovOznameni(std::function<void()> potom = {});

// Applies an answer on the main thread: stores it and, when it changed to a
// state other than granted, logs that important messages go to the own panel.
void prevezmiOznameni(PruvodcePovoleni stav);

// Notifications would not reach the user: the state, read as not yet known
// counts as granted, is not granted. From the override text when it applies,
// else from the cache.
bool oznameniNedorazi(
    const QProcessEnvironment& prostredi = QProcessEnvironment::systemEnvironment());
// The user has refused notifications (same source).
bool oznameniZakazana(
    const QProcessEnvironment& prostredi = QProcessEnvironment::systemEnvironment());

// Empties the cache, as at launch.
void zapomenProTesty();

}  // namespace kvelo::KontrolaPovoleni
