#pragma once

#include <QString>

#include <optional>

namespace kvelo::Balicek {

// The identifier of the running build (the bundle identifier); none when the
// build carries none.
std::optional<QString> identifikator();

// The program's version, as the build was configured ("0.1.0").
QString verze();

// The value of a key of the build's information list; none when the build
// does not carry that key.
std::optional<QString> informace(const QString& klic);

}  // namespace kvelo::Balicek
