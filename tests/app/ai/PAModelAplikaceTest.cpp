#include "app/ai/PAModelAplikace.h"

#include "ZaznamSluzeb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// Run from an AppImage, the program lies in the image's mount, a temporary
// place that is gone once it quits: clients are given the image file, and
// connecting is not refused.
TEST(PAModelAplikace, FromAnAppImageClientsStartTheImageFile) {
    // Any executable in a permanent place stands in for the image file.
    const QString obraz = QStandardPaths::findExecutable(QStringLiteral("true"));
    ASSERT_FALSE(obraz.isEmpty());
    ASSERT_EQ(qputenv("APPIMAGE", obraz.toUtf8()), true);
    ASSERT_EQ(
        qputenv("APPDIR", QFile::encodeName(
                              QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath())),
        true);
    test::ZaznamSluzeb sluzby;
    PAModelAplikace aplikace(sluzby);
    qunsetenv("APPIMAGE");
    qunsetenv("APPDIR");

    EXPECT_EQ(aplikace.model().binarka(), obraz);
    EXPECT_TRUE(aplikace.model().spravce().binarkaJeTrvala());
}

}  // namespace
}  // namespace kvelo
