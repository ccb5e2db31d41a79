/*
 * Holds one fixed set of words, built on the first call and shared by all callers.
 */
#include "transcription/ZpStopSlova.h"

namespace kvelo {

const QSet<QString>& zpStopSlova() {
    // Entries are written as zpNormalizuj leaves them, in lower case and without diacritics:
    // "protoze" is found, "protože" is not. A new entry must have the same form, and a caller must
    // look up normalised words. The set lives until the program ends, so the returned reference
    // can be kept.
    static const QSet<QString> slova{
        "a",    "i",    "o",     "u",      "v",      "k",       "s",     "z",     "na",
        "do",   "po",   "od",    "za",     "ze",     "se",      "si",    "je",    "jsem",
        "jsi",  "jsme", "jste",  "jsou",   "byl",    "byla",    "bylo",  "by",    "bych",
        "to",   "ten",  "ta",    "ty",     "ti",     "tu",      "tam",   "tak",   "takze",
        "ale",  "jak",  "co",    "kdo",    "uz",     "jo",      "no",    "ne",    "ano",
        "nebo", "ani",  "aby",   "kdyz",   "jako",   "jen",     "taky",  "take",  "pak",
        "ted",  "tedy", "teda",  "asi",    "proste", "vlastne", "hm",    "hmm",   "ehm",
        "mm",   "eh",   "mi",    "me",     "mne",    "mu",      "ho",    "ji",    "jim",
        "nas",  "vas",  "my",    "vy",     "on",     "ona",     "oni",   "pro",   "pri",
        "pod",  "nad",  "pred",  "mezi",   "jestli", "protoze", "tady",  "tohle", "toho",
        "tom",  "tomu", "tim",   "ok",     "okej",   "jasne",   "jasny", "dobre", "dobry",
        "den",  "diky", "super", "presne", "dekuji", "dekuju",  "ahoj",  "jj",
    };
    return slova;
}

}  // namespace kvelo
