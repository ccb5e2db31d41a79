#include "KnihovnaProAI.h"
#include "SpustKvelo.h"
#include "TestovaciDomov.h"
#include "TestovaciLog.h"

#include "Cekani.h"
#include "mcp/MCPIndex.h"
#include "mcp/MCPJadro.h"
#include "store/HlavickyCache.h"
#include "store/Projekty.h"
#include "store/Sklad.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string_view>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvelo {
namespace {

using test::Beh;
using test::oddeleneProstredi;
using test::spustKvelo;

const QByteArray ping = R"({"jsonrpc":"2.0","id":1,"method":"ping"})";

// A ping whose parameters pad its line to exactly `delka` bytes.
QByteArray pingDlouhy(int id, qsizetype delka) {
    const QByteArray zacatek = R"({"jsonrpc":"2.0","id":)" + QByteArray::number(id) +
                               R"(,"method":"ping","params":{"x":")";
    const QByteArray konec = R"("}})";
    return zacatek + QByteArray(delka - zacatek.size() - konec.size(), 'x') + konec;
}

TEST(MCPServer, NaStandardnimVystupuJsouJenOdpovediAZadnyVstupHoNezastavi) {
    // The longest line read is 4 MB; a longer one is answered with an error
    // and dropped, however long, and the next line is read as usual.
    const QByteArray vstup = "\n   \t\r\n{\n" + ping + "\n" + pingDlouhy(2, 4 << 20) + "\n" +
                             pingDlouhy(3, (4 << 20) + 1) + "\n" + pingDlouhy(4, 64 << 20) +
                             "\n" +
                             QByteArray(4 << 20, '[') + "\n" + QByteArray("\xff\xfe{\n") +
                             R"({"jsonrpc":"2.0","method":"notifications/initialized"})"
                             "\n" +
                             R"({"jsonrpc":"2.0","id":"konec","method":"ping"})";
    const Beh beh = spustKvelo({"--mcp"}, oddeleneProstredi(), vstup);
    EXPECT_EQ(beh.kod, 0);
    EXPECT_EQ(beh.err, QByteArray());
    EXPECT_EQ(
        beh.out,
        R"({"error":{"code":-32700,"message":"Parse error: message is not valid JSON"},"jsonrpc":"2.0"})"
        "\n"
        R"({"id":1,"jsonrpc":"2.0","result":{}})"
        "\n"
        R"({"id":2,"jsonrpc":"2.0","result":{}})"
        "\n"
        R"({"error":{"code":-32600,"message":"Invalid Request: message is longer than 4 MB"},"jsonrpc":"2.0"})"
        "\n"
        R"({"error":{"code":-32600,"message":"Invalid Request: message is longer than 4 MB"},"jsonrpc":"2.0"})"
        "\n"
        R"({"error":{"code":-32700,"message":"Parse error: message is not valid JSON"},"jsonrpc":"2.0"})"
        "\n"
        R"({"error":{"code":-32700,"message":"Parse error: message is not valid JSON"},"jsonrpc":"2.0"})"
        "\n"
        R"({"id":"konec","jsonrpc":"2.0","result":{}})"
        "\n");
    const QString log = test::TestovaciLog::cely();
    EXPECT_TRUE(log.contains(QStringLiteral("MCP: start, knihovna ")));
    EXPECT_TRUE(log.contains(QStringLiteral("MCP: stdin uzavřen, končím")));
}

TEST(MCPServer, ZavrenyVystupUkonciServerTiseSeStavemNula) {
    QProcess proces;
    proces.setProcessEnvironment(oddeleneProstredi());
    // The child's standard output is a pipe whose reading end is already
    // closed, as when the client that started the server has gone.
    proces.setChildProcessModifier([] {
        int konce[2];
        if (::pipe(konce) == 0) {
            ::close(konce[0]);
            ::dup2(konce[1], STDOUT_FILENO);
            ::close(konce[1]);
        }
    });
    proces.start(QStringLiteral(KVELO_PROGRAM), {"--mcp"});
    ASSERT_TRUE(proces.waitForStarted());
    proces.write(ping + "\n");
    proces.closeWriteChannel();
    ASSERT_TRUE(proces.waitForFinished(60000));
    EXPECT_EQ(proces.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proces.exitCode(), 0);
    EXPECT_TRUE(test::TestovaciLog::cely().contains(
        QStringLiteral("MCP: zápis na stdout selhal (Broken pipe), končím")));
}

TEST(MCPServer, PlnyVystupUkonciServerSeStavemNula) {
    QProcess proces;
    proces.setProcessEnvironment(oddeleneProstredi());
    proces.setStandardOutputFile(QStringLiteral("/dev/full"));
    proces.start(QStringLiteral(KVELO_PROGRAM), {"--mcp"});
    ASSERT_TRUE(proces.waitForStarted());
    proces.write(ping + "\n");
    ASSERT_TRUE(proces.waitForFinished(60000));
    EXPECT_EQ(proces.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proces.exitCode(), 0);
}

TEST(MCPServer, TestovaciSestaveniBezPresmerovaniOdmitne) {
    const Beh beh = spustKvelo({"--mcp"}, test::prostrediKlienta(), ping + "\n");
    EXPECT_EQ(beh.kod, 2);
    EXPECT_EQ(beh.out, QByteArray());
    EXPECT_EQ(QString::fromUtf8(beh.err),
              QStringLiteral("Kvelo --mcp: testovací sestavení (com.kvelo.mac.test) běží jen s "
                             "KVELO_NASTAVENI, KVELO_PODPORA a KVELO_KNIHOVNA, ať nesahá na "
                             "skutečná data.\n"));
}

using MCPServerNadKnihovnou = test::KnihovnaProAI;

// A running `kvelo --mcp` that the test talks to one message at a time.
class Server {
public:
    explicit Server(const QProcessEnvironment& prostredi,
                    const std::function<void()>& predSpustenim = {}) {
        proces_.setProcessEnvironment(prostredi);
        if (predSpustenim) {
            proces_.setChildProcessModifier(predSpustenim);
        }
        proces_.start(QStringLiteral(KVELO_PROGRAM), {"--mcp"});
    }

    bool bezi() { return proces_.waitForStarted(); }

    void posli(const QJsonObject& zprava) {
        proces_.write(QJsonDocument(zprava).toJson(QJsonDocument::Compact) + "\n");
    }

    // Sent at once: the test then waits without an event loop.
    void posliRadek(const QByteArray& radek) {
        proces_.write(radek + "\n");
        proces_.waitForBytesWritten(30000);
    }

    // What the server has written so far and was not read yet, waiting up
    // to `ms` milliseconds for something to come.
    QByteArray precti(int ms) {
        if (proces_.bytesAvailable() == 0) {
            proces_.waitForReadyRead(ms);
        }
        return proces_.readAllStandardOutput();
    }

    // The next answer, or nothing when none comes for `ms` milliseconds.
    QJsonObject odpoved(int ms = 30000) {
        QByteArray odpoved;
        while (!odpoved.endsWith('\n') && proces_.waitForReadyRead(ms)) {
            odpoved += proces_.readAllStandardOutput();
        }
        return QJsonDocument::fromJson(odpoved).object();
    }

    QJsonObject dotaz(const QJsonObject& zprava) {
        posli(zprava);
        return odpoved();
    }

    void volej(const char* jmeno, const QJsonValue& argumenty) {
        posli({{"jsonrpc", "2.0"},
               {"id", ++id_},
               {"method", "tools/call"},
               {"params", QJsonObject{{"name", jmeno}, {"arguments", argumenty}}}});
    }

    QJsonObject nastroj(const char* jmeno, const QJsonValue& argumenty) {
        volej(jmeno, argumenty);
        return odpoved();
    }

    static QString text(const QJsonObject& odpoved) {
        return odpoved["result"]["content"][0]["text"].toString();
    }

    // Closes its input and waits for it to end; its exit code.
    int konec() {
        proces_.closeWriteChannel();
        if (!proces_.waitForFinished(30000)) {
            proces_.kill();
            proces_.waitForFinished();
            return -1;
        }
        return proces_.exitCode();
    }

    QByteArray chyby() { return proces_.readAllStandardError(); }

    qint64 pid() const { return proces_.processId(); }

private:
    QProcess proces_;
    int id_ = 0;
};

TEST_F(MCPServerNadKnihovnou, PrepisSmazanyMeziVypisemACtenimAniSpatnyVstupServerNezastavi) {
    const QString cesta = uloz(prepis("20261101-100000", "Porada", "Klient"));
    Server server(oddeleneProstredi());
    ASSERT_TRUE(server.bezi());
    const auto nastroj = [&](const char* jmeno, const QJsonValue& argumenty) -> const QJsonObject {
        return server.nastroj(jmeno, argumenty);
    };
    const auto text = &Server::text;

    const QJsonObject seznam = nastroj("list_transcripts", QJsonObject{});
    EXPECT_FALSE(seznam["result"]["isError"].toBool());
    EXPECT_TRUE(text(seznam).contains(QStringLiteral("- 20261101-100000 | ")));
    ASSERT_TRUE(QFile::remove(cesta));

    const QJsonObject cteni = nastroj("get_transcript", QJsonObject{{"id", "20261101-100000"}});
    EXPECT_TRUE(cteni["result"]["isError"].toBool());
    EXPECT_TRUE(
        text(cteni).startsWith(QStringLiteral("No transcript matches \"20261101-100000\".")));
    EXPECT_EQ(nastroj("get_excerpt", QStringLiteral("id"))["error"]["message"].toString(),
              QStringLiteral("Invalid params: 'arguments' must be an object"));
    EXPECT_EQ(text(nastroj("get_excerpt", QJsonObject{{"id", QJsonArray{}}, {"context", "hodně"}})),
              QStringLiteral("Argument 'id' must be a string."));
    EXPECT_EQ(text(nastroj("search_transcripts", QJsonObject{{"query", QString(1 << 20, 'x')}})),
              QStringLiteral("Argument 'query' is too long: at most 1000 characters."));
    EXPECT_EQ(server.dotaz({{"jsonrpc", "2.0"}, {"id", "konec"}, {"method", "ping"}})["result"]
                  .toObject(),
              QJsonObject());

    EXPECT_EQ(server.konec(), 0);
    EXPECT_EQ(server.chyby(), QByteArray());
}

// An AI client starts a server for every session: it opens none of the
// libraries that only the other modes use (audio conversion, the sound
// server, the interface, the desktop bus, the network), since loading them
// was most of its start.
TEST_F(MCPServerNadKnihovnou, ServerNeotviraKnihovnyOstatnichRezimu) {
    Server server(oddeleneProstredi());
    ASSERT_TRUE(server.bezi());
    ASSERT_FALSE(server.dotaz({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "ping"}}).isEmpty());
    QFile mapy(QStringLiteral("/proc/%1/maps").arg(server.pid()));
    ASSERT_TRUE(mapy.open(QIODevice::ReadOnly));
    const QByteArray namapovane = mapy.readAll();
    for (const char* knihovna :
         {"libavcodec", "libavformat", "libswresample", "libavutil", "libpulse", "libfftw3",
          "libQt6Gui", "libQt6Widgets", "libQt6DBus", "libQt6Network", "libsodium", "libzip"}) {
#ifdef KVELO_QT_GUI_PRI_STARTU
        if (const std::string_view k(knihovna); k == "libQt6Gui" || k == "libQt6DBus") {
            continue;
        }
#endif
        EXPECT_FALSE(namapovane.contains(knihovna)) << knihovna;
    }
    EXPECT_EQ(server.konec(), 0);
}

// Another process marks the target project confidential while a writing
// tool runs, after the tool has read the list and before it writes.
TEST_F(MCPServerNadKnihovnou, ProjektOznacenyZaBehuZapisuJeDuverny) {
    projekty(
        R"([{"nazev":"Klient","barva":"#000000"},{"nazev":"Projekt A 15","barva":"#000000"}])");
    const QString porada = uloz(prepis("20261101-100000", "Porada", "Klient"));
    const QString plan = uloz(prepis("20261102-100000", "Plán", "Projekt A 15"));
    const QString znacka = koren() + "/../pauza-pred-zapisem";
    struct Pripad {
        const char* nastroj;
        QJsonObject argumenty;
    };
    for (const Pripad& c :
         {Pripad{"assign_project", {{"id", "20261101-100000"}, {"project", "Projekt A 15"}}},
          Pripad{"rename_transcript", {{"id", "20261102-100000"}, {"title", "Veřejný plán"}}}}) {
        SCOPED_TRACE(c.nastroj);
        projekty(
            R"([{"nazev":"Klient","barva":"#000000"},{"nazev":"Projekt A 15","barva":"#000000"}])");
        QProcessEnvironment prostredi = oddeleneProstredi();
        prostredi.insert(QStringLiteral("KVELO_TEST_MCP_PRED_ZAPISEM"), znacka);
        Server server(prostredi);
        ASSERT_TRUE(server.bezi());
        server.volej(c.nastroj, c.argumenty);
        bool odpovedel = false;
        ASSERT_TRUE(test::dockej([&] {
            odpovedel = !QFileInfo::exists(znacka) && !server.odpoved(5).isEmpty();
            return odpovedel || QFileInfo::exists(znacka);
        }));
        ASSERT_FALSE(odpovedel) << "the tool did not pause before its write";

        QList<Projekt> seznam = Projekty::nacti();
        for (Projekt& p : seznam) {
            p.duverny = p.nazev == QStringLiteral("Projekt A 15");
        }
        Projekty::uloz(seznam);
        ASSERT_TRUE(QFile::remove(znacka));

        const QJsonObject odpoved = server.odpoved();
        EXPECT_TRUE(odpoved["result"]["isError"].toBool());
        EXPECT_TRUE(Server::text(odpoved).contains(QStringLiteral("confidential")))
            << Server::text(odpoved).toStdString();
        EXPECT_FALSE(Server::text(odpoved).contains(QStringLiteral("Projekt A 15/")));
        EXPECT_EQ(server.konec(), 0);
    }
    EXPECT_TRUE(QFileInfo::exists(porada));
    EXPECT_EQ(QDir(koren() + "/Projekt A 15").entryList(QDir::Files),
              QStringList{QFileInfo(plan).fileName()});
    EXPECT_EQ(Prepis::nacti(plan)->nazev, QStringLiteral("Plán"));
}

// Writes `z` over `na` in the file itself, keeping its size, inode and
// modification time: only the change time tells that it changed.
void prepisNaMiste(const QString& cesta, const QByteArray& z, const QByteArray& na) {
    struct stat predtim {};
    ASSERT_EQ(::stat(QFile::encodeName(cesta).constData(), &predtim), 0);
    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray obsah = f.readAll();
    ASSERT_TRUE(obsah.contains(z));
    ASSERT_EQ(z.size(), na.size());
    obsah.replace(z, na);
    ASSERT_TRUE(f.seek(0));
    ASSERT_EQ(f.write(obsah), obsah.size());
    f.close();
    const timespec casy[2] = {predtim.st_atim, predtim.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(cesta).constData(), casy, 0), 0);
}

// Files that the server has already seen are older than the moment it read
// them, as in a library used for a while.
void pockejNaStariSouboru() {
    QThread::msleep(250);
}

// The server remembers the library between calls; whatever another process
// does to the files or to the project list meanwhile is in the next answer.
TEST_F(MCPServerNadKnihovnou, ZmenySouboruJinymProcesemJsouVDalsiOdpovedi) {
    const QByteArray seznam = R"([{"nazev":"Klient","barva":"#000000"},)"
                              R"({"nazev":"Tajné","barva":"#000000","duverny":)";
    projekty(seznam + "false}]");
    const QString porada =
        uloz(prepis("20261101-100000", "Porada A", "Klient", "**[00:00:01] Já:** Cena je modrá."));
    uloz(prepis("20261103-100000", "Rozpočet", "Tajné", "**[00:00:01] Já:** Cena je tajná."));
    pockejNaStariSouboru();
    Server server(oddeleneProstredi());
    ASSERT_TRUE(server.bezi());
    const auto seznamPrepisu = [&] {
        return Server::text(server.nastroj("list_transcripts", QJsonObject{}));
    };
    const auto hledej = [&](const char* co) {
        return Server::text(server.nastroj("search_transcripts", QJsonObject{{"query", co}}));
    };
    const auto precti = [&](const char* id) -> const QJsonObject {
        return server.nastroj("get_transcript", QJsonObject{{"id", id}});
    };
    EXPECT_TRUE(seznamPrepisu().contains(QStringLiteral("| Porada A |")));
    EXPECT_TRUE(hledej("modra").contains(QStringLiteral("### 20261101-100000")));
    EXPECT_TRUE(hledej("tajna").contains(QStringLiteral("### 20261103-100000")));

    prepisNaMiste(porada, "Porada A", "Porada B");
    prepisNaMiste(porada, "modrá", "mokrá");
    EXPECT_TRUE(seznamPrepisu().contains(QStringLiteral("| Porada B |")));
    EXPECT_TRUE(hledej("modra").startsWith(QStringLiteral("No matches")));
    EXPECT_TRUE(hledej("mokra").contains(QStringLiteral("**mokrá**")));

    const QString pridany =
        uloz(prepis("20261104-100000", "Nový hovor", "Klient", "**[00:00:01] Já:** Cena."));
    EXPECT_TRUE(seznamPrepisu().contains(QStringLiteral("- 20261104-100000 | ")));

    const QString presunuty = koren() + QStringLiteral("/Klient/přejmenovaný.md");
    ASSERT_TRUE(QFile::rename(porada, presunuty));
    EXPECT_TRUE(Server::text(precti("20261101-100000"))
                    .startsWith(QStringLiteral("File: ") + presunuty + QLatin1Char('\n')));
    EXPECT_FALSE(seznamPrepisu().contains(porada));

    ASSERT_TRUE(QFile::remove(pridany));
    EXPECT_FALSE(seznamPrepisu().contains(QStringLiteral("20261104-100000")));
    EXPECT_TRUE(precti("20261104-100000")["result"]["isError"].toBool());

    projekty(seznam + "true}]");
    EXPECT_FALSE(seznamPrepisu().contains(QStringLiteral("20261103-100000")));
    EXPECT_TRUE(hledej("tajna").startsWith(QStringLiteral("No matches")));
    const QJsonObject skryty = precti("20261103-100000");
    EXPECT_TRUE(skryty["result"]["isError"].toBool());
    EXPECT_FALSE(Server::text(skryty).contains(QStringLiteral("tajná")));
    projekty(seznam + "false}]");
    EXPECT_TRUE(hledej("tajna").contains(QStringLiteral("### 20261103-100000")));
    EXPECT_EQ(server.konec(), 0);
}

// The bytes of a text as the index on disk stores names and ids.
QByteArray utf16(const QString& text) {
    QByteArray data;
    for (const QChar c : text) {
        data += static_cast<char>(c.unicode() >> 8);
        data += static_cast<char>(c.unicode() & 0xff);
    }
    return data;
}

// A new server that finds the index lists the transcripts in the order that
// one reading every file gives: newest first by their instants, on both
// sides of the changes of summer time (the autumn hour from 02:00 to 03:00
// comes twice, the spring one never), and those of the same moment in the
// order of the walk.
TEST_F(MCPServerNadKnihovnou, SeznamZIndexuMaPoradiJakoZeSouboru) {
    const QStringList id = {QStringLiteral("20260329-013000"), QStringLiteral("20260329-023000"),
                            QStringLiteral("20260329-033000"), QStringLiteral("20261025-013000"),
                            QStringLiteral("20261025-023000"), QStringLiteral("20261025-023000-2"),
                            QStringLiteral("20261025-033000"), QStringLiteral("20261024-230000")};
    for (const QString& i : id) {
        uloz(prepis(i, QStringLiteral("Porada ") + i, QStringLiteral("Klient")));
    }
    pockejNaStariSouboru();
    QProcessEnvironment prostredi = oddeleneProstredi();
    prostredi.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Prague"));
    const auto seznam = [&] {
        Server server(prostredi);
        EXPECT_TRUE(server.bezi());
        const QString text = Server::text(server.nastroj("list_transcripts", QJsonObject{}));
        EXPECT_EQ(server.konec(), 0);
        return text;
    };
    QFile::remove(MCPIndex::soubor());
    const QString zeSouboru = seznam();
    ASSERT_TRUE(QFileInfo::exists(MCPIndex::soubor()));
    EXPECT_EQ(seznam(), zeSouboru);
    const auto poradi = [&](const QString& i) { return zeSouboru.indexOf(QStringLiteral("- ") + i); };
    for (const QString& i : id) {
        EXPECT_GE(poradi(i), 0) << i.toStdString();
    }
    EXPECT_LT(poradi(QStringLiteral("20261025-033000")), poradi(QStringLiteral("20261025-023000")));
    EXPECT_LT(poradi(QStringLiteral("20261025-023000")), poradi(QStringLiteral("20261025-013000")));
    EXPECT_LT(poradi(QStringLiteral("20261025-013000")), poradi(QStringLiteral("20261024-230000")));
    EXPECT_LT(poradi(QStringLiteral("20261024-230000")), poradi(QStringLiteral("20260329-033000")));
    EXPECT_LT(poradi(QStringLiteral("20260329-033000")), poradi(QStringLiteral("20260329-013000")));
}

// A server leaves its index for the next one, which trusts it only as far as
// the files agree, rebuilds it silently when it is damaged, and keeps
// nothing of a deleted transcript in it.
TEST_F(MCPServerNadKnihovnou, IndexNaDiskuMaPristiServer) {
    uloz(prepis("20261101-100000", "Porada", "Klient", "**[00:00:01] Já:** Cena je modrá."));
    const QString smazany =
        uloz(prepis("20261102-100000", "Plán", "Klient", "**[00:00:01] Já:** Heslo je Xylofon."));
    pockejNaStariSouboru();
    const auto seznam = [&] {
        Server server(oddeleneProstredi());
        EXPECT_TRUE(server.bezi());
        const QString text =
            Server::text(server.nastroj("list_transcripts", QJsonObject{})) +
            Server::text(server.nastroj("search_transcripts", QJsonObject{{"query", "xylofon"}}));
        EXPECT_EQ(server.konec(), 0);
        return text;
    };
    // What a server killed while writing the index left an hour ago.
    const QString docasny = Cesty::podpora() + QStringLiteral("/.mcp-index.a1b2c3");
    ASSERT_TRUE(test::zapisSoubor(docasny, "xylofon"));
    const QDateTime hodinouZpet = QDateTime::currentDateTime().addSecs(-3600);
    QFile stary(docasny);
    ASSERT_TRUE(stary.open(QIODevice::ReadWrite));
    ASSERT_TRUE(stary.setFileTime(hodinouZpet, QFileDevice::FileModificationTime));
    stary.close();
    const QString prvni = seznam();
    EXPECT_TRUE(prvni.contains(QStringLiteral("**Xylofon**")));
    EXPECT_FALSE(QFileInfo::exists(docasny));
    const QString index = MCPIndex::soubor();
    ASSERT_TRUE(QFileInfo::exists(index));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(index).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(seznam(), prvni);

    prepisNaMiste(smazany, "Plán", "Klán");
    pockejNaStariSouboru();
    const QString zmeneny = seznam();
    EXPECT_TRUE(zmeneny.contains(QStringLiteral("| Klán |")));

    QFile soubor(index);
    ASSERT_TRUE(soubor.open(QIODevice::ReadOnly));
    const QByteArray cely = soubor.readAll();
    soubor.close();
    for (const QByteArray& poskozeny :
         {QByteArray(), cely.left(cely.size() / 2), cely.left(30) + QByteArray(4000, 'x'),
          QByteArray(cely).replace(utf16(QStringLiteral("Porada")),
                                   utf16(QStringLiteral("Xorada"))),
          cely.left(cely.size() - 3)}) {
        SCOPED_TRACE(poskozeny.size());
        ASSERT_TRUE(test::zapisSoubor(index, poskozeny));
        EXPECT_EQ(seznam(), zmeneny);
    }

    ASSERT_TRUE(QFile::remove(smazany));
    EXPECT_FALSE(seznam().contains(QStringLiteral("20261102-100000")));
    ASSERT_TRUE(soubor.open(QIODevice::ReadOnly));
    const QByteArray po = soubor.readAll();
    EXPECT_TRUE(po.contains(utf16(QStringLiteral("20261101-100000"))));
    EXPECT_FALSE(po.contains(utf16(QStringLiteral("20261102-100000"))));
    EXPECT_FALSE(po.contains("xylofon"));
}

// A transcript asked for by its id is found from what the server remembers
// of the library, yet a file changed, moved, deleted, copied or given that
// id a moment before the call is seen: the answer is the one a server
// without an index gives, from a new server that reads the index on disk and
// from a running one.
TEST_F(MCPServerNadKnihovnou, PrepisPodleIdVidiZmenuPredChvilkou) {
    projekty(R"([{"nazev":"Klient","barva":"#000000"},)"
             R"({"nazev":"Tajné","barva":"#000000","duverny":true}])");
    const QString id = QStringLiteral("20261101-100000");
    QString porada;
    QString plan;
    const auto pripravKnihovnu = [&] {
        ASSERT_TRUE(QDir(koren()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(koren()));
        porada = uloz(prepis(id, "Porada", "Klient"));
        plan = uloz(prepis("20261102-100000", "Plán", "Klient"));
        QFile::remove(MCPIndex::soubor());
        pockejNaStariSouboru();
    };
    // The result as compact JSON: its text and whether it is an error.
    const auto cti = [&](Server& server) {
        return QJsonDocument(
                   server.nastroj("get_transcript", QJsonObject{{"id", id}})["result"].toObject())
            .toJson(QJsonDocument::Compact)
            .toStdString();
    };
    const auto ctiNovym = [&] {
        Server server(oddeleneProstredi());
        EXPECT_TRUE(server.bezi());
        const std::string odpoved = cti(server);
        EXPECT_EQ(server.konec(), 0);
        return odpoved;
    };
    const auto text = [](const std::string& odpoved) {
        return QJsonDocument::fromJson(QByteArray::fromStdString(odpoved))["content"][0]["text"]
            .toString();
    };
    struct Pripad {
        const char* nazev;
        std::function<void()> zmena;
        // How the answer of a server without an index begins.
        std::function<QString()> zacatek;
    };
    const QString jinde = koren() + QStringLiteral("/Klient/jinde.md");
    const QString dvojnik = koren() + QStringLiteral("/Klient/kopie.md");
    const QString nalezeno = QStringLiteral("File: ") + koren() + QStringLiteral("/Klient/");
    const QString vice =
        QStringLiteral("Several files share the id ") + id + QStringLiteral("; pass the file path");
    const QString nic = QStringLiteral("No transcript matches \"") + id + QStringLiteral("\".");
    for (const Pripad& c : {
             Pripad{"přepsaný na místě", [&] { prepisNaMiste(porada, "Dobrý den.", "Dobrý ven."); },
                    [&] { return nalezeno; }},
             Pripad{"přesunutý", [&] { ASSERT_TRUE(QFile::rename(porada, jinde)); },
                    [&] { return QStringLiteral("File: ") + jinde + QLatin1Char('\n'); }},
             Pripad{"smazaný", [&] { ASSERT_TRUE(QFile::remove(porada)); }, [&] { return nic; }},
             Pripad{"zkopírovaný", [&] { ASSERT_TRUE(QFile::copy(porada, dvojnik)); },
                    [&] { return vice; }},
             Pripad{"jiný soubor převzal id",
                    [&] { prepisNaMiste(plan, "20261102-100000", id.toUtf8()); },
                    [&] { return vice; }},
             Pripad{"přesunutý do důvěrného projektu",
                    [&] {
                        ASSERT_TRUE(QDir().mkpath(koren() + QStringLiteral("/Tajné")));
                        ASSERT_TRUE(QFile::rename(porada, koren() + QStringLiteral("/Tajné/a.md")));
                    },
                    [&] { return nic; }},
         }) {
        SCOPED_TRACE(c.nazev);
        // A new server: the one before it left its index.
        pripravKnihovnu();
        ctiNovym();
        c.zmena();
        const std::string novy = ctiNovym();
        QFile::remove(MCPIndex::soubor());
        const std::string bezIndexu = ctiNovym();
        EXPECT_TRUE(text(bezIndexu).startsWith(c.zacatek())) << bezIndexu;
        EXPECT_EQ(novy, bezIndexu);

        // A running server that has answered by that id before.
        pripravKnihovnu();
        Server server(oddeleneProstredi());
        ASSERT_TRUE(server.bezi());
        cti(server);
        EXPECT_TRUE(text(cti(server)).startsWith(nalezeno));
        c.zmena();
        EXPECT_EQ(cti(server), bezIndexu);
        EXPECT_EQ(server.konec(), 0);
    }
}

// The first listing and the first search of a new server that finds the
// index an earlier one left see whatever happened to the files since: they
// equal the answers of a server without an index, and the header cache
// holds the files there are and no other.
TEST_F(MCPServerNadKnihovnou, PrvniVolaniNovehoServeruVidiZmenyOdMinule) {
    projekty(R"([{"nazev":"Klient","barva":"#000000"},)"
             R"({"nazev":"Tajné","barva":"#000000","duverny":true}])");
    QString porada;
    QString plan;
    const auto pripravKnihovnu = [&] {
        ASSERT_TRUE(QDir(koren()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(koren()));
        porada = uloz(
            prepis("20261101-100000", "Porada", "Klient", "**[00:00:01] Já:** Cena je modrá."));
        plan = uloz(
            prepis("20261102-100000", "Plán", "Interní", "**[00:00:01] Já:** Cena je zelená."));
        QFile::remove(MCPIndex::soubor());
        pockejNaStariSouboru();
    };
    // Each answer from a server of its own whose first call it is, all of
    // them finding the same index on disk.
    const auto prvniOdpovedi = [&] {
        const QByteArray index = test::prectiSoubor(MCPIndex::soubor());
        QString odpovedi;
        for (const auto& [nastroj, argumenty] :
             {std::pair{"list_transcripts", QJsonObject{}},
              std::pair{"search_transcripts", QJsonObject{{"query", "cena"}}}}) {
            if (!index.isEmpty()) {
                EXPECT_TRUE(test::zapisSoubor(MCPIndex::soubor(), index));
            }
            Server server(oddeleneProstredi());
            EXPECT_TRUE(server.bezi());
            odpovedi += Server::text(server.nastroj(nastroj, argumenty)) + QLatin1Char('\n');
            EXPECT_EQ(server.konec(), 0);
        }
        return odpovedi;
    };
    const auto klice = [](const QJsonObject& o) {
        QStringList k = o.keys();
        k.sort();
        return k;
    };
    const auto soubory = [&] {
        QStringList cesty;
        QDirIterator it(koren(), {QStringLiteral("*.md")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            cesty.append(it.next());
        }
        cesty.sort();
        return cesty;
    };
    struct Pripad {
        const char* nazev;
        std::function<void()> zmena;
        std::function<bool(const QString&)> vidi;
    };
    const QString prejmenovany = koren() + QStringLiteral("/Klient/přejmenovaný.md");
    for (const Pripad& c : {
             Pripad{"přepsaný na místě",
                    [&] {
                        prepisNaMiste(porada, "Porada", "Dohoda");
                        prepisNaMiste(porada, "modrá", "mokrá");
                    },
                    [](const QString& t) {
                        return t.contains(QStringLiteral("| Klient | Dohoda |")) &&
                               t.contains(QStringLiteral("je mokrá"));
                    }},
             Pripad{
                 "přidaný",
                 [&] {
                     uloz(prepis("20261103-100000", "Nový hovor", "Klient",
                                 "**[00:00:01] Já:** Cena je nová."));
                 },
                 [](const QString& t) { return t.count(QStringLiteral("20261103-100000")) == 2; }},
             Pripad{"smazaný", [&] { ASSERT_TRUE(QFile::remove(plan)); },
                    [](const QString& t) { return !t.contains(QStringLiteral("20261102")); }},
             Pripad{"přejmenovaný", [&] { ASSERT_TRUE(QFile::rename(porada, prejmenovany)); },
                    [&](const QString& t) {
                        return t.count(prejmenovany) == 2 && !t.contains(porada);
                    }},
             Pripad{
                 "přesunutý do jiného projektu",
                 [&] {
                     ASSERT_TRUE(QFile::rename(
                         plan, koren() + QStringLiteral("/Klient/") + QFileInfo(plan).fileName()));
                 },
                 [](const QString& t) { return t.contains(QStringLiteral("| Klient | Plán |")); }},
             Pripad{"přesunutý do důvěrného projektu",
                    [&] {
                        ASSERT_TRUE(QDir().mkpath(koren() + QStringLiteral("/Tajné")));
                        ASSERT_TRUE(QFile::rename(porada, koren() + QStringLiteral("/Tajné/a.md")));
                    },
                    [](const QString& t) { return !t.contains(QStringLiteral("20261101")); }},
         }) {
        SCOPED_TRACE(c.nazev);
        pripravKnihovnu();
        prvniOdpovedi();
        ASSERT_TRUE(QFileInfo::exists(MCPIndex::soubor()));
        c.zmena();
        const QString sIndexem = prvniOdpovedi();
        EXPECT_TRUE(c.vidi(sIndexem)) << sIndexem.toStdString();
        QStringList vCache;
        for (const QString& klic :
             klice(QJsonDocument::fromJson(test::prectiSoubor(Sklad::souborHlavicek())).object())) {
            if (klic.startsWith(koren() + QLatin1Char('/'))) {
                vCache.append(klic);
            }
        }
        EXPECT_EQ(vCache.join(QLatin1Char('\n')), soubory().join(QLatin1Char('\n')));
        QFile::remove(MCPIndex::soubor());
        EXPECT_EQ(sIndexem, prvniOdpovedi());
    }
}

// Of transcripts of the same date, a server lists first the one the store's
// walk meets first, whether it reads every file or knows them from its index.
TEST_F(MCPServerNadKnihovnou, PrepisyStejnehoDneVPoradiSkladu) {
    const QDateTime den(QDate(2026, 11, 1), QTime(10, 0));
    int n = 0;
    for (const char* slozka : {"Klient", "", "Interní", "Klient/Archiv", "Klient", "Interní"}) {
        for (const char* nazev : {"Zápis", "Archiv", "Mapa"}) {
            Prepis p = prepis(QStringLiteral("20261101-1000%1").arg(++n, 2, 10, QLatin1Char('0')),
                              QString::fromUtf8(nazev), QString());
            p.datum = den;
            zapis(QString::fromUtf8(slozka) + (*slozka ? "/" : "") + QString::fromUtf8(nazev) +
                      QString::number(n) + QStringLiteral(".md"),
                  p.markdown().toUtf8());
        }
    }
    pockejNaStariSouboru();
    QStringList sklad;
    for (const Prepis& p : Sklad::nactiVse()) {
        sklad.append(p.id);
    }
    ASSERT_EQ(sklad.size(), 18);
    for (const char* server : {"bez indexu", "s indexem"}) {
        SCOPED_TRACE(server);
        Server s(oddeleneProstredi());
        ASSERT_TRUE(s.bezi());
        QStringList ids;
        for (const QString& radek :
             Server::text(s.nastroj("list_transcripts", QJsonObject{{"limit", 100}})).split('\n')) {
            if (radek.startsWith(QStringLiteral("- "))) {
                ids.append(radek.mid(2).section(QStringLiteral(" | "), 0, 0));
            }
        }
        EXPECT_EQ(ids.join(QLatin1Char(' ')), sklad.join(QLatin1Char(' ')));
        EXPECT_EQ(s.konec(), 0);
    }
}

// What a save killed midway left in the library an hour ago is gone once a
// server's client has gone.
TEST_F(MCPServerNadKnihovnou, ZbytekPrerusenehoUlozeniUklidiServerPoKlientovi) {
    uloz(prepis("20261101-100000", "Porada", "Klient"));
    const QString zbytek = zapis(QStringLiteral("Klient/.Porada.md.a1b2c3"), "---\nid: x\n---\n");
    QFile f(zbytek);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                              QFileDevice::FileModificationTime));
    f.close();
    Server server(oddeleneProstredi());
    ASSERT_TRUE(server.bezi());
    EXPECT_TRUE(Server::text(server.nastroj("list_transcripts", QJsonObject{}))
                    .contains(QStringLiteral("20261101-100000")));
    EXPECT_EQ(server.konec(), 0);
    EXPECT_FALSE(QFileInfo::exists(zbytek));
}

// A file may grow to a few kilobytes only: the transcript can be written, the
// long project list cannot.
TEST_F(MCPServerNadKnihovnou, NezapsanySeznamProjektuNeniNovyProjekt) {
    QByteArray seznam = R"([{"nazev":"Klient","barva":"#000000"})";
    for (int i = 0; i < 1000; ++i) {
        seznam += R"(,{"nazev":"Projekt )" + QByteArray::number(i) + R"(","barva":"#000000"})";
    }
    projekty(seznam + "]");
    const QString porada = uloz(prepis("20261101-100000", "Porada", "Klient"));
    Server server(oddeleneProstredi(), [] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{32 << 10, 32 << 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    ASSERT_TRUE(server.bezi());
    const QJsonObject odpoved = server.nastroj(
        "assign_project",
        QJsonObject{{"id", "20261101-100000"}, {"project", "Nový"}, {"create", true}});
    EXPECT_TRUE(odpoved["result"]["isError"].toBool());
    EXPECT_EQ(
        Server::text(odpoved),
        QStringLiteral("Kvelo could not write its project list, so project \"Nový\" was not "
                       "created and nothing was moved. Tell the user; Kvelo's log says why."));
    EXPECT_EQ(server.konec(), 0);
    EXPECT_TRUE(QFileInfo::exists(porada));
    EXPECT_FALSE(QFileInfo::exists(koren() + "/Nový"));
}

// A tools/call request of `nastroj` with the id `id`, as JSON text.
QByteArray volani(const QByteArray& id, const char* nastroj, const QJsonObject& argumenty) {
    return R"({"jsonrpc":"2.0","id":)" + id + R"(,"method":"tools/call","params":)" +
           QJsonDocument(QJsonObject{{"name", nastroj}, {"arguments", argumenty}})
               .toJson(QJsonDocument::Compact) +
           "}";
}

// One line may hold a batch of thousands of calls: the first hundred are
// handled, every later request is answered with an error (a notification
// still with nothing), so that one line asks no more than a hundred calls.
TEST_F(MCPServerNadKnihovnou, DavkaVyridiJenPrvnichStoZprav) {
    uloz(prepis("20261101-100000", "Porada", "Klient"));
    QByteArrayList zpravy;
    for (int i = 1; i <= 150; ++i) {
        zpravy.append(volani(QByteArray::number(i), "get_transcript", {{"id", "20261101-100000"}}));
        if (i == 120) {
            zpravy.append(R"({"jsonrpc":"2.0","method":"notifications/initialized"})");
        }
    }
    zpravy.append(volani(R"("posledni")", "list_projects", {}));
    const Beh beh =
        spustKvelo({"--mcp"}, oddeleneProstredi(), "[" + zpravy.join(',') + "]\n");
    ASSERT_EQ(beh.kod, 0);
    ASSERT_TRUE(beh.out.endsWith("]\n"));
    ASSERT_EQ(beh.out.count('\n'), 1);
    const QJsonArray odpovedi = QJsonDocument::fromJson(beh.out).array();
    ASSERT_EQ(odpovedi.size(), 151);
    for (qsizetype i = 0; i < odpovedi.size(); ++i) {
        SCOPED_TRACE(i);
        const QJsonObject o = odpovedi[i].toObject();
        EXPECT_EQ(o["id"], i < 150 ? QJsonValue(static_cast<int>(i + 1)) : QJsonValue("posledni"));
        if (i < MCPJadro::nejviceVDavce) {
            EXPECT_FALSE(o["result"]["isError"].toBool());
            EXPECT_TRUE(Server::text(o).contains(QStringLiteral("Dobrý den.")));
        } else {
            EXPECT_EQ(o["error"].toObject(),
                      (QJsonObject{{"code", -32600},
                                   {"message", "Invalid Request: only the first 100 messages of "
                                               "a batch are handled"}}));
        }
    }
}

// A batch's replies leave as they are made: while the second call of a batch
// waits, the first one's reply is already with the client, and nothing of
// the batch's replies is held to be written together.
TEST_F(MCPServerNadKnihovnou, OdpovediDavkyOdchazejiPrubezne) {
    uloz(prepis("20261101-100000", "Porada", "Klient"));
    const QString znacka = koren() + "/../pauza-pred-zapisem";
    QProcessEnvironment prostredi = oddeleneProstredi();
    prostredi.insert(QStringLiteral("KVELO_TEST_MCP_PRED_ZAPISEM"), znacka);
    Server server(prostredi);
    ASSERT_TRUE(server.bezi());
    server.posliRadek(
        "[" + volani("1", "get_transcript", {{"id", "20261101-100000"}}) + "," +
        volani("2", "rename_transcript", {{"id", "20261101-100000"}, {"title", "Dohoda"}}) + "]");
    ASSERT_TRUE(test::dockej([&] { return QFileInfo::exists(znacka); }));
    // The first reply was written before the second call began.
    QByteArray prvni;
    ASSERT_TRUE(test::dockej([&] {
        prvni += server.precti(5);
        return !prvni.isEmpty();
    }));
    ASSERT_TRUE(QFileInfo::exists(znacka));
    EXPECT_TRUE(prvni.startsWith(R"([{"id":1,)")) << prvni.left(200).toStdString();
    EXPECT_FALSE(prvni.contains('\n')) << "the whole batch was answered at once";
    const QJsonObject prvniOdpoved = QJsonDocument::fromJson(prvni.mid(1)).object();
    EXPECT_TRUE(Server::text(prvniOdpoved).contains(QStringLiteral("Dobrý den.")));

    ASSERT_TRUE(QFile::remove(znacka));
    QByteArray zbytek;
    ASSERT_TRUE(test::dockej([&] {
        zbytek += server.precti(5);
        return zbytek.endsWith('\n');
    }));
    const QJsonArray odpovedi = QJsonDocument::fromJson(prvni + zbytek).array();
    ASSERT_EQ(odpovedi.size(), 2);
    EXPECT_EQ(odpovedi[0].toObject(), prvniOdpoved);
    EXPECT_TRUE(Server::text(odpovedi[1].toObject()).startsWith(QStringLiteral("Renamed ")));
    EXPECT_EQ(server.konec(), 0);
}

}  // namespace
}  // namespace kvelo
