#pragma once

#include "store/Prepis.h"

#include <QString>

#include <optional>

// The verbatim stretches of one transcript that the reading tools hand out:
// a range of the call by time, the paragraphs around a moment, and the
// paragraphs around the places where a phrase was said. Times are whole
// seconds from the start of the call; answers are English apart from the
// transcript itself.
namespace kvelo::MCPUryvek {

struct CasovyRozsah {
    double od = 0;
    // Nothing: to the end of the call.
    std::optional<double> doCasu;
};

// A moment as "hh:mm:ss", "mm:ss" or seconds, brackets of a copied time
// stamp allowed. Throws MCPChybaNastroje naming the argument.
double cas(const QString& text, const QString& argument);

// "00:10:00-00:20:00", "12:00-" (to the end) or "-90" (from the start).
// Throws MCPChybaNastroje.
CasovyRozsah rozsah(const QString& text);

// The paragraphs that start in the range, with the one already running at
// its start, in the transcript's own form or as plain lines.
QString cast(const Prepis& prepis, double od, std::optional<double> doCasu, bool plain);

// The paragraph at the moment and `okoli` paragraphs on each side.
QString kolemCasu(const Prepis& prepis, double cas, int okoli);

// The paragraphs that hold the phrase (else all its words), each with
// `okoli` paragraphs on each side; windows that touch are merged.
QString kolemVyrazu(const Prepis& prepis, const QString& dotaz, int okoli);

}  // namespace kvelo::MCPUryvek
