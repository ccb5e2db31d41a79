#pragma once

#include <QStringList>

namespace kvelo::bench {

// Everyday Czech words of a work call, for generated transcripts whose
// words repeat the way real talk does.
inline const QStringList& slovaHovoru() {
    static const QStringList slova = {
        "dobrý",  "den",      "tak",       "jak",       "jsme",    "se",      "bavili",  "minule",
        "zítra",  "v",        "deset",     "dorazí",    "technik", "podívá",  "na",      "kameru",
        "pošli",  "mi",       "prosím",    "ještě",     "dneska",  "faktura", "projekt", "termín",
        "výroba", "zpoždění", "součástky", "marketing", "kampaň",  "schůzka", "čtvrtek", "jasně",
    };
    return slova;
}

}  // namespace kvelo::bench
