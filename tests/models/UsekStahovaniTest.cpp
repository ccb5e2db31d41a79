/*
 * Tests a single download attempt against a loopback server whose faults are chosen in the
 * address. The fixture serves a 5000-byte model and names a partial file; castecny() fills that
 * file and stahni() runs one attempt over it. The tests then compare four traces: the result or
 * exception, the bytes on disk, the progress in hlaseni_, and the requests the server recorded.
 * The header and redirect rules are also checked as plain functions, without a server.
 */
#include "PametProcesu.h"
#include "ServerModelu.h"
#include "TestovaciDomov.h"
#include "TestovaciHodiny.h"
#include "TestovaciSoubory.h"
#include "models/ChybaModelu.h"
#include "models/UsekStahovani.h"
#include "models/Zruseni.h"
#include "platform/sit/DotazHttp.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QNetworkReply>
#include <QProcess>
#include <QScopeGuard>
#include <QSslConfiguration>

#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using test::ServerModelu;

// Gives each test new folders and its own server. Within a test the cancel flag and the reports
// are kept from one stahni() call to the next, so tests that loop over cases look only at the last
// report.
class UsekStahovaniTest : public ::testing::Test {
protected:
    void SetUp() override {
        zdroj_ = test::TestovaciDomov::aktualni().novaSlozka("zdroj");
        cil_ = test::TestovaciDomov::aktualni().novaSlozka("cil") + "/m.bin.part";
        test::vytvorSoubor(zdroj_ + "/m.bin", 5000);
        server_ = std::make_unique<ServerModelu>(zdroj_);
    }

    // A partial file holding the first `bajtu` bytes of the model.
    void castecny(qint64 bajtu) {
        // A true prefix of the model, so a resumed file can equal the source only if the rest was
        // put at the right offset.
        test::zapisSoubor(cil_, test::prectiSoubor(zdroj_ + "/m.bin").left(bajtu));
    }

    // `velikost` is the size the catalogue claims, not the size of the served file; a test that
    // replaces the file must pass the new size, and one that wants a mismatch passes another.
    // Failures leave as exceptions.
    VysledekUseku stahni(const QString& rezim, qint64 velikost = 5000) {
        UsekStahovani usek(server_->url("m.bin", rezim), cil_, velikost,
                           [this](qint64 n) { hlaseni_.push_back(n); });
        return usek.spust(KonfiguraceSite{}, zruseni_);
    }

    QString zdroj_;
    QString cil_;
    std::unique_ptr<ServerModelu> server_;
    Zruseni zruseni_;
    std::vector<qint64> hlaseni_;
};

// The start and the total are read independently, so a value with one half unusable still gives
// the other.
TEST(UsekStahovani, ReadsContentRange) {
    struct Pripad {
        std::optional<QString> hodnota;
        std::optional<qint64> zacatek;
        std::optional<qint64> celkem;
    };
    // The missing space in "bytes1000-1999/5000" loses the start but keeps the total 5000. A plus
    // sign and blanks around a number are accepted, so "bytes +7-9/ 10 " gives 7 and 10. Twenty
    // nines do not fit in 64 bits and give no start instead of a wrapped one.
    const Pripad pripady[] = {
        {std::nullopt, {}, {}},
        {"bytes 1000-4999/5000", 1000, 5000},
        {"  Bytes 1000-1999/5000\t", 1000, 5000},
        {"bytes */5000", {}, 5000},
        {"bytes 1000-1999/*", 1000, {}},
        {"bytes1000-1999/5000", {}, 5000},
        {"bytes +7-9/ 10 ", 7, 10},
        {"bytes 99999999999999999999-1/2", {}, 2},
        {"bytes x-1/y", {}, {}},
        {"", {}, {}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.hodnota.value_or("(none)").toStdString());
        EXPECT_EQ(UsekStahovani::zacatekRozsahu(p.hodnota), p.zacatek);
        EXPECT_EQ(UsekStahovani::celkemRozsahu(p.hodnota), p.celkem);
    }
}

TEST_F(UsekStahovaniTest, FreshDownloadAsksForTheWholeFileWithoutContentCoding) {
    EXPECT_EQ(stahni({}), VysledekUseku::hotovo);
    EXPECT_EQ(test::prectiSoubor(cil_), test::prectiSoubor(zdroj_ + "/m.bin"));
    const auto pozadavky = server_->pozadavky();
    ASSERT_EQ(pozadavky.size(), 1);
    EXPECT_TRUE(pozadavky[0]["range"].isNull());
    // With a compressed answer the lengths and offsets would count coded bytes, and neither the
    // catalogue size nor a later range would match the file on disk.
    EXPECT_EQ(pozadavky[0]["accept-encoding"].toString(), "identity");
    // Reports carry the size reached so far, not the size of the last chunk.
    EXPECT_EQ(hlaseni_.back(), 5000);
}

TEST_F(UsekStahovaniTest, ResumesAfterThePartialFile) {
    castecny(1000);
    EXPECT_EQ(stahni({}), VysledekUseku::hotovo);
    EXPECT_EQ(test::prectiSoubor(cil_), test::prectiSoubor(zdroj_ + "/m.bin"));
    // Offsets count from zero, so with bytes 0 to 999 on disk the next one wanted is 1000; the
    // open end asks for all the rest.
    EXPECT_EQ(server_->pozadavky().at(0)["range"].toString(), "bytes=1000-");
}

TEST_F(UsekStahovaniTest, AServerThatIgnoresTheRangeRestartsTheFile) {
    castecny(1000);
    // The whole file comes back although the rest was asked for. Appending it would leave 6000
    // bytes, so the old 1000 have to go first.
    EXPECT_EQ(stahni("rozsah=ignoruj"), VysledekUseku::hotovo);
    EXPECT_EQ(test::prectiSoubor(cil_), test::prectiSoubor(zdroj_ + "/m.bin"));
}

TEST_F(UsekStahovaniTest, AnswersThatDoNotContinueTheFileWriteNothing) {
    struct Pripad {
        const char* rezim;
        qint64 castecne;
        qint64 velikost;
        ChybaModelu chyba;
    };
    // The answer is judged by its headers, before the file is touched. With 1000 of 5000 bytes on
    // disk a range has to start at 1000, state a total of 5000 and bring no more than the missing
    // 4000. A whole answer has to match the catalogue, and one without a length is refused here
    // because accepting it would discard the partial file.
    const Pripad pripady[] = {
        {"rozsah=zacatek", 1000, 5000,
         ChybaModelu::neznama(QString::fromUtf8("server poslal úsek od 900, ne od 1000"))},
        {"rozsah=celkem", 1000, 5000,
         ChybaModelu::necekanaOdpoved("Content-Range celkem 6000, katalog 5000")},
        {"rozsah=ignoruj&bezdelky=1", 1000, 5000,
         ChybaModelu::necekanaOdpoved(QString::fromUtf8("HTTP 200, délka -1, katalog 5000"))},
        {"", 0, 6000,
         ChybaModelu::necekanaOdpoved(QString::fromUtf8("HTTP 200, délka 5000, katalog 6000"))},
        {"delka=1000000000000000&nekonecne=1", 1000, 5000,
         ChybaModelu::necekanaOdpoved(
             QString::fromUtf8("HTTP 206, délka 1000000000000000, chybí 4000"))},
        {"kod=404", 1000, 5000, ChybaModelu::server(404)},
        {"kod=503", 0, 5000, ChybaModelu::server(503)},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.rezim);
        castecny(p.castecne);
        try {
            stahni(p.rezim, p.velikost);
            ADD_FAILURE() << "no failure";
        } catch (const ChybaModelu& chyba) {
            EXPECT_EQ(chyba, p.chyba) << chyba.what();
        }
        // The partial file keeps its size after a refusal, so a later attempt can still resume
        // from it.
        EXPECT_EQ(QFileInfo(cil_).size(), p.castecne);
    }
}

TEST_F(UsekStahovaniTest, NoLengthIsAcceptedForAFreshDownload) {
    // Nothing on disk is at stake here, so a whole answer without a length is taken, unlike the
    // same answer over a partial file above.
    EXPECT_EQ(stahni("bezdelky=1"), VysledekUseku::hotovo);
    EXPECT_EQ(test::prectiSoubor(cil_), test::prectiSoubor(zdroj_ + "/m.bin"));
}

TEST_F(UsekStahovaniTest, ARedirectOnTheSameServerIsFollowed) {
    EXPECT_EQ(stahni("presmeruj=1"), VysledekUseku::hotovo);
    EXPECT_EQ(test::prectiSoubor(cil_), test::prectiSoubor(zdroj_ + "/m.bin"));
}

// The model host answers with a redirect to its storage, another server.
TEST_F(UsekStahovaniTest, ARedirectToAnotherServerStartsAndResumesThere) {
    const QString uloziste = test::TestovaciDomov::aktualni().novaSlozka("uloziste");
    ASSERT_TRUE(QFile::copy(zdroj_ + "/m.bin", uloziste + "/m.bin"));
    // Records its own requests, which shows what was sent after the redirect apart from what the
    // first server got.
    const ServerModelu druhy(uloziste);
    for (const qint64 castecne : {0, 1000}) {
        SCOPED_TRACE(castecne);
        castecny(castecne);
        EXPECT_EQ(stahni(QString("presmeruj=%1").arg(druhy.port())), VysledekUseku::hotovo);
        EXPECT_EQ(test::prectiSoubor(cil_), test::prectiSoubor(zdroj_ + "/m.bin"));
        // The second server lives through both rounds, so the newest request is the one that
        // belongs to this round.
        const QJsonObject tam = druhy.pozadavky().last();
        // The range has to go along to the redirect's target; without it the storage would send
        // the file from the start. The server records an absent header as JSON null, hence the
        // null variant for a fresh download.
        EXPECT_EQ(tam["range"].toVariant(),
                  castecne > 0 ? QVariant("bytes=1000-") : QVariant::fromValue(nullptr));
        EXPECT_EQ(tam["accept-encoding"].toString(), "identity");
    }
}

TEST_F(UsekStahovaniTest, EndlessRedirectsEndTheAttempt) {
    try {
        stahni("smycka=1");
        ADD_FAILURE() << "no failure";
    } catch (const ChybaModelu& chyba) {
        EXPECT_EQ(chyba, ChybaModelu::neznama(QString::fromUtf8("víc než 10 přesměrování")))
            << chyba.what();
    }
    // The first request plus ten followed redirects make eleven; the redirect in the eleventh
    // answer is the one refused.
    EXPECT_EQ(server_->pozadavky().size(), DotazHttp::nejvicePresmerovani + 1);
    EXPECT_EQ(QFileInfo(cil_).size(), 0);
}

TEST(UsekStahovani, FollowsRedirectsToTheWebOnlyAndNeverToLessSafety) {
    struct Pripad {
        const char* z;
        const char* kam;
        const char* proc;  // empty: followed
    };
    // The upper-case pair gives the same reason in lower case, so the schemes are compared
    // regardless of case. The invalid port comes with a query to show that the reason repeats none
    // of the address.
    const Pripad pripady[] = {
        {"http://a/m", "http://b/m", ""},
        {"http://a/m", "https://b/m", ""},
        {"https://a/m", "https://b/m", ""},
        {"https://a/m", "http://b/m", "přesměrování z https na http odmítnuto"},
        {"HTTPS://a/m", "HTTP://b/m", "přesměrování z https na http odmítnuto"},
        {"http://a/m", "file:///etc/passwd", "přesměrování z http na file odmítnuto"},
        {"https://a/m", "ftp://b/m", "přesměrování z https na ftp odmítnuto"},
        {"http://a/m", "http:///m", "přesměrování na adresu bez hostitele odmítnuto"},
        {"http://a/m", "http://b:99999/m?token=tajne",
         "přesměrování na neplatnou adresu odmítnuto (Invalid port or port number out of range)"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(std::string(p.z) + " -> " + p.kam);
        // No reason means the redirect is followed; it becomes an empty string so that it can be
        // compared with the table.
        EXPECT_EQ(DotazHttp::procNepresmerovat(QUrl(p.z), QUrl(p.kam)).value_or(QString()),
                  QString::fromUtf8(p.proc));
    }
}

// A redirect that is not followed ends the attempt with the reason, and the
// reason names what is wrong with the address without the address itself.
TEST_F(UsekStahovaniTest, ARefusedRedirectSaysWhy) {
    const struct {
        const char* lokace;
        const char* chyba;
    } pripady[] = {
        {"http://127.0.0.1:99999/m.bin",
         "přesměrování na neplatnou adresu odmítnuto (Invalid port or port number out of range)"},
        {"http:///m.bin", "přesměrování na adresu bez hostitele odmítnuto"},
        {"ftp://127.0.0.1/m.bin", "přesměrování z http na ftp odmítnuto"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.lokace);
        try {
            // The target travels as a value inside the query of another address, so its own
            // reserved characters have to be encoded.
            stahni("lokace=" + QString::fromLatin1(QUrl::toPercentEncoding(p.lokace)));
            ADD_FAILURE() << "no failure";
        } catch (...) {
            // The attempt may end with another exception type than ChybaModelu, so the one in
            // flight is converted before the comparison.
            EXPECT_EQ(ChybaModelu::z(std::current_exception()),
                      ChybaModelu::neznama(QString::fromUtf8(p.chyba)));
        }
        EXPECT_EQ(QFileInfo(cil_).size(), 0);
    }
}

// A body that goes on past the model, without a length in a whole answer or
// in a range, is cut at the catalogue size and ends the attempt; nothing
// past that size reaches the disk.
TEST_F(UsekStahovaniTest, ABodyLongerThanTheModelStopsAtItsSize) {
    for (const qint64 castecne : {0, 1000}) {
        SCOPED_TRACE(castecne);
        castecny(castecne);
        try {
            stahni("bezdelky=1&nekonecne=1");
            ADD_FAILURE() << "no failure";
        } catch (const ChybaModelu& chyba) {
            EXPECT_EQ(chyba, ChybaModelu::necekanaOdpoved(
                                 QString::fromUtf8("server posílá víc než 5000 B")))
                << chyba.what();
        }
        // The attempt fails and yet the file is complete: the first 5000 bytes were the model's,
        // and only the surplus was dropped.
        EXPECT_EQ(test::prectiSoubor(cil_), test::prectiSoubor(zdroj_ + "/m.bin"));
    }
}

TEST_F(UsekStahovaniTest, RangeNotSatisfiableWritesNothingAndReportsTheSizeOnce) {
    castecny(1000);
    // A refused range is a result, not an exception, which leaves it to the caller to decide about
    // the partial file. That file stays at 1000 bytes here.
    EXPECT_EQ(stahni("kod=416"), VysledekUseku::rozsahMimo);
    EXPECT_EQ(QFileInfo(cil_).size(), 1000);
    EXPECT_EQ(hlaseni_, std::vector<qint64>{1000});
}

TEST_F(UsekStahovaniTest, ADroppedConnectionKeepsWhatArrived) {
    // Replaces the 5000-byte model, so that the cut at 100,000 bytes falls inside the body; the
    // new size is passed along below.
    test::vytvorSoubor(zdroj_ + "/m.bin", 300'000);
    try {
        stahni("preruseni=100000", 300'000);
    } catch (...) {
        EXPECT_EQ(ChybaModelu::z(std::current_exception()), ChybaModelu::spojeniPreruseno());
    }
    // What was received before the break has to be in the file by the time the exception arrives,
    // or the next attempt would resume from too early a point.
    EXPECT_EQ(QFileInfo(cil_).size(), 100'000);
    EXPECT_EQ(hlaseni_.back(), 100'000);
}

TEST_F(UsekStahovaniTest, ProgressIsThrottledButTheFinalSizeAlwaysReported) {
    // The test clock stands still: only the first chunk and the end report.
    const test::TestovaciHodiny hodiny;
    test::vytvorSoubor(zdroj_ + "/m.bin", 2'000'000);
    EXPECT_EQ(stahni("pomalu=1", 2'000'000), VysledekUseku::hotovo);
    // An ASSERT, since the lines below index both reports. How much the first chunk holds depends
    // on the network, so it is only known to be above zero.
    ASSERT_EQ(hlaseni_.size(), 2u);
    EXPECT_GT(hlaseni_[0], 0);
    EXPECT_EQ(hlaseni_[1], 2'000'000);
}

TEST_F(UsekStahovaniTest, CancelledBeforeTheRequestSendsNothing) {
    zruseni_.zrus();
    // The flag is looked at before anything is sent; the empty request list below proves it.
    EXPECT_THROW(stahni({}), Zruseno);
    EXPECT_TRUE(server_->pozadavky().isEmpty());
}

TEST_F(UsekStahovaniTest, CancelledDuringTheTransferKeepsTheBytes) {
    test::vytvorSoubor(zdroj_ + "/m.bin", 2'000'000);
    UsekStahovani usek(server_->url("m.bin", "pomalu=20"), cil_, 2'000'000, [this](qint64 n) {
        // Cancels from within the progress report, and only once there are bytes, so that the file
        // cannot be empty afterwards.
        if (n > 0) {
            zruseni_.zrus();
        }
    });
    EXPECT_THROW(usek.spust(KonfiguraceSite{}, zruseni_), Zruseno);
    EXPECT_GT(QFileInfo(cil_).size(), 0);
    EXPECT_LT(QFileInfo(cil_).size(), 2'000'000);
}

// A server that never ends a header line, its header block, a chunk-size
// line or a chunk extension meets a limit on each: the attempt ends at once
// with the reason, its connection is closed and its buffer freed, so six
// attempts in a row leave no memory behind however fast the server sends.
TEST_F(UsekStahovaniTest, AnswersWithoutEndMeetALimitAndLeaveNothingBehind) {
    struct Pripad {
        const char* rezim;
        qint64 castecne;  // a chunked answer is taken only from the start
        const char* chyba;
    };
    // Endless headers fail before any body, so those cases can start from a partial file and show
    // that it is kept.
    const Pripad pripady[] = {
        {"bezkonce=hlavicky", 1000, "hlavička odpovědi delší než 65536 B"},
        {"bezkonce=pole", 1000, "hlavička odpovědi má víc než 100 polí"},
        {"bezkonce=radek", 1000, "řádek hlavičky delší než 8192 B"},
        {"bezkonce=velikost", 0, "řádek velikosti úseku delší než 4096 B"},
        {"bezkonce=rozsireni", 0, "řádek velikosti úseku delší než 4096 B"},
    };
    // A whole download first, so that what the first connection sets up
    // once for the process is not counted.
    EXPECT_EQ(stahni({}), VysledekUseku::hotovo);
    // The server would keep a transfer busy for ever: a short window for
    // the least progress ends an attempt that no limit ends.
    KonfiguraceSite konfigurace;
    konfigurace.prubeh.sekund = 0.5;
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.rezim);
        castecny(p.castecne);
        // Measured anew for each case, so growth in one is not charged to the next.
        const qint64 predtim = test::pametVUziti();
        for (int pokus = 0; pokus < 6; ++pokus) {
            UsekStahovani usek(server_->url("m.bin", p.rezim), cil_, 5000, [](qint64) {});
            try {
                usek.spust(konfigurace, zruseni_);
                ADD_FAILURE() << "no failure";
            } catch (...) {
                const ChybaModelu chyba = ChybaModelu::z(std::current_exception());
                // An attempt ended by the progress window instead of a limit would carry a
                // different error and fail here.
                EXPECT_EQ(chyba, ChybaModelu::necekanaOdpoved(QString::fromUtf8(p.chyba)))
                    << chyba.what();
            }
        }
        const qint64 narust = test::pametVUziti() - predtim;
        // The bound is 4 MiB for six attempts: if each left 1 MiB behind, the growth would be 6
        // MiB and the check would fail.
        EXPECT_LT(narust, 4 << 20) << "the allocator holds " << narust << " B more";
        EXPECT_EQ(QFileInfo(cil_).size(), p.castecne);
    }
}

// Chunks with extensions and a trailer are the file's bytes.
TEST_F(UsekStahovaniTest, AChunkedAnswerIsTheFile) {
    EXPECT_EQ(stahni("kusy=1000"), VysledekUseku::hotovo);
    EXPECT_EQ(test::prectiSoubor(cil_), test::prectiSoubor(zdroj_ + "/m.bin"));
}

// A damaged answer ends the attempt with what is wrong in it; the bytes that
// arrived before the damage stay for the next attempt to resume after.
TEST_F(UsekStahovaniTest, ADamagedAnswerSaysWhatIsWrongAndKeepsWhatCameBefore) {
    struct Pripad {
        const char* rezim;
        qint64 castecne;
        const char* chyba;
        // Bytes on disk after the attempt, which the last progress report has to match.
        qint64 potom;
    };
    // Chunks hold 1000 bytes. A bad size line after the first chunk leaves 1000; a missing line
    // end after the second is noticed when its data is already stored, which leaves 2000.
    const Pripad pripady[] = {
        {"poskozena=stav", 1000, "stavový řádek není HTTP", 1000},
        {"kusy=1000&poskozena=velikost", 0, "poškozená velikost úseku", 1000},
        {"kusy=1000&poskozena=crlf", 0, "za úsekem chybí konec řádku", 2000},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.rezim);
        castecny(p.castecne);
        try {
            stahni(p.rezim);
            ADD_FAILURE() << "no failure";
        } catch (...) {
            const ChybaModelu chyba = ChybaModelu::z(std::current_exception());
            EXPECT_EQ(chyba, ChybaModelu::necekanaOdpoved(QString::fromUtf8(p.chyba)))
                << chyba.what();
        }
        // Compares the content and not just the size, so chunk framing written into the file would
        // show.
        EXPECT_EQ(test::prectiSoubor(cil_), test::prectiSoubor(zdroj_ + "/m.bin").left(p.potom));
        EXPECT_EQ(hlaseni_.back(), p.potom);
    }
}

// A certificate and its key for 127.0.0.1, in one PEM file.
QString certifikatProSmycku() {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("tls");
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::ForwardedChannels);
    // The key is left without a passphrase so that the server can load it unattended. The address
    // is also given as an alternative name of type IP, which is what clients match when they
    // connect to an address instead of a host name.
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                   "-nodes", "-keyout", slozka + "/klic.pem", "-out", slozka + "/cert.pem", "-days",
                   "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    // The wait also fails when the program could not be started, so a machine without openssl ends
    // up here too.
    if (!openssl.waitForFinished(60'000) || openssl.exitCode() != 0) {
        throw std::runtime_error("openssl did not make a certificate");
    }
    test::zapisSoubor(slozka + "/server.pem", test::prectiSoubor(slozka + "/cert.pem") +
                                                  test::prectiSoubor(slozka + "/klic.pem"));
    return slozka + "/server.pem";
}

// The model host is reached over https: the server's certificate is
// verified, so a server that nobody vouches for is refused before a byte is
// written, and the same server serves the model once its certificate is
// trusted.
TEST_F(UsekStahovaniTest, HttpsVerifiesTheServersCertificate) {
    const QString pem = certifikatProSmycku();
    const ServerModelu sifrovany(zdroj_, pem);
    castecny(1000);
    UsekStahovani nedoverovany(sifrovany.url("m.bin"), cil_, 5000, [](qint64) {});
    try {
        nedoverovany.spust(KonfiguraceSite{}, zruseni_);
        ADD_FAILURE() << "no failure";
    } catch (...) {
        // The user sees the title only; the reason stays in the detail for
        // the log.
        const ChybaModelu chyba = ChybaModelu::z(std::current_exception());
        EXPECT_EQ(chyba.druh(), ChybaModelu::Druh::neznama);
        EXPECT_EQ(chyba.text(),
                  QString("QNetworkReply %1: TLS: The certificate is self-signed, and untrusted")
                      .arg(QNetworkReply::SslHandshakeFailedError));
    }
    EXPECT_EQ(QFileInfo(cil_).size(), 1000);
    // The handshake comes before any HTTP, so a client that refuses the certificate has not sent
    // its request.
    EXPECT_TRUE(sifrovany.pozadavky().isEmpty());

    // The default configuration belongs to the whole process, so the old one is kept and put back
    // for the tests that run later.
    const QSslConfiguration puvodni = QSslConfiguration::defaultConfiguration();
    QSslConfiguration duvera = puvodni;
    // A self-signed certificate is its own issuer, so adding it to the authorities is enough for
    // the chain to verify.
    duvera.addCaCertificates(pem, QSsl::Pem);
    QSslConfiguration::setDefaultConfiguration(duvera);
    // A guard, so the old configuration also returns when the attempt below throws.
    const auto vrat = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(puvodni); });
    UsekStahovani doverovany(sifrovany.url("m.bin"), cil_, 5000, [](qint64) {});
    EXPECT_EQ(doverovany.spust(KonfiguraceSite{}, zruseni_), VysledekUseku::hotovo);
    EXPECT_EQ(test::prectiSoubor(cil_), test::prectiSoubor(zdroj_ + "/m.bin"));
    // The first request on record is already the resumed one, since the refused attempt left none.
    EXPECT_EQ(sifrovany.pozadavky().at(0)["range"].toString(), "bytes=1000-");
}

TEST_F(UsekStahovaniTest, AFullDiskEndsWithTheWriteError) {
    // On Linux this device opens normally and fails each write with ENOSPC, which gives a full
    // disk without filling one.
    UsekStahovani usek(server_->url("m.bin"), "/dev/full", 5000, [](qint64) {});
    try {
        usek.spust(KonfiguraceSite{}, zruseni_);
        ADD_FAILURE() << "no failure";
    } catch (const ChybaSouboru& chyba) {
        EXPECT_EQ(chyba.cislo(), ENOSPC);
    }
}

TEST_F(UsekStahovaniTest, AnUncreatablePartialFileIsAWriteError) {
    // The folder `chybi` does not exist, so opening the file fails, before any write. Unlike the
    // full disk above, this arrives as a ChybaModelu, and its text names the file without the
    // folder.
    UsekStahovani usek(server_->url("m.bin"), zdroj_ + "/chybi/m.bin.part", 5000, [](qint64) {});
    try {
        usek.spust(KonfiguraceSite{}, zruseni_);
        ADD_FAILURE() << "no failure";
    } catch (const ChybaModelu& chyba) {
        EXPECT_EQ(chyba, ChybaModelu::zapis(QString::fromUtf8("nelze vytvořit m.bin.part")));
    }
}

}  // namespace
}  // namespace kvelo
