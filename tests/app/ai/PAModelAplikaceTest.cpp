#include "app/ai/PAModelAplikace.h"

#include "ZaznamSluzeb.h"
#include "mcp/DenikAI.h"
#include "store/Knihovna.h"

#include "Cekani.h"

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

// The running application's panel shows what AI really gets: the library's
// confidential projects and the journal's newest lines, read again when
// another process appends to the journal or the library's projects change
// while the panel is watched.
TEST(PAModelAplikace, TheCheckFollowsTheLibraryAndTheJournal) {
    Knihovna& knihovna = Knihovna::shared();
    const auto pridej = [&](const QString& nazev) {
        Projekt projekt;
        projekt.nazev = nazev;
        projekt.duverny = true;
        bool hotovo = false;
        knihovna.pridejProjekt(projekt, [&hotovo] { hotovo = true; });
        return test::dockejSUdalostmi([&] { return hotovo; });
    };
    const auto zapis = [](int kolik) {
        for (int i = 0; i < kolik; ++i) {
            DenikAI::zapis(DenikAI::zaznam(QStringLiteral("claude-ai"),
                                           QStringLiteral("search_transcripts"), {},
                                           QStringLiteral("ok"), QDateTime::currentDateTimeUtc()));
        }
    };
    ASSERT_TRUE(pridej(QStringLiteral("Personální")));
    zapis(3);

    test::ZaznamSluzeb sluzby;
    PAModelAplikace aplikace(sluzby, &knihovna);
    PAModel& model = aplikace.model();
    // What the panel does when it shows.
    model.obnovKontrolu();
    model.zacniSledovat();
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return model.kontrola().has_value(); }));
    EXPECT_TRUE(model.kontrola()->duverne.contains(QStringLiteral("Personální")));
    const qsizetype pred = model.kontrola()->radky.size();
    EXPECT_GE(pred, 3);

    zapis(2);
    EXPECT_TRUE(test::dockejSUdalostmi([&] {
        return model.kontrola()->radky.size() ==
               std::min<qsizetype>(PAKontrola::pocetRadku, pred + 2);
    }));
    ASSERT_TRUE(pridej(QStringLiteral("Zdraví")));
    EXPECT_TRUE(test::dockejSUdalostmi([&] {
        return model.kontrola()->duverne.contains(QStringLiteral("Zdraví"));
    })) << model.kontrola()->duverne.join(u',').toStdString();
    model.prestanSledovat();
}

}  // namespace
}  // namespace kvelo
