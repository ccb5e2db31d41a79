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

// Why a test build must not run over the settings of the real installation:
// KVELO_NASTAVENI names its domain (or the earlier edition's). Nothing in
// the production build, or when the settings are redirected elsewhere or
// not at all; every mode and the application ask it, also those that need
// no other redirection. A Czech sentence without the option's name.
std::optional<QString> duvodOdmitnutiSkutecneDomeny(const std::optional<QString>& bundleID,
                                                    const QProcessEnvironment& prostredi,
                                                    const QString& produkcniID);

// Why the settings redirection `presmerovani` (KVELO_NASTAVENI) cannot be
// used, or nothing when it can or is unset. A value that is not a plain
// domain name (a file path, say) opens no domain, and a run that went on
// would read and write the real settings in its place: it must stop before
// it touches anything. The production and the earlier domain names are
// plain names; they count as no redirection, which the guard above judges.
// A Czech sentence without the option's name.
std::optional<QString> vadnePresmerovaniNastaveni(const QString& presmerovani);

}  // namespace kvelo
