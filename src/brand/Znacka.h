#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The texts that identify the product. Values only; every member may be read
// from any thread.
namespace kvelo::Znacka {

// The product's display name, as sentences that name the application use it:
// the build's information-list value CFBundleName by the rule of nazevZ().
// Worked out once.
QString nazev();

// The rule behind nazev() for a given information-list value: the value
// without the spaces and tabs at its ends (line breaks stay), or "Kvelo"
// when it is missing or nothing else is left.
QString nazevZ(const std::optional<QString>& hodnota);

// The e-mail address of the product's support: the recipient of the
// diagnostic report.
QString podpora();

// The product's former name, first with its Czech diacritics, then without
// them. No sentence the user reads may contain either.
QStringList drivejsiNazvy();

}  // namespace kvelo::Znacka
