#pragma once

#include <QString>

#include <array>
#include <optional>

namespace kvelo {

// The local AI clients whose configuration Kvelo can edit, in the order of
// the catalogue and of the panel's rows.
enum class PAKlientID { claudeDesktop, chatgpt, cursor, vscode, lmstudio, claudeCode };

inline constexpr std::array<PAKlientID, 6> vsechnyKlienty{
    PAKlientID::claudeDesktop, PAKlientID::chatgpt,  PAKlientID::cursor,
    PAKlientID::vscode,        PAKlientID::lmstudio, PAKlientID::claudeCode};

// The identifier's text ("claudeDesktop", …): the name of the client's backup
// folder and the key that rows are stored under.
QString textKlienta(PAKlientID id);
// The identifier whose text is exactly `text` (letter case included);
// nothing for any other text, the empty one too.
std::optional<PAKlientID> klientZTextu(const QString& text);

}  // namespace kvelo
