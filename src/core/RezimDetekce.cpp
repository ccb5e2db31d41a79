/*
 * Ties each call detection mode to its stored text and its settings label. Reading back hands the
 * mode list and textRezimu to zeSurovehoTextu, so the stored spellings stand in one place.
 */
#include "core/RezimDetekce.h"

#include "core/SurovyText.h"

namespace kvelo {

QList<RezimDetekce> vsechnyRezimyDetekce() {
    // These are the candidates rezimZTextu passes on, so a new mode has to be added here too.
    return {RezimDetekce::odpocet, RezimDetekce::zeptat, RezimDetekce::automaticky,
            RezimDetekce::vypnuto};
}

QString textRezimu(RezimDetekce rezim) {
    switch (rezim) {
        case RezimDetekce::odpocet:
            return QStringLiteral("odpocet");
        case RezimDetekce::zeptat:
            return QStringLiteral("zeptat");
        case RezimDetekce::automaticky:
            return QStringLiteral("automaticky");
        case RezimDetekce::vypnuto:
            return QStringLiteral("vypnuto");
    }
    // Every mode returns above; only a value outside the enum gets here and yields a null string.
    return {};
}

std::optional<RezimDetekce> rezimZTextu(const QString& text) {
    return zeSurovehoTextu(text, vsechnyRezimyDetekce(), textRezimu);
}

QString popis(RezimDetekce rezim) {
    switch (rezim) {
        case RezimDetekce::odpocet:
            return QStringLiteral("Nabídnout a\u00A0po odpočtu nahrát");
        case RezimDetekce::zeptat:
            return QStringLiteral("Jen nabídnout");
        case RezimDetekce::automaticky:
            return QStringLiteral("Nahrávat hned bez ptaní");
        case RezimDetekce::vypnuto:
            return QStringLiteral("Vypnuto");
    }
    return {};
}

}  // namespace kvelo
