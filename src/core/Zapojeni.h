#pragma once

#include <atomic>

namespace kvelo {

// One step that installs hooks through which a lower layer reaches a higher
// one, and whether it has run. The step marks itself done once every hook is
// in place; each reader of such a hook checks the mark first, so a program
// entry that forgot the call fails at the first read, naming the call,
// instead of running with a part silently missing.
class KrokZapojeni {
public:
    // `volani` names the call that performs the step, `kdo` who must make it
    // and when; both go into the error text.
    constexpr KrokZapojeni(const char* volani, const char* kdo) : volani_(volani), kdo_(kdo) {}

    KrokZapojeni(const KrokZapojeni&) = delete;
    KrokZapojeni& operator=(const KrokZapojeni&) = delete;

    void oznacHotovo();
    bool hotovo() const;

    // Throws std::logic_error naming the call and `co`, the hook read too
    // early, when the step has not run.
    void over(const char* co) const;

private:
    const char* volani_;
    const char* kdo_;
    std::atomic<bool> hotovo_ = false;
};

// Whether the program has been wired. Lower layers hold hooks that higher
// ones fill (the model files, the whisper-cli finder, the store's side of
// loading a transcript); kvelo::zapoj() in koren/Zapoj.h fills every one of
// them and then marks the program wired.
namespace Zapojeni {

// Called by kvelo::zapoj() once every hook is in place.
void oznacHotovo();

bool hotovo();

// Throws std::logic_error naming kvelo::zapoj() and `co`, the hook read too
// early, when the program has not been wired.
void over(const char* co);

}  // namespace Zapojeni
}  // namespace kvelo
