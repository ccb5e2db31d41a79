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
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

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

    // The launch sequence's lines come in its order; the whisper-cli line
    // comes from the background, whenever its check is done.
    const QByteArray log = plocha.log();
    qsizetype predchozi = -1;
    for (const char* radek : {"Pojmenování: ", "Jazyk přepisu: ", "Spouštění: ",
                              "Kvelo spuštěn (com.kvelo.mac.test "}) {
        const qsizetype kde = log.indexOf(radek);
        EXPECT_GT(kde, predchozi) << radek << "\n" << log.data();
        predchozi = kde;
    }
    EXPECT_TRUE(dockej([&] { return plocha.vLogu("Whisper: "); }));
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
    // Without a sound server here the start itself fails, and says so.
    EXPECT_TRUE(dockej([&] {
        return plocha.vLogu("Nahrávání začalo: ") || plocha.vLogu("Start nahrávání selhal: ");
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

namespace kvelo {
namespace {

// A recording left in the recording state, as a crash leaves it, copied into
// `podpora`'s recordings folder.
void rozdelanaNahravka(const QString& podpora) {
    Seance s = Seance::nova(QStringLiteral("mac"), std::nullopt, std::nullopt,
                            QDateTime::currentDateTime().addDays(-3));
    s.stav = StavSeance::nahrava;
    s.uloz();
    const QString cil = podpora + QStringLiteral("/nahravky/") + s.id;
    QDir().mkpath(cil);
    QFile::copy(s.slozka() + QStringLiteral("/meta.json"), cil + QStringLiteral("/meta.json"));
}

qint64 pidBehu(const QString& podpora) {
    const auto beh = Hlidac::dekoduj(test::prectiSoubor(podpora + QStringLiteral("/beh.json")));
    return beh ? beh->pid : 0;
}

// The application started under its watchdog and killed comes back with
// --po-padu, says so in the log and by a notification; a start after a kill
// during a recording tells that the recording is kept.
TEST(AplikaceVListe, PoPaduSeVratiAOznami) {
    Plocha plocha;
    ASSERT_TRUE(plocha.pripravena());
    QProcessEnvironment prostredi = plocha.prostredi(QStringLiteral("pad"));
    // The relaunch starts the application in a session of its own, apart
    // from the watchdog's pipes, and returns, as the desktop's launcher does.
    prostredi.insert(
        QStringLiteral("KVELO_HLIDAC_PRIKAZ"),
        QString::fromUtf8(QJsonDocument(QJsonArray{QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                                   QStringLiteral("setsid -f \"$0\" --po-padu "
                                                                  "</dev/null >/dev/null 2>&1"),
                                                   QStringLiteral(KVELO_PROGRAM)})
                              .toJson(QJsonDocument::Compact)));
    const QString podpora = plocha.podpora;
    QProcess prvni;
    prvni.setProcessEnvironment(prostredi);
    prvni.start(QStringLiteral(KVELO_PROGRAM), {});
    ASSERT_TRUE(prvni.waitForStarted());
    const qint64 pid1 = prvni.processId();
    ASSERT_TRUE(dockej([&] { return plocha.vLogu("Kvelo spuštěn ("); }));
    QProcess hlidac;
    hlidac.setProcessEnvironment(prostredi);
    hlidac.start(QStringLiteral(KVELO_PROGRAM),
                 {QStringLiteral("--hlidac"), QString::number(pid1)});
    ASSERT_TRUE(hlidac.waitForStarted());
    EXPECT_TRUE(plocha.oznameniS(QStringLiteral("Kvelo se znovu spustil")).isEmpty());

    ::kill(static_cast<pid_t>(pid1), SIGKILL);
    ASSERT_TRUE(prvni.waitForFinished(10000));
    ASSERT_TRUE(hlidac.waitForFinished(60000));
    EXPECT_EQ(hlidac.exitCode(), 0);
    qint64 pid2 = 0;
    ASSERT_TRUE(dockej([&] {
        pid2 = pidBehu(podpora);
        return pid2 != 0 && pid2 != pid1 &&
               plocha.oznameniS(QStringLiteral("Kvelo se znovu spustil")).size() == 1;
    })) << plocha.log().data();
    EXPECT_TRUE(
        plocha.vLogu("Předchozí běh neskončil řádně (pád, vynucené ukončení nebo výpadek)"));
    EXPECT_EQ(plocha.oznameniS(QStringLiteral("Kvelo se znovu spustil"))
                  .constFirst()
                  .value(QStringLiteral("body"))
                  .toString(),
              QStringLiteral("Minule se ukončil nečekaně. Teď zase běží a hlídá schůzky."));

    // Killed again while a recording was under way.
    ASSERT_TRUE(dockej([&] { return plocha.log().count("Kvelo spuštěn (") == 2; }));
    rozdelanaNahravka(podpora);
    ::kill(static_cast<pid_t>(pid2), SIGKILL);
    ASSERT_TRUE(dockej([&] { return test::procesSkoncil(static_cast<pid_t>(pid2)); }));
    QProcess treti;
    treti.setProcessEnvironment(prostredi);
    treti.start(QStringLiteral(KVELO_PROGRAM), {});
    ASSERT_TRUE(treti.waitForStarted());
    ASSERT_TRUE(dockej(
        [&] { return plocha.oznameniS(QStringLiteral("Kvelo se znovu spustil")).size() == 2; }));
    EXPECT_EQ(plocha.oznameniS(QStringLiteral("Kvelo se znovu spustil"))
                  .constLast()
                  .value(QStringLiteral("body"))
                  .toString(),
              QStringLiteral("Minule se ukončil nečekaně. Rozdělaná nahrávka je uložená a "
                             "přepíše se."));
    // A click on that notice opens the library, without a transcript.
    const auto cislo =
        static_cast<quint32>(plocha.oznameniS(QStringLiteral("Kvelo se znovu spustil"))
                                 .constLast()
                                 .value(QStringLiteral("id"))
                                 .toInteger());
    ASSERT_TRUE(plocha.oznameni.klikni(cislo));
    EXPECT_TRUE(dockej([&] {
        return oknoViditelne(plocha.x, QStringLiteral("(Všechny přepisy|Přepisy|Zpracování) — .*"));
    })) << plocha.log().data();
    treti.terminate();
    EXPECT_TRUE(treti.waitForFinished(30000));
}

}  // namespace
}  // namespace kvelo

namespace kvelo {
namespace {

// A refused microphone after the completed guide: one log line, exactly one
// notification, the permission window on screen; the checks every 5 s post
// nothing more.
TEST(AplikaceVListe, ChybejiciPovoleniOknoAJednoOznameni) {
    Plocha plocha;
    ASSERT_TRUE(plocha.pripravena());
    QProcessEnvironment prostredi = plocha.prostredi(QStringLiteral("povoleni"));
    prostredi.insert(QStringLiteral("KVELO_TEST_POVOLENI"), QStringLiteral("mikrofon=zamitnuto"));
    const QString nastaveni =
        prostredi.value(QStringLiteral("XDG_CONFIG_HOME")) + QStringLiteral("/kvelo");
    QDir().mkpath(nastaveni);
    QFile soubor(nastaveni + QStringLiteral("/test-lista.json"));
    ASSERT_TRUE(soubor.open(QIODevice::WriteOnly));
    soubor.write(R"({"pruvodceDokoncen": true})");
    soubor.close();

    QProcess app;
    app.setProcessEnvironment(prostredi);
    app.start(QStringLiteral(KVELO_PROGRAM), {});
    ASSERT_TRUE(app.waitForStarted());
    const QString titulek = QStringLiteral("Kvelo nemá povolení k nahrávání");
    ASSERT_TRUE(dockej([&] { return plocha.oznameniS(titulek).size() == 1; }))
        << plocha.log().data();
    EXPECT_EQ(plocha.oznameniS(titulek).constFirst().value(QStringLiteral("body")).toString(),
              QStringLiteral("Chybí přístup k mikrofonu. Bez něj by v nahrávce chyběl tvůj hlas."));
    // The log's lines reach the file through a queue.
    EXPECT_TRUE(dockej([&] {
        return plocha.vLogu(
            "Povolení: chybí mikrofon (mikrofon zamitnuto, zvuk povoleno), vyzývám uživatele");
    })) << plocha.log().data();
    ASSERT_TRUE(dockej([&] { return oknoViditelne(plocha.x, QStringLiteral("Kvelo")); }));

    // A picture of the screen with the window, for whoever wants to look.
    const QString snimek = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("snimek")) +
                           QStringLiteral("/okno-povoleni.xwd");
    EXPECT_TRUE(plocha.x.spust(
        QStringLiteral("xwd"),
        {QStringLiteral("-root"), QStringLiteral("-silent"), QStringLiteral("-out"), snimek}));
    EXPECT_GT(QFileInfo(snimek).size(), 0);

    // A periodic check later (every 5 s), still the one notification and
    // log line: nothing to wait for but the time.
    QThread::sleep(6);
    EXPECT_EQ(plocha.oznameniS(titulek).size(), 1);
    EXPECT_EQ(plocha.log().count("vyzývám uživatele"), 1);
    app.terminate();
    EXPECT_TRUE(app.waitForFinished(30000));
}

}  // namespace
}  // namespace kvelo
