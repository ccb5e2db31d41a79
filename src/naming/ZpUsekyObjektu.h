#pragma once

#include <QByteArrayView>

#include <vector>

namespace kvelo {

// The bytes from one "{" to the "}" that closes it.
struct ZpUsekObjektu {
    qsizetype od = 0;  // the "{"
    qsizetype po = 0;  // just past the "}"

    bool operator==(const ZpUsekObjektu&) const = default;
};

// Where an object with a key could lie in a model's loose answer: for each
// "{" followed by a string (after white space), a walk from it counts the
// braces outside JSON strings (a straight double quote opens and closes one,
// a backslash inside one escapes the next byte) and ends at the "}" that
// brings its depth back to 0. Each walk starts outside a string, whatever an
// earlier walk took that "{" for. The walks that close, by their "{" in
// order. Time linear in the text's length, up to a logarithmic factor,
// however many walks stay open.
std::vector<ZpUsekObjektu> zpUsekyObjektu(QByteArrayView text);

}  // namespace kvelo
