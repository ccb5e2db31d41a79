// The wizard's view of the transcription model, over a real model manager
// and its folder.

#include "app/pruvodce/ModelPrepisuZeSpravce.h"

#include "TestovaciDomov.h"
#include "models/SpravceModelu.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// Puts the file into the model folder by hand and lets the manager look again, so the states
// change without any download. The subscriber should get a state only when it differs from the
// last one.
TEST(ModelPrepisuZeSpravce, FollowsTheManagerAndDropsRepeatedStates) {
    const QByteArray obsah = "model\n";
    // The size and the hash are computed from `obsah`, so writing the same bytes below makes a
    // file that the manager can accept as this model.
    const ModelWhisper maly{
        QStringLiteral("maly"), QStringLiteral("maly.bin"),
        QUrl(QStringLiteral("http://127.0.0.1:9/maly.bin")), obsah.size(),
        QString::fromLatin1(QCryptographicHash::hash(obsah, QCryptographicHash::Sha256).toHex())};
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("modely"));
    SpravceModelu spravce({maly}, slozka);
    ModelPrepisuZeSpravce model(spravce);
    EXPECT_EQ(model.stav(), PruvodceStavModelu::ceka(0, obsah.size()));

    QList<PruvodceStavModelu> stavy;
    auto odber = model.sleduj([&](const PruvodceStavModelu& s) { stavy.append(s); });
    spravce.zkontroluj();
    // The second look finds the same state and must not reach the subscriber again.
    spravce.zkontroluj();
    EXPECT_EQ(stavy, QList<PruvodceStavModelu>{PruvodceStavModelu::ceka(0, obsah.size())});

    QFile soubor(QDir(slozka).filePath(maly.soubor));
    ASSERT_TRUE(soubor.open(QIODevice::WriteOnly));
    soubor.write(obsah);
    soubor.close();
    spravce.zkontroluj();
    ASSERT_EQ(stavy.size(), 2);
    EXPECT_NE(stavy.back(), stavy.front());

    // Ended: nothing more arrives.
    odber.reset();
    // Removing the file changes the state once more, so a subscription that was still alive would
    // add a third entry.
    ASSERT_TRUE(QFile::remove(soubor.fileName()));
    spravce.zkontroluj();
    EXPECT_EQ(stavy.size(), 2);
}

}  // namespace
}  // namespace kvelo
