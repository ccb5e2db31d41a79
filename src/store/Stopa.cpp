#include "store/Stopa.h"

namespace kvelo {

QString textStopy(Stopa stopa) {
    switch (stopa) {
        case Stopa::mic: return QStringLiteral("mic");
        case Stopa::system: return QStringLiteral("system");
        case Stopa::mono: return QStringLiteral("mono");
    }
    return {};
}

std::optional<Stopa> stopaZTextu(const QString& text) {
    for (Stopa stopa : {Stopa::mic, Stopa::system, Stopa::mono}) {
        if (text == textStopy(stopa)) {
            return stopa;
        }
    }
    return std::nullopt;
}

}  // namespace kvelo
