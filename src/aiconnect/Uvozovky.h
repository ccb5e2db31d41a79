#pragma once

#include <QString>

namespace kvelo {

// A text between double quotes, as JSON and TOML basic strings write it: a
// quote, a backslash, a tab, a line feed and a carriage return by their short
// escapes, and every other UTF-16 unit that `uniknout` names as backslash,
// u and four hexadecimal digits, upper case when `velkaPismena` is set.
QString vUvozovkach(const QString& text, bool (*uniknout)(char16_t), bool velkaPismena);

}  // namespace kvelo
