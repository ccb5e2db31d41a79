#pragma once

#include "app/ai/PAModel.h"

#include <memory>

namespace kvelo {

// The panel's sample states for the renders, each a model over a machine of
// its own in a temporary home; the machine goes with the last reference to
// the model.
enum class UkazkaPripojeni {
    // Nothing installed, no files.
    zadnyKlient,
    // Claude connected while it runs (so it asks for a restart), ChatGPT not
    // connected, Cursor's name taken by another server, VS Code starting
    // another copy of Kvelo, LM Studio's settings damaged and Claude Code
    // connected through its program; with the sample access check.
    klienti,
    // Claude Desktop just connected while it runs (so it asks for a
    // restart), ChatGPT not connected, Codex's settings without a server,
    // VS Code already connected and Claude Code starting another copy of
    // Kvelo.
    bezny,
    // Claude Desktop connected as an extension, a failed attempt on
    // Cursor's damaged settings, LM Studio connected and Claude Code's state
    // without a server; the manual steps of Cursor and ChatGPT open.
    postup,
};

std::shared_ptr<PAModel> ukazkaPripojeni(UkazkaPripojeni ukazka);

}  // namespace kvelo
