#pragma once

#include <QStringList>

// The self-test of the AI connection: the JSON and JSONC reader, every
// client's file shape, Codex's TOML file, Claude Code through an imitated
// claude program, backups, the safe file operations, the process runner and
// the panel model, each scenario on a substitute home of its own in the
// temporary folder, removed before the scenario returns. Nothing of the
// user's home is read or written.
namespace kvelo::PASamotest {

QStringList samotest();

}  // namespace kvelo::PASamotest
