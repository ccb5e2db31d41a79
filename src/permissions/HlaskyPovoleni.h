#pragma once

#include <QString>

#include <optional>

// The sentences about a missing permission or a transcripts folder the
// application may not use, and the settings address where the user fixes
// what a warning names. The addresses are the keys of the desktop's
// settings table (core/NastaveniSystemu.h), which opens them.
namespace kvelo::HlaskyPovoleni {

QString mikrofonNepovolen();
// No sound server answers, so nothing can be recorded.
QString serverNebezi();
// The same in the few words of a title or a button's second line.
QString serverNebeziKratce();
QString zvukNepovolen();
// `slozka`: the folder's name or path as the caller gives it.
QString slozkaNepristupna(const QString& slozka);
// Where the warning shows instead: the panel's menu, or, `bezListy`, the
// menu's window.
QString oznameniVypnuta(bool bezListy);

// The settings address for a warning text: the first row of the table whose
// fragment the lower-cased text contains; none when no row matches.
std::optional<QString> panel(const QString& text);

}  // namespace kvelo::HlaskyPovoleni
