/*
 * Drives the model manager through its life: reading states from disk, downloading, cancelling,
 * resuming, discarding and retrying. Most tests use a fixture with a local server, whose fault
 * modes are chosen by the address, and an environment of replaceable hooks. That environment has
 * to be set before the manager is made from it. Runs are asynchronous, so a test starts one, waits
 * until a condition holds and then compares states, files on disk and the server's request log.
 */
#include "StahovaniModelu.h"
#include "TestovaciDomov.h"
#include "TestovaciSoubory.h"
#include "core/Cesty.h"
#include "models/ModelWhisper.h"
#include "models/SpravceModelu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

TEST(SpravceModelu, RegisteredCatalogueNamesTheModelPaths) {
    const QString slozka = test::TestovaciDomov::aktualni().podpora() + "/modely";
    EXPECT_EQ(SpravceModelu::vychoziSlozka(), slozka);
    EXPECT_EQ(Cesty::whisperModel(), slozka + "/ggml-large-v3-turbo-q5_0.bin");
    EXPECT_EQ(Cesty::vadModel(), slozka + "/ggml-silero-v5.1.2.bin");
}

TEST(SpravceModelu, OnlyAFileOfTheExactCatalogueSizeIsComplete) {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("modely");
    const ModelWhisper& vad = ModelWhisper::vad();
    EXPECT_FALSE(SpravceModelu::hotovyModel(vad, slozka));
    // One byte less, one byte more, then the exact size. Only the size is compared: the file
    // written here has no model content, and the last round still counts as complete.
    for (const qint64 velikost : {vad.velikost - 1, vad.velikost + 1, vad.velikost}) {
        ASSERT_TRUE(test::zapisSouborVelikosti(SpravceModelu::cestaModelu(vad, slozka), velikost));
        EXPECT_EQ(SpravceModelu::hotovyModel(vad, slozka).has_value(), velikost == vad.velikost)
            << velikost;
    }
}

}  // namespace
}  // namespace kvelo

namespace kvelo {
namespace {

using D = StavModelu::Druh;
using Spravce = test::StahovaniModelu;

using test::zapisSouborVelikosti;

// A complete file wins over a partial one. A full file of the wrong size counts as absent, so with
// 10 partial bytes the model is paused at 10. A partial file of 150 bytes is reported as 100, the
// model's size, and an empty one as nothing begun.
TEST(SpravceModelu, StatesFromDiskReadOnlySizes) {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("disk");
    const ModelWhisper m{"m", "m.bin", QUrl("http://127.0.0.1:9/m"), 100, QString(64, 'a')};
    struct Pripad {
        const char* nazev;
        qint64 uplny;     // -1: no complete file
        qint64 castecny;  // -1: no partial file
        StavModelu stav;
    };
    const Pripad pripady[] = {
        {"one byte short", 99, -1, StavModelu::chybi()},
        {"short with a partial file", 99, 10, StavModelu::pozastaveno(10, 100)},
        {"partial longer than the model", -1, 150, StavModelu::pozastaveno(100, 100)},
        {"empty partial", -1, 0, StavModelu::chybi()},
        {"complete", 100, 10, StavModelu::pripraven(slozka + "/m.bin")},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // Both files go first, or those of the previous case would decide this one.
        QFile::remove(slozka + "/m.bin");
        QFile::remove(slozka + "/m.bin.part");
        if (p.uplny >= 0) {
            zapisSouborVelikosti(slozka + "/m.bin", p.uplny);
        }
        if (p.castecny >= 0) {
            zapisSouborVelikosti(slozka + "/m.bin.part", p.castecny);
        }
        EXPECT_EQ(stavyZDisku({m}, slozka).value("m"), p.stav);
    }
}

TEST(SpravceModelu, WithARedirectedSupportFolderOnlyTheNamedOlderFolderIsSearched) {
    // The test depends on the support folder being redirected by this variable, so it stops if the
    // variable is not set.
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("KVELO_PODPORA"));
    qunsetenv("KVELO_STARSI_MODELY");
    EXPECT_TRUE(SpravceModelu::vychoziStarsiSlozky().isEmpty());
    qputenv("KVELO_STARSI_MODELY", "/tmp/starsi");
    EXPECT_EQ(SpravceModelu::vychoziStarsiSlozky(), QStringList{"/tmp/starsi"});
    // The environment belongs to the whole process; left set, the folder would be searched in
    // later tests too.
    qunsetenv("KVELO_STARSI_MODELY");
}

TEST_F(Spravce, AnEmptyListIsReadyAtOnce) {
    auto s = spravce({});
    EXPECT_TRUE(s->vsePripraveno());
    EXPECT_EQ(s->souhrn().faze.druh, SouhrnModelu::Faze::Druh::pripraven);
    // A run over no models must still finish.
    ASSERT_TRUE(dobehni(*s));
    EXPECT_TRUE(s->vsePripraveno());
}

TEST_F(Spravce, OneTaskAtATimeAndReadinessPublishedOnce) {
    const ModelWhisper m = model("m", 200'000);
    auto s = spravce({m});
    std::vector<bool> bezi;
    std::vector<bool> pripraveno;
    QObject::connect(s.get(), &SpravceModelu::beziZmeneno, [&](bool b) { bezi.push_back(b); });
    QObject::connect(s.get(), &SpravceModelu::vsePripravenoZmeneno,
                     [&](bool v) { pripraveno.push_back(v); });
    s->spust();
    // The second start falls into a running task and must add nothing: one true and one false are
    // signalled, and the server sees one request.
    s->spust();
    ASSERT_TRUE(dokud([&] { return !s->bezi(); }));
    EXPECT_EQ(bezi, (std::vector<bool>{true, false}));
    EXPECT_EQ(pripraveno, std::vector<bool>{true});
    EXPECT_EQ(server_->pozadavky().size(), 1);
    EXPECT_EQ(s->pripravenaCesta(m), s->cesta(m));
}

TEST_F(Spravce, ATaskStartedAfterACancelWaitsAndThenResumes) {
    const ModelWhisper m = model("m", 3'000'000, "pomalu=10");
    auto s = spravce({m});
    s->spust();
    // Waits for the first bytes, so that the cancel comes in the middle of the download and there
    // is something to resume.
    ASSERT_TRUE(dokud([&] { return s->stav(m).prubeh.stazeno > 0; }));
    s->zrus();
    // Started while the cancelled task may still be ending; the new one has to wait its turn,
    // because both would write the same partial file.
    s->spust();
    EXPECT_TRUE(s->bezi());
    ASSERT_TRUE(dokud([&] { return !s->bezi(); }));
    EXPECT_EQ(s->stav(m).druh, D::pripraven);
    const auto pozadavky = server_->pozadavky();
    // The indexing below needs the second request to exist.
    ASSERT_EQ(pozadavky.size(), 2);
    EXPECT_TRUE(pozadavky[1]["range"].toString().startsWith("bytes="));
    // A start other than zero shows that the download went on from the partial file.
    EXPECT_NE(pozadavky[1]["range"].toString(), "bytes=0-");
}

TEST_F(Spravce, CancellingPausesTheModelInHandAndLeavesTheRest) {
    const ModelWhisper a = model("a", 3'000'000, "pomalu=10");
    const ModelWhisper b = model("b", 5000);
    auto s = spravce({a, b});
    s->spust();
    ASSERT_TRUE(dokud([&] { return s->stav(a).prubeh.stazeno > 0; }));
    s->zrus();
    ASSERT_TRUE(dokud([&] { return !s->bezi(); }));
    EXPECT_EQ(s->stav(a).druh, D::pozastaveno);
    // The paused progress must match the file on disk, since a later run resumes from there.
    EXPECT_EQ(s->stav(a).prubeh.stazeno, QFileInfo(s->castecna(a)).size());
    // Cancelling ends the whole run, so the second model is not begun.
    EXPECT_EQ(s->stav(b), StavModelu::chybi());
    // A paused model outweighs a missing one in the summary.
    EXPECT_EQ(s->souhrn().faze.druh, SouhrnModelu::Faze::Druh::pozastaveno);
}

TEST_F(Spravce, AFailedModelDoesNotStopTheNext) {
    const ModelWhisper a = model("a", 5000, "kod=404");
    const ModelWhisper b = model("b", 5000);
    auto s = spravce({a, b});
    ASSERT_TRUE(dobehni(*s));
    // No bytes were kept from the 404 answer, hence the 0.
    EXPECT_EQ(s->stav(a), StavModelu::chybou(ChybaModelu::server(404), 0));
    EXPECT_EQ(s->stav(b).druh, D::pripraven);
    // The summary still shows the error although the second model is ready.
    EXPECT_EQ(s->souhrn().faze,
              (SouhrnModelu::Faze{SouhrnModelu::Faze::Druh::chyba, ChybaModelu::server(404)}));
}

TEST_F(Spravce, DiscardingDuringADownloadLeavesNothing) {
    const ModelWhisper m = model("m", 3'000'000, "pomalu=10");
    auto s = spravce({m});
    s->spust();
    ASSERT_TRUE(dokud([&] { return s->stav(m).prubeh.stazeno > 0; }));
    // The download is still writing, so the partial file has to be gone after the task ends, not
    // just at the moment of this call.
    s->zahodCastecne();
    ASSERT_TRUE(dokud([&] { return !s->bezi(); }));
    EXPECT_EQ(s->stav(m), StavModelu::chybi());
    EXPECT_FALSE(QFileInfo::exists(s->castecna(m)));
}

TEST_F(Spravce, ADiskFullErrorCarriesTheRemainingSizeAndFreeSpace) {
    // The digest is made up: the write fails before there is anything to verify.
    const ModelWhisper m{"m", "m.bin", server_->url("m.bin"), 5000, QString(64, 'a')};
    test::vytvorSoubor(zdroj_ + "/m.bin", 5000);
    // The partial file is a link to a device that is always full.
    ASSERT_TRUE(QFile::link("/dev/full", slozka_ + "/m.bin.part"));
    int dotazu = 0;
    // The first query answers "unknown", so the run is not refused in advance and gets as far as
    // the failing write. Later queries give the 1234 bytes that the error must carry; 5000 is the
    // whole model, as nothing was stored.
    prostredi_.volneMisto = [&dotazu](const QString&) {
        return ++dotazu == 1 ? std::optional<qint64>() : std::optional<qint64>(1234);
    };
    auto s = spravce({m});
    ASSERT_TRUE(dobehni(*s));
    EXPECT_EQ(s->stav(m), StavModelu::chybou(ChybaModelu::maloMista(5000, 1234), 0));
}

// A source of network return or wake that the test fires.
struct Obnoveni {
    // Not owned: the manager holds the source, so the pointer is valid just as long as the manager
    // lives.
    ZdrojObnoveni* zdroj = nullptr;
    std::function<std::unique_ptr<ZdrojObnoveni>()> tovarna() {
        // The factory captures this object and must not be called after it is gone.
        return [this] {
            auto novy = std::make_unique<ZdrojObnoveni>();
            zdroj = novy.get();
            return novy;
        };
    }
};

TEST_F(Spravce, NetworkReturnRetriesOnlyPassingFailures) {
    struct Pripad {
        const char* nazev;
        const char* rezim;
        bool smazat;  // delete the ready file behind the manager's back
        D predtim;
        D potom;
    };
    const Pripad pripady[] = {
        {"server trouble", "kody=1", false, D::chyba, D::pripraven},
        {"model gone from the server", "kod=404", false, D::chyba, D::chyba},
        {"a ready file deleted", "", true, D::pripraven, D::pripraven},
    };
    // No automatic retries, so that a failure stays until the source fires.
    prostredi_.pokusu = 0;
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // The same case runs once with the network source and once with the wake source.
        for (const bool sit : {true, false}) {
            Obnoveni obnoveni;
            (sit ? prostredi_.sit : prostredi_.probuzeni) = obnoveni.tovarna();
            // A fresh address per round: the server counts requests by it.
            const ModelWhisper m =
                model(QString("m%1%2").arg(sit).arg(int(p.potom)), 5000, p.rezim);
            auto s = spravce({m});
            s->sledujSitASpanek();
            // The second call must not double the reaction; the count of one request below would
            // show it.
            s->sledujSitASpanek();
            ASSERT_TRUE(obnoveni.zdroj);
            ASSERT_TRUE(dobehni(*s));
            ASSERT_EQ(s->stav(m).druh, p.predtim);
            if (p.smazat) {
                // The manager still believes the model is ready, so the return has to look at the
                // disk again.
                QFile::remove(s->cesta(m));
            }
            // The log grows through all rounds, so just the difference belongs to this retry.
            const qsizetype predtim = server_->pozadavky().size();
            emit obnoveni.zdroj->obnoveno();
            // Lets queued calls run first; otherwise the wait below could end before the retry has
            // begun.
            QCoreApplication::processEvents();
            ASSERT_TRUE(dokud([&] { return !s->bezi(); }));
            EXPECT_EQ(s->stav(m).druh, p.potom);
            // A passing failure and a lost file cost one request each; a 404 is not asked for
            // again.
            EXPECT_EQ(server_->pozadavky().size() - predtim, p.potom == D::pripraven ? 1 : 0);
            // The factory refers to this round's `obnoveni`, which ends with the block.
            prostredi_.sit = nullptr;
            prostredi_.probuzeni = nullptr;
        }
    }
}

TEST_F(Spravce, NetworkReturnLeavesAPausedModelAndARunningTaskAlone) {
    Obnoveni obnoveni;
    prostredi_.sit = obnoveni.tovarna();
    const ModelWhisper m = model("m", 5000);
    zapisSouborVelikosti(slozka_ + "/m.bin.part", 10);
    auto s = spravce({m});
    s->sledujSitASpanek();
    // Reads the state from disk without starting a download, so the partial file shows as paused.
    s->zkontroluj();
    ASSERT_EQ(s->stav(m), StavModelu::pozastaveno(10, 5000));
    emit obnoveni.zdroj->obnoveno();
    QCoreApplication::processEvents();
    // A pause is not a failure, so the return of the network must not resume it.
    EXPECT_FALSE(s->bezi());
    EXPECT_TRUE(server_->pozadavky().isEmpty());
}

TEST_F(Spravce, RecoveringAfterALossRereadsAndDownloads) {
    const ModelWhisper m = model("m", 5000);
    auto s = spravce({m});
    ASSERT_TRUE(dobehni(*s));
    // With the file in place it answers true and starts nothing.
    EXPECT_TRUE(s->obnovPoZtrate());
    EXPECT_FALSE(s->bezi());
    QFile::remove(s->cesta(m));
    // False means that the model is not ready now; the download has already been started and ends
    // later.
    EXPECT_FALSE(s->obnovPoZtrate());
    EXPECT_TRUE(s->bezi());
    ASSERT_TRUE(dokud([&] { return !s->bezi(); }));
    EXPECT_TRUE(s->vsePripraveno());
}

}  // namespace
}  // namespace kvelo
