#pragma once

#include <QString>

#include <functional>

// Announcements to a screen reader: a sentence spoken at once, outside any
// control's own name or value.
namespace kvelo::Ohlas {

// Posts an alert with the text for the application's accessibility tree, or
// hands it to the recorder a test installed.
void ohlas(const QString& text);

// Tests install a recorder instead of the accessibility event; an empty
// function puts the real form back.
void nastavZaznam(std::function<void(const QString&)> zaznam);

}  // namespace kvelo::Ohlas
