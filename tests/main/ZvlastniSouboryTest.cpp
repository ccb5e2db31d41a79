#include "SpustKvelo.h"
#include "TestovaciDomov.h"
#include "TestovaciLog.h"
#include "TestovaciSoubory.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace kvelo {
namespace {

using test::Beh;
using test::spustKvelo;

// A record of a finished recording as the application writes it.
QByteArray meta(const QString& id) {
    return QStringLiteral(R"({"id":"%1","zacatek":"2026-11-18T13:30:00Z","zdroj":"mac",)"
                          R"("segmenty":[{"stopa":"mic","soubor":"mic-001.caf","offset":0}],)"
                          R"("stav":"chyba"})")
        .arg(id)
        .toUtf8();
}

// A recording's meta.json that is a pipe without a writer, or a link to a
// device without end, as another program or a damaged copy may leave it,
// is read by no mode: it neither waits for a writer for ever nor reads until
// the memory is gone, and the recording counts as one whose record cannot
// be read.
TEST(ZvlastniSoubory, MetaNahravkyJenObycejnySoubor) {
    const QString nahravky = test::TestovaciDomov::aktualni().podpora() + QStringLiteral("/nahravky");
    const QString roura = QStringLiteral("20261118-143000");
    const QString nula = QStringLiteral("20261118-143100");
    const QString platna = QStringLiteral("20261118-143200");
    for (const QString& id : {roura, nula, platna}) {
        ASSERT_TRUE(QDir().mkpath(nahravky + u'/' + id));
    }
    ASSERT_EQ(::mkfifo(QFile::encodeName(nahravky + u'/' + roura + QStringLiteral("/meta.json"))
                           .constData(),
                       0600),
              0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"),
                            nahravky + u'/' + nula + QStringLiteral("/meta.json")));
    ASSERT_TRUE(test::zapisSoubor(nahravky + u'/' + platna + QStringLiteral("/meta.json"),
                                  meta(platna)));

    // The limit of each run only ends a hang.
    for (const QString& id : {roura, nula}) {
        SCOPED_TRACE(id.toStdString());
        const test::TestovaciLog log;
        const Beh beh = spustKvelo({"--zpracuj", id}, test::oddeleneProstredi(), {}, 120000);
        EXPECT_EQ(beh.kod, 1);
        EXPECT_TRUE(beh.out.startsWith("Zpracování selhalo")) << beh.out.toStdString();
        EXPECT_TRUE(log.nove().contains(QStringLiteral("Zpracování ") + id +
                                        QStringLiteral(": meta.json nejde přečíst: není to "
                                                       "obyčejný soubor")))
            << log.nove().toStdString();
    }

    const QString slozka =
        test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("hlaseni")) + "/balicek";
    // The separated folders and no sound server: the user's is never asked.
    QProcessEnvironment prostredi = test::oddeleneProstredi();
    prostredi.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") +
                                                        test::TestovaciDomov::aktualni().koren() +
                                                        QStringLiteral("/zadny-server"));
    const Beh beh = spustKvelo({"--hlaseni", slozka}, prostredi, {}, 120000);
    ASSERT_EQ(beh.kod, 0) << beh.out.toStdString();
    const QJsonArray zaznamy =
        QJsonDocument::fromJson(test::prectiSoubor(slozka + QStringLiteral("/nahravky.json")))
            .array();
    // Other tests of this program may have left recordings of their own in
    // the shared support folder: only these three are looked at.
    QStringList ids;
    for (const QJsonValue& z : zaznamy) {
        ids.append(z.toObject()["id"].toString());
    }
    EXPECT_TRUE(ids.contains(platna)) << ids.join(u' ').toStdString();
    EXPECT_FALSE(ids.contains(roura)) << ids.join(u' ').toStdString();
    EXPECT_FALSE(ids.contains(nula)) << ids.join(u' ').toStdString();
}

}  // namespace
}  // namespace kvelo
