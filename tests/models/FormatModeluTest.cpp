#include "models/FormatModelu.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

TEST(FormatModelu, TimeLeftRoundsUpToWholeMinutes) {
    const std::pair<double, const char*> pripady[] = {
        {0.0, "méně než minuta"}, {59.9, "méně než minuta"}, {60.0, "1 min"},
        {61.0, "2 min"},          {3599.0, "1 h"},           {3600.0, "1 h"},
        {3601.0, "1 h 1 min"},    {7500.0, "2 h 5 min"},
    };
    for (const auto& [sekundy, text] : pripady) {
        SCOPED_TRACE(sekundy);
        EXPECT_EQ(FormatModelu::cas(sekundy), QString::fromUtf8(text));
    }
}

TEST(FormatModelu, SizesInDecimalUnits) {
    QLocale::setDefault(QLocale::c());
    const std::pair<qint64, const char*> pripady[] = {
        {-1, "0 bajtů"},         {0, "0 bajtů"},
        {999, "999 bajtů"},      {885'098, "885 kB"},
        {574'041'195, "574 MB"}, {574'926'293, "574.9 MB"},
        {999'999, "1 MB"},       {1'500'000'000, "1.5 GB"},
        {147'951'465, "148 MB"},
    };
    for (const auto& [bajty, text] : pripady) {
        SCOPED_TRACE(bajty);
        EXPECT_EQ(FormatModelu::velikost(bajty), QString::fromUtf8(text));
    }
    QLocale::setDefault(QLocale(QLocale::Czech));
    EXPECT_EQ(FormatModelu::velikost(574'926'293), QString::fromUtf8("574,9 MB"));
    QLocale::setDefault(QLocale::system());
}

}  // namespace
}  // namespace kvelo
