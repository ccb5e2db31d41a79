#pragma once

#include <QtGlobal>

// The segmented picker's measures: the track's padding around the segments
// and between them, its corners, and a segment's height and side margin.
namespace kvelo::MirySegmentu {

constexpr int vyska = 26;
constexpr int okraj = 2;
constexpr qreal polomer = 7;
constexpr int okrajTextu = 14;

}  // namespace kvelo::MirySegmentu
