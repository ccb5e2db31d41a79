/*
 * Maps client identifiers to fixed texts and back; the way back tries the identifiers in
 * vsechnyKlienty through the way there, so that each text is spelled only once.
 */
#include "aiconnect/PAKlientID.h"

namespace kvelo {

QString textKlienta(PAKlientID id) {
    switch (id) {
        case PAKlientID::claudeDesktop:
            return QStringLiteral("claudeDesktop");
        case PAKlientID::chatgpt:
            return QStringLiteral("chatgpt");
        case PAKlientID::cursor:
            return QStringLiteral("cursor");
        case PAKlientID::vscode:
            return QStringLiteral("vscode");
        case PAKlientID::lmstudio:
            return QStringLiteral("lmstudio");
        case PAKlientID::claudeCode:
            return QStringLiteral("claudeCode");
    }
    // Reached only by a value outside the enumeration; the listed identifiers all have a text, so
    // an empty one matches none.
    return {};
}

std::optional<PAKlientID> klientZTextu(const QString& text) {
    for (const PAKlientID id : vsechnyKlienty) {
        if (textKlienta(id) == text) {
            return id;
        }
    }
    return std::nullopt;
}

}  // namespace kvelo
