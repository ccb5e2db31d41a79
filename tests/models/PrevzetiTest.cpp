// Taking over an older copy of a model file instead of downloading it.
#include "StahovaniModelu.h"
#include "TestovaciDomov.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using D = StavModelu::Druh;
using Prevzeti = test::StahovaniModelu;

QString kopiruj(const QString& z, const QString& slozka, qint64 delka = -1, bool poskodit = false) {
    QFile zdroj(z);
    EXPECT_TRUE(zdroj.open(QIODevice::ReadOnly));
    QByteArray data = zdroj.readAll();
    if (delka >= 0) {
        data.truncate(delka);
    }
    if (poskodit) {
        data[0] = char(data[0] ^ 0x01);
    }
    QDir().mkpath(slozka);
    QFile cil(slozka + "/" + QFileInfo(z).fileName());
    EXPECT_TRUE(cil.open(QIODevice::WriteOnly));
    cil.write(data);
    return cil.fileName();
}

TEST_F(Prevzeti, AGoodOlderCopyIsTakenOverWithoutNetwork) {
    const ModelWhisper m = model("m", 5000);
    const QString starsi = kopiruj(zdroj_ + "/m.bin", slozka_ + "/../starsi");
    QFile(slozka_ + "/m.bin.kopie").open(QIODevice::WriteOnly);
    prostredi_.starsiSlozky = {slozka_ + "/../starsi"};
    auto s = spravce({m});
    ASSERT_TRUE(dobehni(*s));
    EXPECT_EQ(s->stav(m), StavModelu::pripraven(s->cesta(m)));
    EXPECT_TRUE(server_->pozadavky().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(starsi));
    EXPECT_FALSE(QFileInfo::exists(slozka_ + "/m.bin.kopie"));
}

TEST_F(Prevzeti, UnfitCopiesAreLeftAloneAndTheModelIsDownloaded) {
    struct Pripad {
        const char* nazev;
        qint64 delka;
        bool poskodit;
        bool overuje;
    };
    const Pripad pripady[] = {{"kratsi", 4999, false, false}, {"jinyOtisk", -1, true, true}};
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        historie_.clear();
        const ModelWhisper m = model(p.nazev, 5000);
        const QString starsi =
            kopiruj(zdroj_ + "/" + m.soubor, slozka_ + "/../starsi", p.delka, p.poskodit);
        const QByteArray predtim = [&] {
            QFile f(starsi);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        prostredi_.starsiSlozky = {slozka_ + "/../starsi"};
        auto s = spravce({m});
        ASSERT_TRUE(dobehni(*s));
        EXPECT_EQ(s->stav(m).druh, D::pripraven);
        const auto druhy = prubeh(m.id);
        EXPECT_EQ(std::count(druhy.begin(), druhy.end(), D::overuje), p.overuje ? 2 : 1);
        QFile f(starsi);
        f.open(QIODevice::ReadOnly);
        EXPECT_EQ(f.readAll(), predtim);
    }
    EXPECT_EQ(server_->pozadavky().size(), 2);
}

TEST_F(Prevzeti, TheFirstGoodCopyInFolderOrderWins) {
    const ModelWhisper m = model("m", 5000);
    kopiruj(zdroj_ + "/m.bin", slozka_ + "/../poskozena", -1, true);
    kopiruj(zdroj_ + "/m.bin", slozka_ + "/../dobra");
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
    QFile(slozka_ + "/soubor").open(QIODevice::WriteOnly);
    auto s = std::make_unique<SpravceModelu>(QList<ModelWhisper>{a, b}, slozka_ + "/soubor/modely",
                                             prostredi_);
    ASSERT_TRUE(dobehni(*s));
    EXPECT_EQ(s->stav(a), StavModelu::chybou(ChybaModelu::zapis("POSIX 20"), 0));
    EXPECT_EQ(s->stav(b), StavModelu::chybi());
    EXPECT_TRUE(server_->pozadavky().isEmpty());
}

}  // namespace
}  // namespace kvelo
