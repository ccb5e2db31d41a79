#pragma once

#include "permissions/VyzvaPovoleni.h"

#include <QStringList>

#include <functional>

namespace kvelo {

// The prompt decision as the permission suite calls it: state, then the
// flags stavajici, pruvodceDokoncen, poMigraci and pruvodceZavren.
using RozhodnutiVyzvy = std::function<std::optional<KontrolaPovoleni::Vyzva>(
    const KontrolaPovoleni::Stav&, bool, bool, bool, bool)>;

// Which permissions count as missing, when and how the start-up prompt
// comes, the test override of the state, where important messages go without
// notifications and the sentences a recording start shows while it waits.
// Pure: touches no file, setting or environment. The second form decides the
// prompts with `vyhodnot` instead of the production rule, so that a check can
// be shown to catch a broken rule.
QStringList samotestPovoleni();
QStringList samotestPovoleni(const RozhodnutiVyzvy& vyhodnot);

}  // namespace kvelo
