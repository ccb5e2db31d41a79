/*
 * Checks how open browser tabs become a tab-separated text and how a meeting is found in it.
 * Firefox tabs come from a compressed session file, Chromium tabs from the DevTools endpoint whose
 * port the browser writes into its profile. In the session text the line marked A is the active
 * tab and the K lines list the tabs, the active one included; DetekceKarty::schuzka then picks the
 * meeting. Input that cannot be read gives no value, which differs from an empty text for a
 * session without windows. The two tests of the whole path place their files under the test home,
 * where the readers look for profiles.
 */
#include "detection/DetekceKarty.h"
#include "detection/DetekceSkripty.h"
#include "detection/Prohlizece.h"
#include "platform/karty/KartyChromia.h"
#include "platform/karty/KartyFirefoxu.h"
#include "platform/procesy/ProcesyJadra.h"

#include "RelaceFirefoxu.h"
#include "TestovaciSoubory.h"
#include "core/Cesty.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <future>
#include <thread>

namespace kvelo {
namespace {

using test::jsonlz4;

const QString meet = QStringLiteral("https://meet.google.com/abc-defg-hij");

// The identifier must be one the catalogue holds, because the result of the search is dereferenced
// directly.
DetekceAplikace aplikace(const char* id) {
    return *DetekceKatalog::najdi(QString::fromUtf8(id));
}

// Builds a session with two windows. Its positions count from one: selectedWindow 2 means okno2,
// and selected 2 there means the Meet tab.
QByteArray relace() {
    // A tab keeps its history in entries, and index points, counting from one, at the page now
    // shown. With pocetZaznamu 2 the list is the earlier page and then the given one, with index
    // 2, so a reader that took the first entry would report the wrong address.
    auto karta = [](const QString& url, const QString& titulek, int pocetZaznamu = 1) {
        QJsonArray zaznamy;
        for (int i = 1; i < pocetZaznamu; ++i) {
            zaznamy.append(QJsonObject{{"url", "https://predtim.example/"}, {"title", "Předtím"}});
        }
        zaznamy.append(QJsonObject{{"url", url}, {"title", titulek}});
        return QJsonObject{{"entries", zaznamy}, {"index", pocetZaznamu}};
    };
    const QJsonObject okno1{{"tabs", QJsonArray{karta("https://mail.example.com/", "Pošta")}},
                            {"selected", 1}};
    const QJsonObject okno2{{"tabs", QJsonArray{karta("https://web.whatsapp.com/", "WhatsApp"),
                                                karta(meet, "Týdenní porada – Meet", 2)}},
                            {"selected", 2}};
    return QJsonDocument(QJsonObject{{"windows", QJsonArray{okno1, okno2}}, {"selectedWindow", 2}})
        .toJson();
}

TEST(KartyFirefoxu, RelaceDaSchuzku) {
    const std::optional<QString> text = kartyZRelaceFirefoxu(jsonlz4(relace()));
    ASSERT_TRUE(text);
    // The active tab comes first, then the tabs in the order of windows and tabs in the file. The
    // Meet tab therefore appears twice, once as A and once as K.
    EXPECT_EQ(*text, QStringLiteral("A\t") + meet + QStringLiteral("\tTýdenní porada – Meet\n") +
                         QStringLiteral("K\thttps://mail.example.com/\tPošta\n"
                                        "K\thttps://web.whatsapp.com/\tWhatsApp\n") +
                         QStringLiteral("K\t") + meet +
                         QStringLiteral("\tTýdenní porada – Meet\n"));
    // The service name is cut off the title, so "Týdenní porada – Meet" leaves just the name of
    // the meeting.
    EXPECT_EQ(DetekceKarty::schuzka(*text),
              (DetekceSchuzka{"Google Meet", QStringLiteral("Týdenní porada")}));
}

TEST(KartyFirefoxu, PoskozenySouborNicNeda) {
    const QByteArray dobry = jsonlz4(relace());
    QByteArray obrovsky = dobry;
    // The file starts with eight bytes of signature, followed by the unpacked size in four bytes,
    // lowest first, and then the LZ4 block. Byte 11 is thus the highest byte of the size, and 0x7f
    // there claims about 2 GB.
    obrovsky[11] = '\x7f';
    QByteArray kratsi = dobry;
    // Byte 8 is the lowest byte of the size. Lowering it makes the block hold more than the header
    // announces, which must be refused and not cut to fit.
    kratsi[8] = static_cast<char>(kratsi[8] - 1);
    const struct {
        const char* popis;
        QByteArray data;
    } pripady[] = {
        {"prázdný", {}},
        {"jen hlavička", dobry.left(12)},
        {"cizí hlavička", QByteArray("mozLz41") + dobry.mid(7)},
        {"useknutý blok", dobry.left(dobry.size() - 9)},
        {"nesmyslná velikost", obrovsky},
        {"menší velikost než obsah", kratsi},
        {"JSON bez objektu", jsonlz4("[1,2]")},
        {"nečitelný JSON", jsonlz4("{\"windows\": [")},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis);
        EXPECT_EQ(kartyZRelaceFirefoxu(p.data), std::nullopt);
    }
    // No window open: an empty answer, no meeting.
    EXPECT_EQ(kartyZRelaceFirefoxu(jsonlz4("{\"windows\": []}")), QString());
    // Out-of-range indices and a line break in a title keep the lines intact.
    const std::optional<QString> divne = kartyZRelaceFirefoxu(jsonlz4(
        R"({"windows":[{"tabs":[{"entries":[{"url":"https://a.example/","title":"x\nK\ty\tz"}],"index":9}],"selected":5}],"selectedWindow":1})"));
    // Index 9 and selected 5 point past the single entry and the single tab. The result has empty
    // fields instead of a neighbouring tab, and both lines keep their two separators.
    EXPECT_EQ(divne, QStringLiteral("A\t\t\nK\t\t\n"));
    const std::optional<QString> zalom = kartyZRelaceFirefoxu(jsonlz4(
        R"({"windows":[{"tabs":[{"entries":[{"url":"https://a.example/","title":"x\nK\ty"}]}],"selected":1}],"selectedWindow":1})"));
    // The line break in the title becomes a space, so a page cannot start a K line of its own. The
    // tab character stays, which does no harm to the fields before it because the title is the
    // last one. Without an index the last entry is used.
    EXPECT_EQ(zalom,
              QStringLiteral("A\thttps://a.example/\tx K\ty\nK\thttps://a.example/\tx K\ty\n"));
}

// The same session however its keys are ordered, spaced or repeated: the
// reader builds no document, so it must read every well-formed spelling.
TEST(KartyFirefoxu, PoradiKlicuAZapisJsonuNevadi) {
    const QString ocekavany = QString::fromUtf8(
        "A\thttps://b.example/\tDruhá \"karta\" 😀\n"
        "K\thttps://a.example/\t\n"
        "K\thttps://b.example/\tDruhá \"karta\" 😀\n");
    // The first spelling puts selected before tabs, so the active tab is known before any tab is
    // read, and it escapes letters, an emoji as a surrogate pair and slashes. The second adds
    // spaces, an index written as 1.0e0 and an unknown key. In the third the last value of a
    // repeated key wins, a title that is a number counts as empty, and a missing selectedWindow
    // still finds the window.
    const char* relace[] = {
        R"({"selectedWindow":1,"windows":[{"selected":2,"tabs":[{"index":1,"entries":[{"url":"https://a.example/"}]},{"entries":[{"title":"x"},{"title":"Druh\u00e1 \"karta\" \ud83d\ude00","url":"https:\/\/b.example\/"}]}]}]})",
        R"( { "windows" : [ { "tabs" : [ { "entries" : [ { "url" : "https://a.example/" } ] } , )"
        R"({ "entries" : [ {"url":"https://b.example/", "title" : "Druhá \"karta\" 😀"} ] , "index" : 1.0e0 } ] , )"
        R"("selected" : 2 } ] , "version" : ["sessionrestore", 1, true, null, -0.5e-3] } )",
        R"({"windows":[],"windows":[{"tabs":[{"entries":[{"url":"https://a.example/","title":7}]},)"
        R"({"entries":[{"url":"https://b.example/","title":"x"}],"entries":"ne",)"
        R"("entries":[{"url":"https://b.example/","title":"Druhá \"karta\" 😀"}]}],"selected":2}]})",
    };
    for (const char* json : relace) {
        SCOPED_TRACE(json);
        EXPECT_EQ(kartyZRelaceFirefoxu(jsonlz4(json)), ocekavany);
    }
    // Each text breaks the JSON grammar once: a comma too many, a missing colon, a leading zero, a
    // bad or short escape, a raw tab in a string, a misspelt literal, trailing text, an incomplete
    // number or an unclosed string. The whole file is refused even when the broken part lies under
    // a key that the tabs do not need.
    const char* vadne[] = {
        R"({"windows":[],})",   R"({"windows":[1,]})",    R"({"windows" [] })",
        R"({"windows":[01]})",  R"({"windows":["a\x"]})", "{\"windows\":[\"a\tb\"]}",
        R"({"windows":[tru]})", R"({"windows":[]} x)",    R"({"windows":[1.]})",
        R"({"windows":[-]})",   R"({"a":"\u12"})",        R"({"a":"konec)",
    };
    for (const char* json : vadne) {
        SCOPED_TRACE(json);
        EXPECT_EQ(kartyZRelaceFirefoxu(jsonlz4(json)), std::nullopt);
    }
    EXPECT_EQ(kartyZRelaceFirefoxu(jsonlz4(QByteArray(600, '[') + QByteArray(600, ']'))),
              std::nullopt)
        << "nesting deeper than any session";
}

// A small file that unpacks into one enormous title or into hundreds of
// thousands of tabs is read within fixed bounds: addresses and titles are
// cut while they are read, the text stops growing at its limit, and a file
// that claims more JSON than a real profile holds is not unpacked at all.
TEST(KartyFirefoxu, ObrovskyTitulekAMnohoKaretZustavajiVMezich) {
    // 30 MiB of one letter stays below the size at which a file is refused unopened, so this title
    // really is unpacked and read.
    const QByteArray titulek =
        R"({"windows":[{"tabs":[{"entries":[{"url":"https://meet.google.com/abc-defg-hij","title":")" +
        QByteArray(30 * 1024 * 1024, 'A') + R"("}]}],"selected":1}],"selectedWindow":1})";
    const QByteArray soubor = jsonlz4(titulek);
    // LZ4 spends about one byte on 255 repeated ones, so 30 MiB shrinks to roughly 123 KB. The
    // size of the file on disk therefore says little about the memory it will need.
    EXPECT_LT(soubor.size(), 200 * 1024);
    const std::optional<QString> text = kartyZRelaceFirefoxu(soubor);
    ASSERT_TRUE(text);
    // Of the whole title 500 characters remain, in the A line and the K line alike.
    const QString radek =
        QStringLiteral("\thttps://meet.google.com/abc-defg-hij\t") + QString(500, u'A') + u'\n';
    EXPECT_EQ(*text, u'A' + radek + u'K' + radek);

    // Multi-byte letters are cut whole.
    const QByteArray cesky = R"({"windows":[{"tabs":[{"entries":[{"url":"u","title":")" +
                             QString(5000, u'č').toUtf8() + R"("}]}]}]})";
    // The limit counts characters, not bytes: each of these letters takes two bytes in UTF-8, yet
    // 500 of them are kept. The session names no selected tab or window, and its one tab still
    // counts as active.
    const QString ceskyRadek = QStringLiteral("\tu\t") + QString(500, u'č') + u'\n';
    EXPECT_EQ(kartyZRelaceFirefoxu(jsonlz4(cesky)), u'A' + ceskyRadek + u'K' + ceskyRadek);

    QByteArray mnoho = R"({"windows":[{"tabs":[)";
    // Each piece ends with a comma, so the list has to be closed by one more tab. That last tab
    // has no entries and still gets a line.
    const QByteArray karta = R"({"entries":[{"url":"https://a.example/","title":"t"}]},)";
    const int pocet = 100000;
    for (int i = 0; i < pocet; ++i) {
        mnoho += karta;
    }
    mnoho += R"({"entries":[]}],"selected":1}]})";
    const auto mnohoText = kartyZRelaceFirefoxu(jsonlz4(mnoho));
    ASSERT_TRUE(mnohoText);
    // The line breaks are one for the A line, 100000 for the tabs and one for the empty tab at the
    // end. At 23 characters a line the text has about 2.3 million, below its limit, so no tab may
    // be missing.
    EXPECT_EQ(mnohoText->count(u'\n'), pocet + 2);

    // Long lines stop the text just past 4 million characters.
    QByteArray dlouheKarty = R"({"windows":[{"tabs":[)";
    const QByteArray dlouhaKarta = R"({"entries":[{"url":"https://a.example/)" +
                                   QByteArray(600, 'u') + R"(","title":")" + QByteArray(600, 't') +
                                   R"("}]},)";
    // Ten thousand tabs with about 1200 characters of address and title each carry some 12
    // million, well past the limit.
    for (int i = 0; i < 10000; ++i) {
        dlouheKarty += dlouhaKarta;
    }
    dlouheKarty += R"({}]}]})";
    const auto dlouhyText = kartyZRelaceFirefoxu(jsonlz4(dlouheKarty));
    ASSERT_TRUE(dlouhyText);
    EXPECT_GT(dlouhyText->size(), 4 * 1024 * 1024);
    // The margin of 1100 leaves room for one last line that was begun below the limit.
    EXPECT_LE(dlouhyText->size(), 4 * 1024 * 1024 + 1100);

    // More JSON than a real profile holds is refused before it is unpacked,
    // from the size in the header.
    QByteArray velky = jsonlz4(relace());
    velky[11] = '\x02';  // 32 MB + the real size
    EXPECT_EQ(kartyZRelaceFirefoxu(velky), std::nullopt);
}

// Lets this process's address space grow by `navic` bytes at most.
void omezAdresniProstor(rlim_t navic) {
    // The first number in statm is the size of the whole address space in pages, hence the
    // multiplication by the page size.
    QFile statm(QStringLiteral("/proc/self/statm"));
    ASSERT_TRUE(statm.open(QIODevice::ReadOnly));
    const rlim_t ted = statm.readAll().split(' ').value(0).toULongLong() *
                       static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
    rlimit mez{};
    // The hard limit is lowered along with the soft one, and an ordinary process cannot raise it
    // again. Call this in a child process only, or the tests that follow would run under the limit
    // as well.
    mez.rlim_cur = mez.rlim_max = ted + navic;
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &mez), 0);
}

// The bytes read count, not the size a file reports: a session file that
// links to /proc/self/pagemap reports none and reads on for ever. Read in a
// child process whose address space may grow by 1 GiB at most, so that a
// reader that trusts the size ends there instead of taking the machine's
// memory.
TEST(KartyFirefoxu, SouborBezKonceSeNecte) {
    // In this style the child starts the test program anew and runs this one test, so it does not
    // inherit threads or memory from the tests before it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir firefox;
    const QString zalohy = firefox.filePath(QStringLiteral("abc.default/sessionstore-backups"));
    ASSERT_TRUE(QDir().mkpath(zalohy));
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/pagemap"),
                            zalohy + QStringLiteral("/recovery.jsonlz4")));
    // The child ends with 0 when the reader gives up and with 1 when it returns a text. Running
    // out of address space ends it in another way, so that fails the test too.
    EXPECT_EXIT(
        {
            omezAdresniProstor(rlim_t{1} << 30);
            std::_Exit(kartyFirefoxu({firefox.path()}) ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// A loopback server that answers one request with the given bytes and
// records what it was asked.
class TestovaciDevTools {
public:
    // The server is created and used entirely inside its own thread, because Qt sockets belong to
    // the thread that made them. Port 0 lets the system choose a free one, and the promise passes
    // it to the test once the server listens. The blocking waits need no event loop, and their
    // time limits let the thread end even if nobody connects.
    explicit TestovaciDevTools(QByteArray odpoved) {
        std::promise<quint16> port;
        port_ = port.get_future();
        vlakno_ = std::thread([this, odpoved, port = std::move(port)]() mutable {
            QTcpServer server;
            server.listen(QHostAddress::LocalHost, 0);
            port.set_value(server.serverPort());
            if (!server.waitForNewConnection(10000)) {
                return;
            }
            std::unique_ptr<QTcpSocket> s(server.nextPendingConnection());
            // A request without a body ends at the first empty line. Answering sooner could leave
            // unread bytes behind and record half a request.
            while (!pozadavek_.contains("\r\n\r\n") && s->waitForReadyRead(5000)) {
                pozadavek_ += s->readAll();
            }
            s->write(odpoved);
            s->waitForBytesWritten(5000);
            s->disconnectFromHost();
            // The bytes may still be on their way when the disconnect is asked for; the socket
            // must live until it is done.
            if (s->state() != QAbstractSocket::UnconnectedState) {
                s->waitForDisconnected(5000);
            }
        });
    }
    // The thread writes into pozadavek_, so it has to end before the members are destroyed. If no
    // client ever connects, this takes up to 10 seconds.
    ~TestovaciDevTools() { vlakno_.join(); }
    // May be called once per server, since taking the value empties the future.
    quint16 port() { return port_.get(); }
    // Read this after the answer has arrived. The thread fills it without a lock, but no longer
    // touches it once it starts to reply.
    const QByteArray& pozadavek() const { return pozadavek_; }

private:
    std::future<quint16> port_;
    QByteArray pozadavek_;
    std::thread vlakno_;
};

// The length is that of the full body in bytes, so a caller that cuts the result gets an answer
// promising more than it delivers.
QByteArray http(const QByteArray& stav, const QByteArray& telo) {
    return "HTTP/1.1 " + stav + "\r\nContent-Type: application/json; charset=UTF-8\r\n" +
           "Content-Length: " + QByteArray::number(telo.size()) + "\r\n\r\n" + telo;
}

void zapisPort(const QString& slozka, const QByteArray& obsah) {
    test::zapisSoubor(slozka + QStringLiteral("/DevToolsActivePort"), obsah);
}

// The second target is a service worker, not a tab. The list holds the same kind of meeting as the
// Firefox session, but with a hyphen and "Google Meet" in the title.
const QByteArray seznam = R"([
 {"id":"1","type":"page","title":"Týdenní porada - Google Meet","url":"https://meet.google.com/abc-defg-hij"},
 {"id":"2","type":"service_worker","title":"sw","url":"https://mail.example.com/sw.js"},
 {"id":"3","type":"page","title":"Pošta","url":"https://mail.example.com/"}
])";

TEST(KartyChromia, EndpointDevToolsDaSchuzku) {
    TestovaciDevTools server(http("200 OK", seznam));
    const QString profil = Cesty::home() + QStringLiteral("/.config/google-chrome");
    // The browser writes the port on the first line and the path of its own debugging socket on
    // the second; the reader needs just the port.
    zapisPort(profil, QByteArray::number(server.port()) + "\n/devtools/browser/abc\n");

    const std::optional<QString> text = prohlizece().karty(aplikace("com.google.Chrome"));
    ASSERT_TRUE(text);
    EXPECT_EQ(DetekceKarty::schuzka(*text),
              (DetekceSchuzka{"Google Meet", QStringLiteral("Týdenní porada")}));
    EXPECT_TRUE(server.pozadavek().startsWith("GET /json/list HTTP/1.1\r\n"));
    // Left behind, the file would send later reads of this profile to a port where this server no
    // longer answers.
    QFile::remove(profil + QStringLiteral("/DevToolsActivePort"));
}

TEST(KartyChromia, SpatneOdpovediNicNedaji) {
    const QString profil = Cesty::home() + QStringLiteral("/.config/chromium-test");
    const struct {
        const char* popis;
        QByteArray odpoved;
    } pripady[] = {
        {"chyba HTTP", http("404 Not Found", "[]")},
        {"useknuté tělo", http("200 OK", seznam).left(120)},
        {"ne JSON", http("200 OK", "<html>")},
        {"jen hlavička bez konce", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.popis);
        // Each case needs a new server, as one answers a single request, and with it a newly
        // written port file.
        TestovaciDevTools server(p.odpoved);
        zapisPort(profil, QByteArray::number(server.port()));
        EXPECT_EQ(kartyChromia({profil}, 1500), std::nullopt);
    }
    // Valid ports run from 1 to 65535, so 0 and 65536 are the nearest values outside on either
    // side.
    for (const char* port : {"", "0", "65536", "abc", "-5"}) {
        EXPECT_EQ(portDevTools(port), std::nullopt) << port;
    }
    EXPECT_EQ(portDevTools("9222\n/devtools/browser/x"), 9222);
    EXPECT_EQ(portDevTools("9222"), 9222);
    // A profile without a port file gives no value, just like a bad answer.
    EXPECT_EQ(kartyChromia({Cesty::home() + QStringLiteral("/neni")}, 100), std::nullopt);
}

// A real process of the browser (a copy of a harmless program under the
// browser's program name) makes the browser count as running, and the tab
// reader then reads Firefox's session file from the test home.
TEST(KartyFirefoxu, BeziciFirefoxPrectenyPresCteckuKaret) {
    const QString profil =
        Cesty::home() +
        QStringLiteral("/.mozilla/firefox/abc.default-release/sessionstore-backups");
    ASSERT_TRUE(test::zapisSoubor(profil + QStringLiteral("/recovery.jsonlz4"), jsonlz4(relace())));

    DetekceSkripty skripty;
    const DetekceAplikace firefox = aplikace("org.mozilla.firefox");
    // (On a desktop where the user's own Firefox runs, this step is moot.)
    if (!prohlizece().bezi(firefox.bundleID)) {
        // The session file is already in place here, so the missing value shows that the reader
        // asks first whether the browser runs. A file left by a closed browser must not count as
        // open tabs.
        EXPECT_EQ(skripty.karty(firefox), std::nullopt);
    }

    QTemporaryDir slozka;
    const QString program = slozka.filePath(QStringLiteral("firefox"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    QProcess proces;
    // The argument keeps the copy of sleep alive for 60 seconds, long enough for the checks; it is
    // killed as soon as the tabs have been read.
    proces.start(program, {QStringLiteral("60")});
    ASSERT_TRUE(proces.waitForStarted());
    EXPECT_TRUE(prohlizece().bezi(firefox.bundleID));
    const std::optional<QString> text = skripty.karty(firefox);
    proces.kill();
    proces.waitForFinished();
    ASSERT_TRUE(text);
    EXPECT_EQ(DetekceKarty::schuzka(*text),
              (DetekceSchuzka{"Google Meet", QStringLiteral("Týdenní porada")}));
}

}  // namespace
}  // namespace kvelo
