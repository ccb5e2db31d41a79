#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace kvelo {

// The application's appearance; stored as its raw text.
enum class Vzhled {
    system,  // follow the desktop
    svetly,  // light
    tmavy,   // dark
};

QList<Vzhled> vsechnyVzhledy();
QString textVzhledu(Vzhled vzhled);
// Exactly one of the raw texts; any other text is no appearance.
std::optional<Vzhled> vzhledZTextu(const QString& text);
// The label in the settings window and the main menu.
QString popis(Vzhled vzhled);

}  // namespace kvelo
