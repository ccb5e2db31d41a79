#include "ui/pruvodce/PruvodceKrokPojmenovani.h"

#include "app/pruvodce/PruvodceModel.h"
#include "core/KliceNastaveni.h"
#include "ui/pruvodce/PruvodceVolba.h"
#include "wizard/UlozistePruvodceKV.h"

#include "KrokPruvodceTestu.h"
#include "TextyKroku.h"

#include <QTest>

namespace kvelo {
namespace {

class PojmenovaniTest : public test::KrokPruvodceTestu {
protected:
    PruvodceKrokPojmenovani& krok(bool dostupne) {
        n.sluzby.pojmenovaniDostupne = dostupne;
        otevri(PruvodceKrok::pojmenovani);
        return ukaz(new PruvodceKrokPojmenovani(*model));
    }
};

// Unavailable naming: the yes card takes no click and the warning comes
// first; "no" is stored with its source at once and moves on.
TEST_F(PojmenovaniTest, UnavailableNamingLeavesOnlyNoAndStoresIt) {
    PruvodceKrokPojmenovani& k = krok(false);
    EXPECT_FALSE(k.ano().isEnabled());
    EXPECT_TRUE(k.ne().isEnabled());
    // The warning says where naming is switched on later; the note on
    // changing the choice would repeat it.
    EXPECT_EQ(test::symbolyPoznamek(*okno), (QStringList{"exclamationmark.triangle", "lock"}));
    QTest::mouseClick(&k.ano(), Qt::LeftButton);
    EXPECT_EQ(model->volby().pojmenovaniVCloudu, std::nullopt);
    EXPECT_EQ(model->krok(), PruvodceKrok::pojmenovani);

    QTest::mouseClick(&k.ne(), Qt::LeftButton);
    EXPECT_EQ(n.uloziste->nactiVolby().pojmenovaniVCloudu, false);
    const auto* kv = dynamic_cast<UlozistePruvodceKV*>(n.uloziste.get());
    ASSERT_NE(kv, nullptr);
    EXPECT_EQ(kv->hodnota(PolozkyNastaveni::pruvodce::pojmenovaniVCloudZdroj).toString(),
              QStringLiteral("pruvodce"));
    EXPECT_EQ(model->krok(), PruvodceKrok::projekty);
}

// The cards show the stored answer: neither before a choice, then the
// chosen one with its tick and "Vybráno" for screen readers.
TEST_F(PojmenovaniTest, TheCardsShowTheStoredAnswer) {
    PruvodceKrokPojmenovani& k = krok(true);
    EXPECT_EQ(test::symbolyPoznamek(*okno), (QStringList{"lock", "gearshape"}));
    EXPECT_FALSE(k.ano().vybrano());
    EXPECT_FALSE(k.ne().vybrano());
    EXPECT_TRUE(k.ano().accessibleDescription().isEmpty());

    QTest::mouseClick(&k.ano(), Qt::LeftButton);
    EXPECT_EQ(model->krok(), PruvodceKrok::projekty);
    EXPECT_TRUE(k.ano().vybrano());
    EXPECT_FALSE(k.ne().vybrano());
    EXPECT_EQ(k.ano().accessibleDescription(), PruvodceText::a11yVybrano());
    EXPECT_TRUE(k.ne().accessibleDescription().isEmpty());
}

}  // namespace
}  // namespace kvelo
