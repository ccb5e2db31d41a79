/*
 * Gives each appearance its stored text and its Czech label, and reads stored text back by
 * offering the same texts for comparison, so writing and reading cannot drift apart.
 */
#include "core/Vzhled.h"

#include "core/SurovyText.h"

namespace kvelo {

// vzhledZTextu passes this list as its candidates, so a value left out could be stored but not
// read back.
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
    // Reached only by a value outside the enumeration; the text is then null.
    return {};
}

std::optional<Vzhled> vzhledZTextu(const QString& text) {
    return zeSurovehoTextu(text, vsechnyVzhledy(), textVzhledu);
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
