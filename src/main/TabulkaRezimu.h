#pragma once

#include "main/Rezim.h"

#include <QStringList>

#include <optional>
#include <span>
#include <utility>

namespace kvelo {

// Every face of the program in the fixed order in which the entry tests
// them, whatever their order on the command line; the tray application
// last, with an empty option, for a line that names no mode.
std::span<const Rezim> tabulkaRezimu();

// The row whose option or second spelling the argument is; none for the
// application, which has no option of its own.
const Rezim* rezimSVolbou(const QString& argument);

// The row that owns the argument as one of its options, with that option.
std::optional<std::pair<const Rezim*, const VolbaRezimu*>> volbaRezimu(const QString& argument);

// The row that decides: the first of the table whose option or second
// spelling is on the command line, the application when there is none.
// Arguments after "--simuluj-spolehlivost" are that mode's, not options.
const Rezim& zvolRezim(const QStringList& argumenty);

}  // namespace kvelo
