#include "app/DohledModelu.h"

#include "ZaznamOken.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// While the first-run guide is open it takes care of the speech model, so
// the readiness check counts the model as being prepared even with no
// download running; without the guide and the models nothing is.
TEST(DohledModelu, TheOpenGuidePreparesTheModel) {
    test::ZaznamOken okna;
    EXPECT_FALSE(DohledModelu::modelSeChysta(nullptr));
    okna.pruvodce = true;
    EXPECT_TRUE(DohledModelu::modelSeChysta(nullptr));
}

}  // namespace
}  // namespace kvelo
