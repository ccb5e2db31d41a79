#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>
#include <vector>

// The small part of YAML that a transcript's front matter needs: deciding
// when a scalar must be quoted, writing it double-quoted, and reading quoted
// scalars and the speaker list back. Nothing here fails; whatever cannot be
// read as quoted is taken as plain text, so a hand-edited header never loses
// a value.
namespace kvelo::ModelYAML {

// True when a plain value would be read by YAML as something other than this
// text (a number, a date, a boolean, a flow collection, a comment...).
bool potrebujeUvozovky(const QString& v);

// The value as a double-quoted scalar, quotes included.
QString uvozovky(const QString& v);

struct Uvozeny {
    QString text;
    std::size_t konec;  // index just after the closing quote
};

// Reads the single- or double-quoted value whose opening quote is at `od`;
// nothing when the scalars run out before the closing quote.
std::optional<Uvozeny> ctiUvozovky(const std::vector<char32_t>& skalary, std::size_t od);

// A raw key or scalar value: unquoted when it is quoted and closed, else the
// trimmed text as it stands.
QString text(const QString& v);

// The speaker list: a flow list in square brackets or comma-separated names.
QStringList seznam(const QString& v);

}  // namespace kvelo::ModelYAML
