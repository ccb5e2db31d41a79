#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace kvelo {

// This process's claim to be the one running copy of the application for the
// user, so that a second start can wait for the first to go.
class JedinaInstance {
public:
    virtual ~JedinaInstance() = default;

    // Takes the claim unless another process holds it; true when this
    // process holds it now, and then until the object is destroyed or the
    // process ends. A claim that cannot be checked at all is logged and
    // counts as taken: a copy that never starts is worse than two copies.
    virtual bool zaber() = 0;

    // Where the claim lives and, when that can be told, which process holds
    // it: for the log line of a start that ends because the other copy stays.
    virtual QString popis() const = 0;

    // Asks the process that holds the claim to show itself; `co` says what
    // (the running copy's `ukaz` reads it). True when it answered.
    virtual bool ukazDrzitele(const QString& co) = 0;

    // While this process holds the claim, the requests of other starts go to
    // `ukaz`, on the main thread, after they have been answered.
    virtual void prijimejZadosti(std::function<void(const QString& co)> ukaz) = 0;
};

// On the session bus the claim is the bus name equal to `identifikator`;
// without a session bus it is a lock file named after it in the user's
// runtime folder ($XDG_RUNTIME_DIR), or in the support folder when there is
// no usable runtime folder, and then a second start cannot ask the first to
// show itself. Needs the application object.
std::unique_ptr<JedinaInstance> otevriJedinouInstanci(const QString& identifikator);

}  // namespace kvelo
