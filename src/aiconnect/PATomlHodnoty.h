#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Reading and writing single TOML values.
namespace kvelo::PATomlHodnoty {

// The string a value's source text holds when it is a single-line basic or
// literal string.
std::optional<QString> retezec(const QString& hodnota);

// The strings when the value is an array of single-line strings.
std::optional<QStringList> poleRetezcu(const QString& hodnota);

// The text as a TOML basic string, quotes included.
QString zakladni(const QString& text);

// The text of a basic string given with both its quotes; throws PATomlChyba
// with offsets counted from the opening quote.
QString dekodujZakladni(const QByteArray& bajty);

}  // namespace kvelo::PATomlHodnoty
