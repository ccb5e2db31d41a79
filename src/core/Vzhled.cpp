#include "core/Vzhled.h"

namespace kvelo {

QList<Vzhled> vsechnyVzhledy() {
    return {Vzhled::system, Vzhled::svetly, Vzhled::tmavy};
}

QString textVzhledu(Vzhled vzhled) {
    switch (vzhled) {
        case Vzhled::system:
            return QStringLiteral("system");
        case Vzhled::svetly:
            return QStringLiteral("svetly");
        case Vzhled::tmavy:
            return QStringLiteral("tmavy");
    }
    return {};
}

std::optional<Vzhled> vzhledZTextu(const QString& text) {
    for (const Vzhled vzhled : vsechnyVzhledy()) {
        if (text == textVzhledu(vzhled)) {
            return vzhled;
        }
    }
    return std::nullopt;
}

QString popis(Vzhled vzhled) {
    switch (vzhled) {
        case Vzhled::system:
            return QStringLiteral("Podle systému");
        case Vzhled::svetly:
            return QStringLiteral("Světlý");
        case Vzhled::tmavy:
            return QStringLiteral("Tmavý");
    }
    return {};
}

}  // namespace kvelo
