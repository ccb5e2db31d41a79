#include "selftest/waves/VlnaCSamotest.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// Wave C passes on this build; the project runs this case in two more time
// zones as well.
TEST(Samotesty, VlnaC) {
    const QStringList selhani = samotestVlnyC();
    EXPECT_EQ(selhani, QStringList()) << selhani.join(u'\n').toStdString();
}

}  // namespace
}  // namespace kvelo
