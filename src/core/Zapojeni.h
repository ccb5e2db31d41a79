#pragma once

// Whether the program has been wired. Lower layers hold hooks that higher
// ones fill (the model files, the whisper-cli finder, the store's side of
// loading a transcript); kvelo::zapoj() in wiring/Zapoj.h fills every one of
// them and then marks the program wired. Each reader of such a hook checks
// the mark first, so a program entry that forgot the call fails at the first
// read, naming the call, instead of running with a part silently missing.
namespace kvelo::Zapojeni {

// Called by kvelo::zapoj() once every hook is in place.
void oznacHotovo();

bool hotovo();

// Throws std::logic_error naming kvelo::zapoj() and `co`, the hook read too
// early, when the program has not been wired.
void over(const char* co);

}  // namespace kvelo::Zapojeni
