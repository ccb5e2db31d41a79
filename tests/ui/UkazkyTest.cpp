#include "aiconnect/PAKatalog.h"
#include "app/ZverejnenyStav.h"
#include "app/ai/PAModel.h"
#include "koren/AppStav.h"
#include "koren/ZapojOvladac.h"
#include "snimky/UkazkoveAplikace.h"
#include "snimky/nahledy/Nahled.h"
#include "snimky/ukazky/KNUkazka.h"
#include "snimky/ukazky/UkazkyPripojeni.h"
#include "ui/LiIkonyAplikaci.h"

#include "TestovaciHodiny.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// The renders' sample desktop gives every AI client that installs a desktop
// entry an icon of its own, found as the connection panel finds it.
TEST(Ukazky, EveryAIClientWithADesktopEntryHasAnIcon) {
    const UkazkoveAplikace aplikace;
    for (const PAKlientID id : vsechnyKlienty) {
        const PAKlient& k = PAKatalog::klient(id);
        if (k.desktopID.isEmpty()) {
            continue;
        }
        const QString jmeno = QFileInfo(k.desktopID.first()).completeBaseName();
        EXPECT_FALSE(LiIkonyAplikaci::ikona(jmeno).isNull()) << jmeno.toStdString();
    }
}

// The AI tab's sample log reads a transcript of the sample library, under
// the title the library's renders show.
TEST(Ukazky, TheAILogNamesATranscriptOfTheSampleLibrary) {
    const std::shared_ptr<PAModel> model = ukazkaPripojeni(UkazkaPripojeni::klienti);
    ASSERT_TRUE(model->kontrola());
    ASSERT_FALSE(model->kontrola()->radky.isEmpty());
    const std::optional<QString> nazev = KNUkazka::nazev(QString::fromLatin1(KNUkazka::hlavniId));
    ASSERT_TRUE(nazev);
    EXPECT_TRUE(model->kontrola()->radky.first().veta.contains(*nazev))
        << model->kontrola()->radky.first().veta.toStdString();
}

// The popover's processing render tells of the recordings the library's
// processing list shows: the same applications, started at the same time,
// in the same states.
TEST(Ukazky, ThePopoverAndTheLibraryShowTheSameRecordingsInProcessing) {
    const test::TestovaciHodiny hodiny;
    zapojOvladac();
    AppStav& o = AppStav::shared();
    const QList<Nahled> vse = nahledyPopoveru(o);
    const auto zpracovani = std::find_if(vse.cbegin(), vse.cend(), [](const Nahled& n) {
        return n.stav == QStringLiteral("zpracovani");
    });
    ASSERT_NE(zpracovani, vse.cend());
    const std::unique_ptr<Scena> scena = zpracovani->vyrob();
    const auto popis = [](const QList<Seance>& seance) {
        QStringList radky;
        for (const Seance& s : seance) {
            radky << s.aplikace.value_or(QString()) + QLatin1Char(' ') +
                         s.zacatek.toString(Qt::ISODate) + QLatin1Char(' ') +
                         QString::number(static_cast<int>(s.stav));
        }
        return radky;
    };
    EXPECT_EQ(popis(o.stav().zpracovavane()), popis(KNUkazka::zpracovavane()));
}

}  // namespace
}  // namespace kvelo
