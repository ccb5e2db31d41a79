#pragma once

#include "app/ai/PAModel.h"

#include <memory>

namespace kvelo {

// The panel's sample states for the renders, each a model over a machine of
// its own in a temporary home; the machine goes with the last reference to
// the model.
enum class UkazkaPripojeni {
    zadnyKlient,
    // Claude connected while it runs (so it asks for a restart), ChatGPT not
    // connected, Cursor's name taken by another server, VS Code starting
    // another copy of Kvelo, LM Studio's settings damaged and Claude Code
    // connected through its program; with the sample access check.
    klienti,
    // The same, with Cursor's manual steps open.
    postup,
    // A damaged project list: AI gets nothing, and no access yet.
    necitelneProjekty,
};

std::shared_ptr<PAModel> ukazkaPripojeni(UkazkaPripojeni ukazka);

}  // namespace kvelo
