/*
 * Converts a track to its stored text and back; reading is handed textStopy itself, so the
 * spellings stand in one place.
 */
#include "store/Stopa.h"

#include "core/SurovyText.h"

namespace kvelo {

QString textStopy(Stopa stopa) {
    switch (stopa) {
        case Stopa::mic:
            return QStringLiteral("mic");
        case Stopa::system:
            return QStringLiteral("system");
        case Stopa::mono:
            return QStringLiteral("mono");
    }
    return {};
}

std::optional<Stopa> stopaZTextu(const QString& text) {
    // A new track must join this list too.
    return zeSurovehoTextu(text, {Stopa::mic, Stopa::system, Stopa::mono}, textStopy);
}

}  // namespace kvelo
