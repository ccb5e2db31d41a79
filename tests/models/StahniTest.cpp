// Downloading and verifying one model: attempts, retries, free space and
// digests, through a manager over the loopback server.
#include "StahovaniModelu.h"
#include "TestovaciDomov.h"
#include "TestovaciLog.h"
#include "TestovaciSoubory.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>
#include <cerrno>
#include <csignal>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using D = StavModelu::Druh;
using test::StahovaniModelu;

using test::prectiSoubor;
using test::zapisSoubor;

using Stahni = StahovaniModelu;

TEST_F(Stahni, AFreshDownloadIsVerifiedAndMovedIntoPlace) {
    const ModelWhisper m = model("m", 300'000);
    auto s = spravce({m});
    ASSERT_TRUE(dobehni(*s));
    EXPECT_EQ(s->stav(m), StavModelu::pripraven(s->cesta(m)));
    EXPECT_EQ(prubeh("m"), (std::vector<D>{D::chybi, D::stahuje, D::overuje, D::pripraven}));
    EXPECT_EQ(historie_["m"].at(1), StavModelu::stahuje({0, 300'000, std::nullopt}));
    EXPECT_FALSE(QFileInfo::exists(s->castecna(m)));
    EXPECT_EQ(prectiSoubor(s->cesta(m)), prectiSoubor(zdroj_ + "/m.bin"));
    ASSERT_EQ(server_->pozadavky().size(), 1);
    EXPECT_TRUE(server_->pozadavky()[0]["range"].isNull());
}

TEST_F(Stahni, ACompletePartialFileIsOnlyVerified) {
    const ModelWhisper m = model("m", 5000);
    zapisSoubor(slozka_ + "/m.bin.part", prectiSoubor(zdroj_ + "/m.bin"));
    auto s = spravce({m});
    ASSERT_TRUE(dobehni(*s));
    EXPECT_EQ(s->stav(m).druh, D::pripraven);
    EXPECT_TRUE(server_->pozadavky().isEmpty());
}

TEST_F(Stahni, APartialFileLongerThanTheModelStartsOver) {
    const ModelWhisper m = model("m", 5000);
    zapisSoubor(slozka_ + "/m.bin.part", QByteArray(6000, 'x'));
    auto s = spravce({m});
    ASSERT_TRUE(dobehni(*s));
    EXPECT_EQ(s->stav(m).druh, D::pripraven);
    EXPECT_TRUE(server_->pozadavky().at(0)["range"].isNull());
}

TEST_F(Stahni, FreeSpaceIsCheckedBeforeTheFirstRequest) {
    struct Pripad {
        std::optional<qint64> volno;
        bool stahuje;
    };
    const Pripad pripady[] = {{699, false}, {700, true}, {std::nullopt, true}};
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.volno.value_or(-1));
        const ModelWhisper m = model("m", 1000);
        zapisSoubor(slozka_ + "/m.bin.part", prectiSoubor(zdroj_ + "/m.bin").left(400));
        QFile::remove(slozka_ + "/m.bin");
        prostredi_.rezerva = 100;
        prostredi_.volneMisto = [&p](const QString&) { return p.volno; };
        const qsizetype predtim = server_->pozadavky().size();
        auto s = spravce({m});
        ASSERT_TRUE(dobehni(*s));
        if (p.stahuje) {
            EXPECT_EQ(s->stav(m).druh, D::pripraven);
        } else {
            EXPECT_EQ(s->stav(m), StavModelu::chybou(ChybaModelu::maloMista(700, 699), 400));
            EXPECT_EQ(server_->pozadavky().size(), predtim);
        }
    }
}

TEST_F(Stahni, TransientFailuresWaitLongerEachTimeThenFail) {
    test::TestovaciHodiny hodiny;
    const ModelWhisper m = model("m", 5000, "kody=6");
    auto s = spravce({m});
    ASSERT_TRUE(dobehni(*s, &hodiny));
    EXPECT_EQ(s->stav(m), StavModelu::chybou(ChybaModelu::server(503), 0));
    EXPECT_EQ(prodlevy(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(server_->pozadavky().size(), 6);
    for (const int n : {1, 2, 3, 4, 5, 6, 7}) {
        EXPECT_EQ(SpravceModelu::vychoziProdleva(n), std::min(1 << (n - 1), 30));
    }
}

// Without a network the first failed attempt already shows and logs the
// offline state; the retries after it do not bring back a download at 0 %.
TEST_F(Stahni, OfflineIsShownAndLoggedAtTheFirstFailureAndStaysThroughTheRetries) {
    test::TestovaciHodiny hodiny;
    const test::TestovaciLog log;
    ModelWhisper m = model("m", 5000);
    // The reserved top-level domain never resolves: a host not found, as
    // when the computer is offline.
    m.url = QUrl(QStringLiteral("http://modely.invalid/m.bin"));
    auto s = spravce({m});
    s->spust();
    // The test clock stands still: the first retry waits.
    ASSERT_TRUE(dokud([&] { return s->stav(m).druh == D::chyba; }));
    EXPECT_TRUE(s->bezi());
    EXPECT_EQ(s->stav(m), StavModelu::chybou(ChybaModelu::bezPripojeni(), 0));
    EXPECT_TRUE(test::dockej([&] {
        return log.nove().contains(QStringLiteral("Stahování modelu m: ") +
                                   ChybaModelu::bezPripojeni().titulek());
    })) << log.nove().toStdString();
    ASSERT_TRUE(dokud([&] { return !s->bezi(); }, &hodiny));
    EXPECT_EQ(prodlevy(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(prubeh("m"), (std::vector<D>{D::chybi, D::stahuje, D::chyba}));
}

TEST_F(Stahni, ALastingFailureIsNotRetriedAndKeepsThePartialFile) {
    const ModelWhisper m = model("m", 5000, "kod=404");
    zapisSoubor(slozka_ + "/m.bin.part", "abc");
    auto s = spravce({m});
    ASSERT_TRUE(dobehni(*s));
    EXPECT_EQ(s->stav(m), StavModelu::chybou(ChybaModelu::server(404), 3));
    EXPECT_EQ(server_->pozadavky().size(), 1);
    EXPECT_TRUE(prodlevy().empty());
}

// The user sees the title of a lasting failure; the log says why, with the
// address left out: the model host's storage addresses carry tokens.
TEST_F(Stahni, ALastingFailureIsLoggedWithItsReason) {
    const test::TestovaciLog log;
    const ModelWhisper m = model("m", 5000, "presmeruj=99999");
    auto s = spravce({m});
    ASSERT_TRUE(dobehni(*s));
    const QString proc = QString::fromUtf8(
        "přesměrování na neplatnou adresu odmítnuto (Invalid port or port number out of range)");
    EXPECT_EQ(s->stav(m), StavModelu::chybou(ChybaModelu::neznama(proc), 0));
    EXPECT_TRUE(test::dockej([&] {
        return log.nove().contains(QString::fromUtf8("Stahování modelu m: Model se nepodařilo "
                                                     "stáhnout. (") +
                                   proc + QLatin1Char(')'));
    })) << log.nove().toStdString();
    EXPECT_FALSE(log.nove().contains(QStringLiteral("99999")));
}

TEST_F(Stahni, DroppedConnectionsAreRetriedWhileTheFileGrows) {
    test::TestovaciHodiny hodiny;
    // Each answer stops after 1000 bytes; fewer retries than attempts are
    // allowed, so only growth keeps the download going. A connection reset
    // can swallow an answer's bytes now and then, hence two retries.
    prostredi_.pokusu = 2;
    const ModelWhisper m = model("m", 5000, "preruseni=1000");
    auto s = spravce({m});
    ASSERT_TRUE(dobehni(*s, &hodiny));
    EXPECT_EQ(s->stav(m).druh, D::pripraven);
    EXPECT_EQ(prectiSoubor(s->cesta(m)), prectiSoubor(zdroj_ + "/m.bin"));
    EXPECT_GE(server_->pozadavky().size(), 5);
}

TEST_F(Stahni, AttemptsWithoutGrowthEndAsALostConnection) {
    test::TestovaciHodiny hodiny;
    const ModelWhisper m = model("m", 5000, "preruseni=0");
    auto s = spravce({m});
    ASSERT_TRUE(dobehni(*s, &hodiny));
    EXPECT_EQ(s->stav(m), StavModelu::chybou(ChybaModelu::spojeniPreruseno(), 0));
    EXPECT_EQ(server_->pozadavky().size(), 6);
}

// A server that sends a byte now and then never lets a transfer time out,
// and each byte would earn the download fresh retries: a window of the clock
// that brings too little ends the attempt, and such attempts run out.
TEST_F(Stahni, ATrickleGivesUpAfterItsRetries) {
    test::TestovaciHodiny hodiny;
    const ModelWhisper m = model("m", 50'000, "kapky=5");
    auto s = spravce({m});
    s->spust();
    ASSERT_TRUE(test::dockejSUdalostmi([&] {
        hodiny.posun(5.0);
        return !s->bezi();
    }));
    const StavModelu stav = s->stav(m);
    EXPECT_EQ(stav, StavModelu::chybou(ChybaModelu::casovyLimit(), stav.prubeh.stazeno));
    EXPECT_GT(stav.prubeh.stazeno, 0);
    EXPECT_EQ(server_->pozadavky().size(), 6);
}

// Under a file-size limit below the model's size a write past it fails, as
// on a full disk, where the signal it raises would end the process.
TEST_F(Stahni, AFileSizeLimitIsAWriteErrorNotTheEndOfTheProcess) {
    const ModelWhisper m = model("m", 300'000);
    auto proces = test::pomocnik({m}, slozka_, {}, [] {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{100'000, 100'000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    ASSERT_TRUE(dokud([&] { return proces->state() == QProcess::NotRunning; }));
    EXPECT_EQ(proces->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proces->exitCode(), 1);
    const QString vystup = QString::fromUtf8(proces->readAllStandardOutput());
    EXPECT_TRUE(
        vystup.contains(QString("m=%1 %2")
                            .arg(int(D::chyba))
                            .arg(ChybaModelu::zapis(QString("POSIX %1").arg(EFBIG)).what())))
        << vystup.toStdString();
    EXPECT_EQ(QFileInfo(slozka_ + "/m.bin.part").size(), 100'000);
}

TEST_F(Stahni, RefusedRangesStartOverThenCountAsDamaged) {
    const ModelWhisper m = model("m", 5000, "kod=416");
    zapisSoubor(slozka_ + "/m.bin.part", "abc");
    auto s = spravce({m});
    ASSERT_TRUE(dobehni(*s));
    EXPECT_EQ(s->stav(m), StavModelu::chybou(ChybaModelu::poskozeny(), 0));
    EXPECT_EQ(server_->pozadavky().size(), 6);
    EXPECT_FALSE(QFileInfo::exists(s->castecna(m)));
    EXPECT_TRUE(prodlevy().empty());
}

TEST_F(Stahni, AServerIgnoringTheRangeCostsNoAttempt) {
    const ModelWhisper m = model("m", 5000, "rozsah=ignoruj");
    zapisSoubor(slozka_ + "/m.bin.part", prectiSoubor(zdroj_ + "/m.bin").left(1000));
    auto s = spravce({m});
    ASSERT_TRUE(dobehni(*s));
    EXPECT_EQ(s->stav(m).druh, D::pripraven);
    EXPECT_EQ(prectiSoubor(s->cesta(m)), prectiSoubor(zdroj_ + "/m.bin"));
}

TEST_F(Stahni, AWrongDigestIsDownloadedOnceMore) {
    struct Pripad {
        const char* rezim;
        bool spatnyKatalog;
        D vysledek;
    };
    const Pripad pripady[] = {{"poskozeni=1", false, D::pripraven}, {"", true, D::chyba}};
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.rezim);
        ModelWhisper m = model(QString("m%1").arg(p.spatnyKatalog), 5000, p.rezim);
        if (p.spatnyKatalog) {
            m.sha256 = QString(64, '0');
        }
        const qsizetype predtim = server_->pozadavky().size();
        auto s = spravce({m});
        ASSERT_TRUE(dobehni(*s));
        EXPECT_EQ(s->stav(m).druh, p.vysledek);
        if (p.vysledek == D::chyba) {
            EXPECT_EQ(s->stav(m), StavModelu::chybou(ChybaModelu::poskozeny(), 0));
            EXPECT_FALSE(QFileInfo::exists(s->cesta(m)));
        }
        EXPECT_EQ(server_->pozadavky().size() - predtim, 2);
        EXPECT_FALSE(QFileInfo::exists(s->castecna(m)));
    }
}

TEST(Rychlost, IsAnAverageOfSamplesHalfASecondApart) {
    VzorekRychlosti vzorek{10.0, 0};
    std::optional<double> rychlost = dalsiRychlost(std::nullopt, vzorek, 500'000, 10.3);
    EXPECT_FALSE(rychlost);
    EXPECT_EQ(vzorek.cas, 10.0);
    rychlost = dalsiRychlost(rychlost, vzorek, 1'000'000, 10.5);
    EXPECT_DOUBLE_EQ(*rychlost, 2'000'000.0);
    rychlost = dalsiRychlost(rychlost, vzorek, 1'500'000, 11.0);
    EXPECT_DOUBLE_EQ(*rychlost, 1'700'000.0);
    // A restarted partial file gives a negative sample; no time left is
    // shown while the average is not above 1 byte per second.
    rychlost = dalsiRychlost(std::optional<double>(0.5), vzorek, 0, 12.0);
    EXPECT_LT(*rychlost, 0.0);
    EXPECT_FALSE((PrubehStahovani{0, 10, rychlost}.zbyva()));
}

TEST(Sha256, MatchesTheReferenceAtBlockEdges) {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("otisky");
    for (const qint64 velikost :
         {qint64(0), qint64(8 * 1024 * 1024), qint64(8 * 1024 * 1024 + 1)}) {
        SCOPED_TRACE(velikost);
        const QString cesta = slozka + "/f";
        const QString cekany = test::vytvorSoubor(cesta, velikost);
        EXPECT_EQ(SpravceModelu::sha256(cesta), cekany);
    }
    EXPECT_EQ(SpravceModelu::sha256(slozka + "/f"), SpravceModelu::sha256(slozka + "/f"));
    EXPECT_THROW(SpravceModelu::sha256(slozka + "/chybi"), ChybaSouboru);
}

}  // namespace
}  // namespace kvelo
