#pragma once

#include <QString>

#include <optional>

namespace kvelo {

// An sRGB colour with components from 0 to 1. The store stays free of the
// GUI library; views turn it into their own colour type.
struct Barva {
    double cervena = 0;
    double zelena = 0;
    double modra = 0;
    double pruhlednost = 1;

    bool operator==(const Barva&) const = default;

    // "#" (optional) and exactly six hexadecimal digits, blanks and tabs
    // around them allowed; anything else gives nothing.
    static std::optional<Barva> zHex(const QString& text);

    // The standard grey that stands in for a colour that cannot be read.
    static Barva seda();
};

}  // namespace kvelo
