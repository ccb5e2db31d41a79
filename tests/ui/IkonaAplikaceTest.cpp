#include "ui/IkonaAplikace.h"

#include "brand/Ikona.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// Whatever size a panel or a task switcher asks for, the icon is the mark
// drawn at that size, not another size scaled; a wide request gets it
// centred.
TEST(IkonaAplikace, KreslenaVKazdeVelikosti) {
    const QIcon ikona = ikonaAplikace();
    ASSERT_FALSE(ikona.isNull());
    EXPECT_FALSE(ikona.availableSizes().isEmpty());
    for (const int velikost : {16, 20, 37, 48, 96, 300}) {
        SCOPED_TRACE(velikost);
        const QImage obraz = ikona.pixmap(QSize(velikost, velikost))
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(obraz, KveloZnacka::obrazekIkony(velikost, KveloZnacka::Vzhled::svetly)
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    const QImage siroka = ikona.pixmap(QSize(64, 32)).toImage();
    EXPECT_EQ(siroka.size(), QSize(64, 32));
    EXPECT_EQ(qAlpha(siroka.pixel(2, 16)), 0);
    EXPECT_GT(qAlpha(siroka.pixel(32, 16)), 0);
}

}  // namespace
}  // namespace kvelo
