#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <optional>

namespace kvelo {

// Why a run must not go ahead over the data it is about to use, or nothing
// when it may. A test build always runs over separated folders only; the
// production build does so too when `jenOddelene` is set. The reason is a
// Czech sentence without the option's name.
std::optional<QString> duvodOdmitnutiTestovacihoBehu(const std::optional<QString>& bundleID,
                                                     const QProcessEnvironment& prostredi,
                                                     const QString& podpora,
                                                     const QString& knihovna, const QString& domov,
                                                     const QString& produkcniID, bool jenOddelene);

}  // namespace kvelo
