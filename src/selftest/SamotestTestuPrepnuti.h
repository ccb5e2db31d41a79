#pragma once

#include "devicetest/TestPrepnutiMereni.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kvelo {

// The seam analysis as the device-switch suite calls it: previous file and
// where it starts in the reference, next file and where a seamless join puts
// it, the reference, its energy sums, its rate, its shift and the search
// range.
using AnalyzaPredelu = std::function<TestObsahPredelu(
    const QString& p, double offsetP, const QString& n, double offsetN,
    const std::vector<float>& ref, const std::vector<double>& energie, double rRef,
    double posunReference, double rozsah)>;

// The analysis of the device-switch test on segment files of known content:
// a seamless join, 120 ms missing, 80 ms doubled, 60 ms missing at 24 kHz,
// foreign sound, and a 60 ms run of zeros. Works in a temporary folder of its
// own and removes it. The second form measures the seams with `analyza`
// instead of the test's own, so that a check can be shown to catch a broken
// analysis.
QStringList samotestTestuPrepnuti();
QStringList samotestTestuPrepnuti(const AnalyzaPredelu& analyza);

}  // namespace kvelo
