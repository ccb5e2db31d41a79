#include "Cekani.h"
#include "KonecProcesu.h"
#include "SoukromaSbernice.h"
#include "SoukromyXServer.h"
#include "TestovaciDomov.h"
#include "TestovaciServerOznameni.h"
#include "TestovaciSledovacListy.h"
#include "TestovaciSoubory.h"

#include "startup/Hlidac.h"
#include "store/Seance.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace kvelo {
namespace {

using test::dockej;

// Present models: files of the catalogue's sizes, so nothing is downloaded.
QString pritomneModely(const QString& podpora) {
    QDir().mkpath(podpora + QStringLiteral("/modely"));
    QJsonArray seznam;
    for (const char* id : {"large-v3-turbo-q5_0", "silero-v5.1.2"}) {
        const QString soubor = QString::fromLatin1(id) + QStringLiteral(".bin");
        QFile f(podpora + QStringLiteral("/modely/") + soubor);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(1000, '\0'));
        seznam.append(QJsonObject{{"id", id},
                                  {"soubor", soubor},
                                  {"url", "http://127.0.0.1:9/" + soubor},
                                  {"velikost", 1000},
                                  {"sha256", QString(64, QLatin1Char('0'))}});
    }
    return QString::fromUtf8(QJsonDocument(seznam).toJson(QJsonDocument::Compact));
}

// One desktop for the application: a private session bus with the test
// notification server and status notifier watcher, an X server, and every
// folder of the program redirected into the test's own.
class Plocha {
public:
    Plocha() : sledovac(sbernice), oznameni(sbernice) {}

    bool pripravena() const {
        return sbernice.bezi() && sledovac.bezi() && oznameni.bezi() && x.bezi();
    }

    // A fresh set of folders and the environment that points the program
    // at them.
    QProcessEnvironment prostredi(const QString& nazev) {
        const QString koren = test::TestovaciDomov::aktualni().novaSlozka(nazev);
        podpora = koren + QStringLiteral("/podpora");
        QDir().mkpath(podpora);
        QDir().mkpath(koren + QStringLiteral("/run"));
        QFile::setPermissions(koren + QStringLiteral("/run"), QFileDevice::ReadOwner |
                                                                  QFileDevice::WriteOwner |
                                                                  QFileDevice::ExeOwner);
        QProcessEnvironment p = x.prostredi(sbernice.prostredi());
        p.remove(QStringLiteral("WAYLAND_DISPLAY"));
        p.remove(QStringLiteral("QT_QPA_PLATFORM"));
        for (const QString& k : p.keys()) {
            if (k.startsWith(QStringLiteral("KVELO_"))) {
                p.remove(k);
            }
        }
        p.insert(QStringLiteral("HOME"), koren + QStringLiteral("/domov"));
        p.insert(QStringLiteral("XDG_CONFIG_HOME"), koren + QStringLiteral("/config"));
        p.insert(QStringLiteral("XDG_DATA_HOME"), koren + QStringLiteral("/data"));
        p.insert(QStringLiteral("XDG_RUNTIME_DIR"), koren + QStringLiteral("/run"));
        p.insert(QStringLiteral("KVELO_NASTAVENI"), QStringLiteral("test-lista"));
        p.insert(QStringLiteral("KVELO_PODPORA"), podpora);
        p.insert(QStringLiteral("KVELO_KNIHOVNA"), koren + QStringLiteral("/prepisy"));
        p.insert(QStringLiteral("KVELO_TEST_MODELY"), pritomneModely(podpora));
        return p;
    }

    QByteArray log() const { return test::prectiSoubor(podpora + QStringLiteral("/kvelo.log")); }
    bool vLogu(const QByteArray& text) const { return log().contains(text); }

    // Notifications with this title so far.
    QList<QJsonObject> oznameniS(const QString& titulek) const {
        QList<QJsonObject> vysledek;
        for (const QJsonObject& o : oznameni.zaznamy()) {
            if (o.value(QStringLiteral("summary")).toString() == titulek) {
                vysledek.append(o);
            }
        }
        return vysledek;
    }

    test::SoukromaSbernice sbernice;
    test::TestovaciSledovacListy sledovac;
    test::TestovaciServerOznameni oznameni;
    test::SoukromyXServer x;
    QString podpora;
};

// The visible windows of the X server whose name is exactly `nazev`.
bool oknoViditelne(const test::SoukromyXServer& x, const QString& nazev) {
    const auto vystup =
        x.spust(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                 QStringLiteral("--name"), QLatin1Char('^') + nazev + QLatin1Char('$')});
    return vystup && !vystup->trimmed().isEmpty();
}

// The launch sequence, the tray item, the popover, the global shortcut and
// the orderly end on SIGTERM, over one start of the application.
TEST(AplikaceVListe, StartPolozkaZkratkaAKonecSignalem) {
    Plocha plocha;
    ASSERT_TRUE(plocha.pripravena())
        << plocha.sbernice.chyba().toStdString() << plocha.sledovac.chyba().toStdString()
        << plocha.oznameni.chyba().toStdString() << plocha.x.chyba().toStdString();
    QProcess app;
    app.setProcessEnvironment(plocha.prostredi(QStringLiteral("lista")));
    app.start(QStringLiteral(KVELO_PROGRAM), {});
    ASSERT_TRUE(app.waitForStarted());
    const qint64 pid = app.processId();

    ASSERT_TRUE(dockej([&] { return plocha.vLogu("Kvelo spuštěn ("); })) << plocha.log().data();
    ASSERT_TRUE(dockej([&] { return !plocha.sledovac.polozky().isEmpty(); }));
    const QString polozka = plocha.sledovac.polozky().constFirst();

    // The launch sequence's lines come in its order.
    const QByteArray log = plocha.log();
    qsizetype predchozi = -1;
    for (const QByteArray& radek :
         {QByteArray("Whisper: "), QByteArray("Kvelo spuštěn (com.kvelo.mac.test ")}) {
        const qsizetype kde = log.indexOf(radek);
        EXPECT_GT(kde, -1) << radek.data();
        if (radek.startsWith("Kvelo spuštěn")) {
            EXPECT_GT(kde, predchozi);
        }
        predchozi = std::max(predchozi, kde);
    }
    EXPECT_TRUE(log.contains(", build ")) << log.data();

    EXPECT_EQ(plocha.sledovac.popisek(polozka), QStringLiteral("Kvelo"));
    const QImage klid = plocha.sledovac.obrazek(polozka);
    EXPECT_FALSE(klid.isNull());

    // A panel's click opens the popover, the next one closes it.
    const QString popover = QStringLiteral("Kvelo – nabídka");
    ASSERT_TRUE(plocha.sledovac.aktivuj(polozka));
    EXPECT_TRUE(dockej([&] { return oknoViditelne(plocha.x, popover); }));
    ASSERT_TRUE(plocha.sledovac.aktivuj(polozka));
    EXPECT_TRUE(dockej([&] { return !oknoViditelne(plocha.x, popover); }));

    // The global shortcut reaches the recording's start.
    ASSERT_TRUE(plocha.x.spust(QStringLiteral("xdotool"),
                               {QStringLiteral("key"), QStringLiteral("ctrl+alt+super+r")}));
    EXPECT_TRUE(dockej([&] {
        return plocha.vLogu("Nahrávání začalo: ") ||
               plocha.vLogu("Nahrávání: toto sestavení ještě nenahrává (začít)");
    })) << plocha.log().data();

    ::kill(static_cast<pid_t>(pid), SIGTERM);
    ASSERT_TRUE(app.waitForFinished(30000));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().data();
    const QByteArray konecLogu = plocha.log();
    const qsizetype signal = konecLogu.indexOf("Signál SIGTERM: ukončuji řádně");
    EXPECT_GT(signal, -1);
    EXPECT_GT(konecLogu.indexOf("Kvelo ukončen", signal), signal);
    const auto beh =
        Hlidac::dekoduj(test::prectiSoubor(plocha.podpora + QStringLiteral("/beh.json")));
    ASSERT_TRUE(beh);
    EXPECT_TRUE(beh->cisteUkonceni);
    EXPECT_EQ(beh->pid, pid);
}

}  // namespace
}  // namespace kvelo
