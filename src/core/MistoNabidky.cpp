/*
 * Builds the Czech phrases for the menu's place around the name from Znacka; no-break spaces keep
 * one-letter prepositions with the next word, and vNabidce quotes titulekOkna so that text and
 * window title match.
 */
#include "core/MistoNabidky.h"

#include "brand/Znacka.h"

namespace kvelo::MistoNabidky {

QString titulekOkna() {
    return Znacka::nazev() + QStringLiteral(" – nabídka");
}

QString otevriKvelo(bool bezListy) {
    return bezListy
               ? QStringLiteral("Spusť ") + Znacka::nazev() +
                     QStringLiteral(" z\u00A0nabídky aplikací")
               : QStringLiteral("Otevři ") + Znacka::nazev() + QStringLiteral(" v\u00A0panelu");
}

QString vNabidce(bool bezListy) {
    return bezListy ? QStringLiteral("v\u00A0okně „") + titulekOkna() + QStringLiteral("“")
                    : QStringLiteral("v\u00A0panelu");
}

}  // namespace kvelo::MistoNabidky
