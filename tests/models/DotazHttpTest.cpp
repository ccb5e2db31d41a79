/*
 * Feeds literal HTTP answers to a response reader and compares the status, declared length, body,
 * completion and error text with a table. Both runs of an answer, one with all bytes at once and
 * one split into single bytes, must give the same result, so parsing cannot depend on where the
 * network cuts the data. A second test builds requests from addresses, headers and an optional
 * body and compares them byte for byte, without opening a connection.
 */
#include "platform/sit/DotazHttp.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

struct Precteno {
    // Stays 0 when the answer is refused before its header reaches the callback, which the table
    // uses to tell header damage from body damage.
    int kod = 0;
    std::optional<qint64> delka;
    QByteArray telo;
    bool hotovo = false;  // complete before the connection's end
    // Empty as long as the reader has thrown nothing.
    QString chyba;
};

// Reads a whole answer, given at once or byte by byte.
Precteno precti(const QByteArray& odpoved, bool poBajtech) {
    Precteno p;
    CteniOdpovediHttp cteni(
        [&](const HlavickaHttp& h) {
            p.kod = h.kod;
            p.delka = h.delka;
            return true;
        },
        [&](QByteArrayView data) {
            // Appended, because the body may arrive in several pieces.
            p.telo += data;
            return true;
        });
    try {
        if (poBajtech) {
            // Stops at the end of the answer, so trailing bytes such as XYZ in the first case are
            // not offered here; given whole, the reader itself must leave them out.
            for (qsizetype i = 0; i < odpoved.size() && !p.hotovo; ++i) {
                // pridej answers false once the answer is complete, hence the negation.
                p.hotovo = !cteni.pridej(QByteArrayView(odpoved).sliced(i, 1));
            }
        } else {
            p.hotovo = !cteni.pridej(odpoved);
        }
    } catch (const ChybaHttp& chyba) {
        // What was gathered before the exception is kept: a chunk with a damaged ending still
        // leaves status 200 and the body "a".
        p.chyba = chyba.text();
    }
    return p;
}

TEST(CteniOdpovediHttp, ReadsTheFramingsAndNamesWhatIsDamaged) {
    struct Pripad {
        const char* odpoved;
        int kod;
        std::optional<qint64> delka;
        const char* telo;
        bool hotovo;
        const char* chyba;
    };
    // An interim 100 answer is skipped in favour of the 200 after it. Repeated lengths pass when
    // equal (2, 2) and fail when they differ (3 and 4). Chunked framing overrides Content-Length:
    // 9, so the length stays empty and the body is 3 + 2 = 5 bytes. The chunk size of 1 and
    // sixteen zeros is hexadecimal for 2^64, one more than 64 bits can hold. Without any framing
    // the body runs to the connection's end, so it is not reported complete.
    const Pripad pripady[] = {
        {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabcXYZ", 200, 3,
         "abc", true, ""},
        {"HTTP/1.0 200 OK\nContent-Length: 2, 2\n\nab", 200, 2, "ab", true, ""},
        {"HTTP/1.1 200 OK\r\n\r\nuntil the end", 200, {}, "until the end", false, ""},
        {"HTTP/1.1 204 No Content\r\n\r\n", 204, {}, "", true, ""},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 9\r\n\r\n"
         "3;x=y\r\nabc\r\n2 \r\nde\n0\r\nX-Konec: 1\r\n\r\n",
         200,
         {},
         "abcde",
         true,
         ""},
        {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\n",
         0,
         {},
         "",
         false,
         "poškozená délka obsahu"},
        {"HTTP/1.1 200 OK\r\nContent-Length: -3\r\n\r\n",
         0,
         {},
         "",
         false,
         "poškozená délka obsahu"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n",
         0,
         {},
         "",
         false,
         "Transfer-Encoding gzip"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10000000000000000\r\n",
         200,
         {},
         "",
         false,
         "poškozená velikost úseku"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n;a\r\n",
         200,
         {},
         "",
         false,
         "poškozená velikost úseku"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\na\r\r\n",
         200,
         {},
         "a",
         false,
         "za úsekem chybí konec řádku"},
        {"HTTP/1.1 200 OK\r\nA: b\r\n c\r\n\r\n", 0, {}, "", false, "poškozený řádek hlavičky"},
        {"HTTP/1.1 200 OK\r\nA b\r\n\r\n", 0, {}, "", false, "poškozený řádek hlavičky"},
        {"HTTP/1.1 20 OK\r\n", 0, {}, "", false, "stavový řádek není HTTP"},
        {"HTTP/2 200\r\n", 0, {}, "", false, "stavový řádek není HTTP"},
        {"\r\n", 0, {}, "", false, "stavový řádek není HTTP"},
    };
    for (const Pripad& p : pripady) {
        for (const bool poBajtech : {false, true}) {
            SCOPED_TRACE(std::string(p.odpoved) + (poBajtech ? " (po bajtech)" : ""));
            const Precteno v = precti(p.odpoved, poBajtech);
            EXPECT_EQ(v.chyba, QString::fromUtf8(p.chyba));
            EXPECT_EQ(v.kod, p.kod);
            EXPECT_EQ(v.delka, p.delka);
            EXPECT_EQ(v.telo, p.telo);
            EXPECT_EQ(v.hotovo, p.hotovo);
        }
    }
}

// The fragment is dropped, while the escaped path, the query and the brackets of an IPv6 host are
// kept. Port 443 disappears for https because it is the default, the host is lowercased and an
// empty path becomes "/". Content-Length counts UTF-8 bytes: the JSON body has 9 characters, but
// "č" takes two bytes, which gives 10.
TEST(DotazHttp, SendsOneRequestWithTheHostAndClosesTheConnection) {
    EXPECT_EQ(DotazHttp::pozadavek(QUrl("http://[::1]:8080/a%20b?x=1#f"), {{"Range", "bytes=5-"}}),
              "GET /a%20b?x=1 HTTP/1.1\r\nHost: [::1]:8080\r\nUser-Agent: Mozilla/5.0\r\n"
              "Range: bytes=5-\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(DotazHttp::pozadavek(QUrl("https://Modely.example:443"), {}),
              "GET / HTTP/1.1\r\nHost: modely.example\r\nUser-Agent: Mozilla/5.0\r\n"
              "Connection: close\r\n\r\n");
    // A body makes it a POST that says the body's type and length.
    EXPECT_EQ(DotazHttp::pozadavek(QUrl("http://127.0.0.1:8080/api/v1/pojmenuj"), {},
                                   TeloDotazu{"application/json", R"({"a":"č"})"}),
              "POST /api/v1/pojmenuj HTTP/1.1\r\nHost: 127.0.0.1:8080\r\n"
              "User-Agent: Mozilla/5.0\r\nContent-Type: application/json\r\n"
              "Content-Length: 10\r\nConnection: close\r\n\r\n{\"a\":\"č\"}");
}

}  // namespace
}  // namespace kvelo
