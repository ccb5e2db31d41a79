#pragma once

namespace kvelo::aec {

// The version that --version and the statistics line report.
inline constexpr char verze[] = "1.1";

}  // namespace kvelo::aec
