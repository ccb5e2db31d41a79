// Taking over an older copy of a model file instead of downloading it.
#include "StahovaniModelu.h"
#include "TestovaciDomov.h"
#include "TestovaciSoubory.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using D = StavModelu::Druh;
using Prevzeti = test::StahovaniModelu;

// Copies the file `z` into `slozka` under the same name and answers the new path. A `delka` of
// zero or more shortens the copy, -1 keeps its full size; `poskodit` changes the content but not
// the size.
QString kopiruj(const QString& z, const QString& slozka, qint64 delka = -1, bool poskodit = false) {
    QByteArray data = test::prectiSoubor(z);
    EXPECT_FALSE(data.isEmpty()) << z.toStdString();
    if (delka >= 0) {
        data.truncate(delka);
    }
    if (poskodit) {
        // Flipping one bit is enough to change the digest. The data must not be empty here.
        data[0] = char(data[0] ^ 0x01);
    }
    const QString cil = slozka + "/" + QFileInfo(z).fileName();
    test::zapisSoubor(cil, data);
    return cil;
}

TEST_F(Prevzeti, AGoodOlderCopyIsTakenOverWithoutNetwork) {
    const ModelWhisper m = model("m", 5000);
    const QString starsi = kopiruj(zdroj_ + "/m.bin", slozka_ + "/../starsi");
    // A leftover temporary copy is already in the way; the takeover must succeed despite it and
    // leave none behind.
    test::zapisSoubor(slozka_ + "/m.bin.kopie", {});
    prostredi_.starsiSlozky = {slozka_ + "/../starsi"};
    auto s = spravce({m});
    ASSERT_TRUE(dobehni(*s));
    EXPECT_EQ(s->stav(m), StavModelu::pripraven(s->cesta(m)));
    // The older copy sufficed, so the server was not asked at all.
    EXPECT_TRUE(server_->pozadavky().isEmpty());
    // The model is copied, not moved: the older folder keeps its file.
    EXPECT_TRUE(QFileInfo::exists(starsi));
    EXPECT_FALSE(QFileInfo::exists(slozka_ + "/m.bin.kopie"));
}

TEST_F(Prevzeti, ThePreparedFolderIsTaggedToStayOutOfBackups) {
    const ModelWhisper m = model("m", 5000);
    kopiruj(zdroj_ + "/m.bin", slozka_ + "/../starsi");
    prostredi_.starsiSlozky = {slozka_ + "/../starsi"};
    auto s = spravce({m});
    ASSERT_TRUE(dobehni(*s));
    EXPECT_TRUE(test::prectiSoubor(slozka_ + "/CACHEDIR.TAG")
                    .startsWith("Signature: 8a477f597d28d172789f06886806bc55"));
}

TEST_F(Prevzeti, UnfitCopiesAreLeftAloneAndTheModelIsDownloaded) {
    struct Pripad {
        const char* nazev;
        qint64 delka;
        bool poskodit;
        bool overuje;
    };
    // A copy of 4999 bytes is refused by its size alone, without hashing. One of the right size
    // with a flipped bit is found out by its digest.
    const Pripad pripady[] = {{"kratsi", 4999, false, false}, {"jinyOtisk", -1, true, true}};
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // The recorded states are shared by the cases, so they are cleared to count one case at a
        // time.
        historie_.clear();
        const ModelWhisper m = model(p.nazev, 5000);
        const QString starsi =
            kopiruj(zdroj_ + "/" + m.soubor, slozka_ + "/../starsi", p.delka, p.poskodit);
        const QByteArray predtim = test::prectiSoubor(starsi);
        prostredi_.starsiSlozky = {slozka_ + "/../starsi"};
        auto s = spravce({m});
        ASSERT_TRUE(dobehni(*s));
        EXPECT_EQ(s->stav(m).druh, D::pripraven);
        const auto druhy = prubeh(m.id);
        // The downloaded file is verified in both cases, once. The damaged copy adds a
        // verification of its own, which makes two.
        EXPECT_EQ(std::count(druhy.begin(), druhy.end(), D::overuje), p.overuje ? 2 : 1);
        // An unfit copy is neither deleted nor repaired.
        EXPECT_EQ(test::prectiSoubor(starsi), predtim);
    }
    // One download for each of the two cases.
    EXPECT_EQ(server_->pozadavky().size(), 2);
}

TEST_F(Prevzeti, TheFirstGoodCopyInFolderOrderWins) {
    const ModelWhisper m = model("m", 5000);
    kopiruj(zdroj_ + "/m.bin", slozka_ + "/../poskozena", -1, true);
    kopiruj(zdroj_ + "/m.bin", slozka_ + "/../dobra");
    // The first folder does not exist and the second holds a damaged copy; neither may end the
    // search before the third.
    prostredi_.starsiSlozky = {slozka_ + "/../chybi", slozka_ + "/../poskozena",
                               slozka_ + "/../dobra"};
    auto s = spravce({m});
    ASSERT_TRUE(dobehni(*s));
    EXPECT_EQ(s->stav(m).druh, D::pripraven);
    EXPECT_TRUE(server_->pozadavky().isEmpty());
}

TEST_F(Prevzeti, AFolderThatCannotBeMadeStopsTheRunOnTheFirstMissingModel) {
    const ModelWhisper a = model("a", 5000);
    const ModelWhisper b = model("b", 5000);
    // An ordinary file stands where a parent folder is needed, so making "soubor/modely" fails
    // with ENOTDIR, which is errno 20 on Linux.
    test::zapisSoubor(slozka_ + "/soubor", {});
    auto s = std::make_unique<SpravceModelu>(QList<ModelWhisper>{a, b}, slozka_ + "/soubor/modely",
                                             prostredi_);
    ASSERT_TRUE(dobehni(*s));
    EXPECT_EQ(s->stav(a), StavModelu::chybou(ChybaModelu::zapis("POSIX 20"), 0));
    // A folder that cannot be made would fail for every model, so the run ends and the second one
    // stays merely missing.
    EXPECT_EQ(s->stav(b), StavModelu::chybi());
    EXPECT_TRUE(server_->pozadavky().isEmpty());
}

}  // namespace
}  // namespace kvelo
