#include "Cekani.h"
#include "KonecProcesu.h"
#include "NahradniWhisper.h"
#include "ProstrediAplikace.h"
#include "SoukromaSbernice.h"
#include "SoukromyXServer.h"
#include "SoukromyZvukovyServer.h"
#include "SpustKvelo.h"
#include "TestovaciDomov.h"
#include "TestovaciServerOznameni.h"
#include "TestovaciSledovacListy.h"
#include "TestovaciSoubory.h"

#include "core/ChyboveHlasky.h"
#include "mcp/DenikAI.h"
#include "recorder/CafCteni.h"
#include "startup/Hlidac.h"
#include "store/Prepis.h"
#include "store/Seance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace kvelo {
namespace {

using test::dockej;

// One desktop for the application: a private session bus with the test
// notification server and status notifier watcher, an X server, and every
// folder of the program redirected into the test's own.
class Plocha {
public:
    Plocha() : sledovac(sbernice), oznameni(sbernice) {}

    bool pripravena() const {
        return sbernice.bezi() && sledovac.bezi() && oznameni.bezi() && x.bezi();
    }

    // A private PulseAudio server for the application, with a microphone
    // ("kvelo_mikrofon") that hears what is played to "kvelo_hlas"; made
    // before prostredi(), which then points the application at it.
    test::SoukromyZvukovyServer& zvuk() {
        if (!zvuk_) {
            zvuk_ = std::make_unique<test::SoukromyZvukovyServer>(
                test::SoukromyZvukovyServer::Druh::pulseaudio);
            if (zvuk_->bezi()) {
                zvuk_->pridejMikrofon(QStringLiteral("kvelo_hlas"),
                                      QStringLiteral("kvelo_mikrofon"));
                zvuk_->pactl({QStringLiteral("set-default-sink"), QStringLiteral("kvelo_nul")});
                zvuk_->pactl(
                    {QStringLiteral("set-default-source"), QStringLiteral("kvelo_mikrofon")});
            }
        }
        return *zvuk_;
    }

    // A fresh set of folders and the environment that points the program
    // at them.
    QProcessEnvironment prostredi(const QString& nazev) {
        const QString koren = test::TestovaciDomov::aktualni().novaSlozka(nazev);
        podpora = koren + QStringLiteral("/podpora");
        QProcessEnvironment p = test::prostrediAplikace(x.prostredi(sbernice.prostredi()), koren,
                                                        QStringLiteral("test-lista"));
        okna = koren + QStringLiteral("/okna.json");
        p.insert(QStringLiteral("KVELO_TEST_OKNA"), okna);
        knihovna = koren + QStringLiteral("/prepisy");
        if (zvuk_ && zvuk_->bezi()) {
            p.insert(QStringLiteral("PULSE_SERVER"), zvuk_->adresa());
        }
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
    QString knihovna;
    // The application's description of its visible windows.
    QString okna;

private:
    std::unique_ptr<test::SoukromyZvukovyServer> zvuk_;
};

// One thing on screen that the application describes: a button or a named
// widget of a visible window.
struct Prvek {
    QString okno;
    QString nazev;
    QRect obdelnik;
    QString hodnota;
    bool povoleno = true;
    // A label's text (its name is empty), and a control's accessible
    // description.
    QString text;
    QString popis;
};

QList<Prvek> prvky(const Plocha& plocha) {
    QList<Prvek> vysledek;
    const QJsonArray pole = QJsonDocument::fromJson(test::prectiSoubor(plocha.okna)).array();
    for (const QJsonValue& v : pole) {
        const QJsonObject o = v.toObject();
        vysledek.append(
            {o.value(QStringLiteral("okno")).toString(),
             o.value(QStringLiteral("nazev")).toString(),
             QRect(o.value(QStringLiteral("x")).toInt(), o.value(QStringLiteral("y")).toInt(),
                   o.value(QStringLiteral("sirka")).toInt(),
                   o.value(QStringLiteral("vyska")).toInt()),
             o.value(QStringLiteral("hodnota")).toString(),
             o.value(QStringLiteral("povoleno")).toBool(true),
             o.value(QStringLiteral("text")).toString(),
             o.value(QStringLiteral("popis")).toString()});
    }
    return vysledek;
}

// The first thing in the window titled `okno` (in any window when it is
// empty) whose name starts with `nazev`.
std::optional<Prvek> prvek(const Plocha& plocha, const QString& okno, const QString& nazev) {
    for (const Prvek& p : prvky(plocha)) {
        if ((okno.isEmpty() || p.okno == okno) && p.nazev.startsWith(nazev)) {
            return p;
        }
    }
    return std::nullopt;
}

// The visible windows of the X server whose name is exactly `nazev`.
bool oknoViditelne(const test::SoukromyXServer& x, const QString& nazev) {
    const auto vystup =
        x.spust(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                 QStringLiteral("--name"), QLatin1Char('^') + nazev + QLatin1Char('$')});
    return vystup && !vystup->trimmed().isEmpty();
}

// Keys pressed as the user's, in xdotool's names ("ctrl+q").
bool stiskni(const Plocha& plocha, const QString& klavesy) {
    return plocha.x.spust(QStringLiteral("xdotool"), {QStringLiteral("key"), klavesy}).has_value();
}

// Keys pressed once the window whose whole name matches `okno` has the
// keyboard, as the user presses them in the window in front of them: a window
// is shown before it takes the focus (after the popover that opened it has
// let go of the keyboard), and keys in between go to the window before it.
bool stiskniVOkne(const Plocha& plocha, const QString& okno, const QString& klavesy) {
    const QRegularExpression nazev(QRegularExpression::anchoredPattern(okno));
    const auto maKlavesnici = [&] {
        const auto vystup = plocha.x.spust(QStringLiteral("xdotool"),
                                           {QStringLiteral("getwindowfocus"), QStringLiteral("-f"),
                                            QStringLiteral("getwindowname")});
        return vystup && nazev.match(QString::fromUtf8(vystup->trimmed())).hasMatch();
    };
    return dockej(maKlavesnici) && stiskni(plocha, klavesy);
}

// A click of the mouse in the middle of `p`, as the user's, once the X
// server shows its window: the application describes a window as soon as it
// lays it out, and a click before the window is mapped goes to the desktop.
bool klikni(const Plocha& plocha, const Prvek& p) {
    QString presne;
    for (const QChar c : p.okno) {
        if (QStringLiteral("\\^$.|?*+()[]{}").contains(c)) {
            presne += QLatin1Char('\\');
        }
        presne += c;
    }
    if (!dockej([&] { return oknoViditelne(plocha.x, presne); })) {
        return false;
    }
    const QPoint stred = p.obdelnik.center();
    return plocha.x
        .spust(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(stred.x()),
                QString::number(stred.y()), QStringLiteral("click"), QStringLiteral("1")})
        .has_value();
}

// Whether `podminka` comes to hold within five seconds: for what may never
// happen, such as a click that missed or a wheel at the end of a page.
bool chvili(const std::function<bool()>& podminka) {
    const auto konec = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!podminka() && std::chrono::steady_clock::now() < konec) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return podminka();
}

// Clicks the thing named `nazev` in the window titled `okno`, found anew
// before each click, until `nastalo` holds. A shown window's contents can
// still move (the popover's list fills in when the library has been read, a
// client's row grows when its state arrives), and a loaded machine describes
// the new places a moment late: a click at the old place misses.
bool klikniAzNastane(const Plocha& plocha, const QString& okno, const QString& nazev,
                     const std::function<bool()>& nastalo) {
    return dockej([&] {
        if (nastalo()) {
            return true;
        }
        const std::optional<Prvek> p = prvek(plocha, okno, nazev);
        return p && klikni(plocha, *p) && chvili(nastalo);
    });
}

// The pixels of a rectangle of the screen, as RGB.
QByteArray pixely(const test::SoukromyXServer& x, const QRect& r) {
    return x
        .spust(QStringLiteral("ffmpeg"),
               {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"),
                QStringLiteral("x11grab"), QStringLiteral("-video_size"),
                QStringLiteral("%1x%2").arg(r.width()).arg(r.height()), QStringLiteral("-i"),
                x.displej() + QStringLiteral("+%1,%2").arg(r.x()).arg(r.y()),
                QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-f"),
                QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"),
                QStringLiteral("-")})
        .value_or(QByteArray());
}

// A transcript titled `nazev` in the project "Tým" of the library folder,
// made at `hodina` o'clock on 4 January 2026.
void prepisVKnihovne(const QString& knihovna, const QString& nazev, int hodina) {
    QDir().mkpath(knihovna + QStringLiteral("/Tým"));
    Prepis p;
    p.datum = QDateTime(QDate(2026, 1, 4), QTime(hodina, 0));
    p.id = p.datum.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    p.nazev = nazev;
    p.delka = 1200;
    p.zdroj = QStringLiteral("mac");
    p.telo = QStringLiteral("**[00:00:01] Já:** Dobrý den.");
    QFile f(knihovna + QStringLiteral("/Tým/") + Prepis::nazevSouboru(p.datum, p.nazev));
    f.open(QIODevice::WriteOnly);
    f.write(p.markdown().toUtf8());
}

// Transcripts "Porada 0" … in the project "Tým" of the library folder.
void prepisyVKnihovne(const QString& knihovna, int pocet) {
    for (int i = 0; i < pocet; ++i) {
        prepisVKnihovne(knihovna, QStringLiteral("Porada %1").arg(i), 9 + i);
    }
}

// The id of the latest recording the log says started by hand.
QString zacataNahravka(const QByteArray& log) {
    static const QRegularExpression vzor(QStringLiteral("Nahrávání začalo: (\\S+) \\[ručně\\]"));
    QString id;
    for (auto i = vzor.globalMatch(QString::fromUtf8(log)); i.hasNext();) {
        id = i.next().captured(1);
    }
    return id;
}

// Lets real time pass: a recording shorter than 3 s is not kept.
void nechBezet(double sekund) {
    QThread::msleep(static_cast<unsigned long>(sekund * 1000));
}

// Presses the global shortcut, as the user does.
bool zkratka(const Plocha& plocha) {
    return stiskni(plocha, QStringLiteral("ctrl+alt+super+r"));
}

// The id of a recording that the shortcut started, or none.
QString nahravkaZkratkou(const Plocha& plocha) {
    const QString pred = zacataNahravka(plocha.log());
    QString id;
    if (!zkratka(plocha) || !dockej([&] {
            id = zacataNahravka(plocha.log());
            return !id.isEmpty() && id != pred;
        })) {
        return {};
    }
    return id;
}

// The item's tooltip says a recording runs; its clock follows the sentence.
bool nahravaVPopisku(const Plocha& plocha, const QString& polozka) {
    return plocha.sledovac.popisek(polozka).value_or(QString()).startsWith(
        QStringLiteral("Nahrávám hovor"));
}

// Starts the application (`program`) with `prostredi`; true once its launch sequence
// has ended.
bool spustena(QProcess& app, const QProcessEnvironment& prostredi, const Plocha& plocha,
              const QString& program = QStringLiteral(KVELO_PROGRAM)) {
    app.setProcessEnvironment(prostredi);
    app.start(program, {});
    return app.waitForStarted() && dockej([&] { return plocha.vLogu("Kvelo spuštěno ("); });
}

// The application ended by itself, with 0.
void ocekavejCistyKonec(QProcess& app) {
    ASSERT_TRUE(app.waitForFinished(30000));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().data();
}

// A quit while recording, from the log's line `od` on: the recording was
// stopped and kept, waiting for processing, with both tracks on disk.
void ocekavejUlozenou(const Plocha& plocha, const QString& id, qsizetype od) {
    SCOPED_TRACE(id.toStdString());
    const QByteArray log = plocha.log();
    const qsizetype ulozeni = log.indexOf("Ukončení během nahrávání: zastavuji a ukládám", od);
    EXPECT_GT(ulozeni, od) << log.data();
    EXPECT_GT(log.indexOf("Nahrávání skončilo: " + id.toUtf8(), ulozeni), ulozeni) << log.data();
    EXPECT_GT(log.indexOf("Kvelo ukončeno", ulozeni), ulozeni) << log.data();
    const QString slozka = plocha.podpora + QStringLiteral("/nahravky/") + id;
    const QJsonObject meta =
        QJsonDocument::fromJson(test::prectiSoubor(slozka + QStringLiteral("/meta.json"))).object();
    EXPECT_EQ(meta.value(QStringLiteral("stav")).toString(), QStringLiteral("ceka"))
        << QJsonDocument(meta).toJson().data();
    const QJsonArray segmenty = meta.value(QStringLiteral("segmenty")).toArray();
    EXPECT_GE(segmenty.size(), 2) << QJsonDocument(meta).toJson().data();
    for (const QJsonValue& segment : segmenty) {
        const QString soubor = segment.toObject().value(QStringLiteral("soubor")).toString();
        EXPECT_GT(QFileInfo(slozka + QLatin1Char('/') + soubor).size(), 0) << soubor.toStdString();
    }
    const auto beh =
        Hlidac::dekoduj(test::prectiSoubor(plocha.podpora + QStringLiteral("/beh.json")));
    ASSERT_TRUE(beh);
    EXPECT_TRUE(beh->cisteUkonceni);
}

// The tests' own session manager (kvelo_test_sm), in place of a desktop's.
class SpravceSezeniTestu {
public:
    SpravceSezeniTestu()
        : soubor_(test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("sm")) +
                  QStringLiteral("/sm.txt")) {
        proces_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proces_.start(QStringLiteral(KVELO_TEST_SM_PROGRAM), {soubor_});
        if (!proces_.waitForStarted() || !dockej([&] {
                proces_.waitForReadyRead(10);
                return proces_.canReadLine();
            })) {
            return;
        }
        const QString radek = QString::fromLocal8Bit(proces_.readLine()).trimmed();
        if (radek.startsWith(QStringLiteral("adresa "))) {
            adresa_ = radek.mid(7);
        }
    }
    // Ended by closing its input, so it removes its socket.
    ~SpravceSezeniTestu() {
        proces_.closeWriteChannel();
        proces_.waitForFinished(10000);
    }

    bool bezi() const { return !adresa_.isEmpty(); }
    // The value for SESSION_MANAGER.
    const QString& adresa() const { return adresa_; }
    // What its clients did, a line each.
    QByteArray zaznamy() const { return test::prectiSoubor(soubor_); }
    // Ends the session as a log-out does.
    bool odhlas() {
        proces_.write("odhlas 1\n");
        return proces_.waitForBytesWritten(10000);
    }
    // Vanishes as a crashed one does; its socket file is removed here.
    void zmiz() {
        proces_.kill();
        proces_.waitForFinished(10000);
        for (const QString& id : adresa_.split(QLatin1Char(','))) {
            if (id.startsWith(QStringLiteral("unix/"))) {
                QFile::remove(id.mid(id.indexOf(QLatin1Char(':')) + 1));
            }
        }
    }

private:
    QString soubor_;
    QProcess proces_;
    QString adresa_;
};

// The library window's title is its section, subtitle and the application's
// name, joined by dashes; no other window has two.
const QString oknoKnihovny = QStringLiteral(".* – .* – .*");

bool knihovnaViditelna(const test::SoukromyXServer& x) {
    return oknoViditelne(x, oknoKnihovny);
}

// The launch sequence, the tray item, the popover with the library's recent
// transcripts, recordings by the global shortcut and from the popover's
// button with the card's clock and meters, the library opened from the
// popover, and the orderly end on SIGTERM, over one start of the
// application on a private sound server.
TEST(AplikaceVListe, StartNahravaniPopoverKnihovnaAKonecSignalem) {
    Plocha plocha;
    ASSERT_TRUE(plocha.pripravena())
        << plocha.sbernice.chyba().toStdString() << plocha.sledovac.chyba().toStdString()
        << plocha.oznameni.chyba().toStdString() << plocha.x.chyba().toStdString();
    KVELO_VYZADUJ_SERVER(plocha.zvuk());
    QProcess app;
    const QProcessEnvironment prostredi = plocha.prostredi(QStringLiteral("lista"));
    prepisyVKnihovne(plocha.knihovna, 3);
    ASSERT_TRUE(spustena(app, prostredi, plocha)) << plocha.log().data();
    const qint64 pid = app.processId();
    ASSERT_TRUE(dockej([&] { return !plocha.sledovac.polozky().isEmpty(); }));
    const QString polozka = plocha.sledovac.polozky().constFirst();

    // The launch sequence's lines come in its order; the whisper-cli line
    // comes from the background, whenever its check is done.
    const QByteArray log = plocha.log();
    qsizetype predchozi = -1;
    for (const char* radek : {"Pojmenování: ", "Jazyk přepisu: ", "Spouštění: ",
                              "Kvelo spuštěno (com.kvelo.mac.test "}) {
        const qsizetype kde = log.indexOf(radek);
        EXPECT_GT(kde, predchozi) << radek << "\n" << log.data();
        predchozi = kde;
    }
    EXPECT_TRUE(dockej([&] { return plocha.vLogu("Whisper: "); }));
    EXPECT_TRUE(log.contains(", build ")) << log.data();

    EXPECT_EQ(plocha.sledovac.popisek(polozka), QStringLiteral("Kvelo"));
    EXPECT_EQ(plocha.sledovac.vlastnost(polozka, QStringLiteral("Title")).toString(),
              QStringLiteral("Kvelo"));
    const QImage klid = plocha.sledovac.obrazek(polozka);
    EXPECT_FALSE(klid.isNull());

    // A panel's click opens the popover with the library's latest
    // transcripts, newest first; the next click closes it.
    const QString popover = QStringLiteral("Kvelo – nabídka");
    ASSERT_TRUE(plocha.sledovac.aktivuj(polozka));
    EXPECT_TRUE(dockej([&] { return oknoViditelne(plocha.x, popover); }));
    ASSERT_TRUE(dockej([&] {
        return prvek(plocha, popover, QStringLiteral("Porada 0")).has_value();
    })) << test::prectiSoubor(plocha.okna).data();
    const auto porada2 = prvek(plocha, popover, QStringLiteral("Porada 2"));
    const auto porada1 = prvek(plocha, popover, QStringLiteral("Porada 1"));
    ASSERT_TRUE(porada2 && porada1);
    EXPECT_LT(porada2->obdelnik.y(), porada1->obdelnik.y());
    ASSERT_TRUE(plocha.sledovac.aktivuj(polozka));
    EXPECT_TRUE(dockej([&] { return !oknoViditelne(plocha.x, popover); }));

    // The global shortcut starts a recording by hand; the item shows it.
    const QString prvni = nahravkaZkratkou(plocha);
    ASSERT_FALSE(prvni.isEmpty()) << plocha.log().data();
    EXPECT_TRUE(dockej([&] { return nahravaVPopisku(plocha, polozka); }));
    EXPECT_NE(plocha.sledovac.obrazek(polozka), klid);

    // The recording's picture stays while its clock runs in the tooltip:
    // the panel is told of no new picture.
    const int novychIkon = plocha.sledovac.pocetSignalu(QStringLiteral("NewIcon"));
    nechBezet(3.5);
    EXPECT_LE(plocha.sledovac.pocetSignalu(QStringLiteral("NewIcon")) - novychIkon, 1);
    EXPECT_GE(plocha.sledovac.pocetSignalu(QStringLiteral("NewToolTip")), 3);
    EXPECT_TRUE(plocha.sledovac.popisek(polozka)->startsWith(QStringLiteral("Nahrávám hovor (0:0")))
        << plocha.sledovac.popisek(polozka)->toStdString();

    // The same key stops it, and the recording goes to the queue.
    ASSERT_TRUE(zkratka(plocha));
    EXPECT_TRUE(dockej([&] {
        return plocha.vLogu(("Nahrávání skončilo: " + prvni).toUtf8()) &&
               plocha.vLogu(("Zpracování " + prvni + ": ").toUtf8());
    })) << plocha.log().data();
    EXPECT_TRUE(dockej([&] { return !nahravaVPopisku(plocha, polozka); }));

    // "Nahrát" in the popover records; the card's clock runs and a tone in
    // the microphone moves the "Já" meter.
    ASSERT_TRUE(plocha.sledovac.aktivuj(polozka));
    std::optional<Prvek> nahrat;
    ASSERT_TRUE(dockej(
        [&] { return (nahrat = prvek(plocha, popover, QStringLiteral("Nahrát"))).has_value(); }));
    ASSERT_TRUE(klikni(plocha, *nahrat));
    ASSERT_TRUE(dockej([&] {
        const QString id = zacataNahravka(plocha.log());
        return !id.isEmpty() && id != prvni;
    })) << plocha.log().data();
    const QString druha = zacataNahravka(plocha.log());
    std::optional<Prvek> cas;
    ASSERT_TRUE(dockej([&] {
        return (cas = prvek(plocha, popover, QStringLiteral("Nahrává se, "))).has_value();
    })) << test::prectiSoubor(plocha.okna).data();
    EXPECT_TRUE(dockej([&] {
        const auto ted = prvek(plocha, popover, QStringLiteral("Nahrává se, "));
        return ted && ted->nazev != cas->nazev;
    })) << cas->nazev.toStdString();
    ASSERT_NE(plocha.zvuk().hrajTon(QStringLiteral("kvelo_hlas"), 440, 10), nullptr);
    std::optional<Prvek> ja;
    EXPECT_TRUE(dockej([&] {
        ja = prvek(plocha, popover, QStringLiteral("Úroveň mikrofonu"));
        return ja && ja->hodnota != QStringLiteral("0 %") && !ja->hodnota.isEmpty();
    })) << test::prectiSoubor(plocha.okna).data();
    // The bars glide while the tone plays: two looks at the row differ.
    ASSERT_TRUE(ja);
    const QByteArray pred = pixely(plocha.x, ja->obdelnik);
    ASSERT_FALSE(pred.isEmpty());
    EXPECT_TRUE(dockej([&] { return pixely(plocha.x, ja->obdelnik) != pred; }));

    // "Zastavit a přepsat" stops it, and it goes to the queue.
    nechBezet(1);
    std::optional<Prvek> zastavit;
    ASSERT_TRUE(dockej([&] {
        return (zastavit = prvek(plocha, popover, QStringLiteral("Zastavit a\u00A0přepsat")))
            .has_value();
    }));
    ASSERT_TRUE(klikni(plocha, *zastavit));
    EXPECT_TRUE(dockej([&] {
        return plocha.vLogu(("Nahrávání skončilo: " + druha).toUtf8()) &&
               plocha.vLogu(("Zpracování " + druha + ": ").toUtf8());
    })) << plocha.log().data();

    // "Otevřít knihovnu" closes the popover and opens the library window on
    // the redirected library.
    if (!oknoViditelne(plocha.x, popover)) {
        ASSERT_TRUE(plocha.sledovac.aktivuj(polozka));
    }
    std::optional<Prvek> knihovna;
    ASSERT_TRUE(dockej([&] {
        return (knihovna = prvek(plocha, popover, QStringLiteral("Otevřít knihovnu"))).has_value();
    }));
    ASSERT_TRUE(klikni(plocha, *knihovna));
    EXPECT_TRUE(dockej([&] { return !oknoViditelne(plocha.x, popover); }));
    // Its title counts the three transcripts of the redirected library and
    // names the application.
    EXPECT_TRUE(dockej([&] {
        for (const Prvek& p : prvky(plocha)) {
            if (QString(p.okno).replace(QChar(0xa0), QLatin1Char(' ')) ==
                QStringLiteral("Všechny přepisy – 3 přepisy – Kvelo")) {
                return true;
            }
        }
        return false;
    })) << test::prectiSoubor(plocha.okna).data();

    ::kill(static_cast<pid_t>(pid), SIGTERM);
    ocekavejCistyKonec(app);
    const QByteArray konecLogu = plocha.log();
    const qsizetype signal = konecLogu.indexOf("Signál SIGTERM: ukončuji řádně");
    EXPECT_GT(signal, -1);
    EXPECT_GT(konecLogu.indexOf("Kvelo ukončeno", signal), signal);
    const auto beh =
        Hlidac::dekoduj(test::prectiSoubor(plocha.podpora + QStringLiteral("/beh.json")));
    ASSERT_TRUE(beh);
    EXPECT_TRUE(beh->cisteUkonceni);
    EXPECT_EQ(beh->pid, pid);
}

// The settings open from the tray item's menu and from the popover's gear;
// in the library window the space bar plays and pauses the open recording,
// except in the search field, where it is a space.
TEST(AplikaceVListe, NastaveniZListyAPopoveruAMezernikVKnihovne) {
    Plocha plocha;
    ASSERT_TRUE(plocha.pripravena());
    KVELO_VYZADUJ_SERVER(plocha.zvuk());
    QProcess app;
    const QProcessEnvironment prostredi = plocha.prostredi(QStringLiteral("nastaveni"));
    prepisyVKnihovne(plocha.knihovna, 1);
    const QString zvuk = plocha.podpora + QStringLiteral("/nahravky/20260104-090000/mix.m4a");
    QDir().mkpath(QFileInfo(zvuk).absolutePath());
    ASSERT_EQ(
        QProcess::execute(QStringLiteral("ffmpeg"),
                          {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                           QStringLiteral("lavfi"), QStringLiteral("-i"),
                           QStringLiteral("sine=frequency=440:duration=30"), QStringLiteral("-c:a"),
                           QStringLiteral("aac"), zvuk}),
        0);
    ASSERT_TRUE(spustena(app, prostredi, plocha)) << plocha.log().data();
    ASSERT_TRUE(dockej([&] { return !plocha.sledovac.polozky().isEmpty(); }));
    const QString polozka = plocha.sledovac.polozky().constFirst();
    const QString popover = QStringLiteral("Kvelo – nabídka");
    const QString nastaveni = QStringLiteral("Obecné – Kvelo");
    const auto klavesy = [&](const char* k) { return stiskni(plocha, QString::fromLatin1(k)); };

    ASSERT_TRUE(plocha.sledovac.klikniVNabidce(polozka, QStringLiteral("Nastavení…")));
    ASSERT_TRUE(stiskniVOkne(plocha, nastaveni, QStringLiteral("ctrl+w")));
    ASSERT_TRUE(dockej([&] { return !oknoViditelne(plocha.x, nastaveni); }));

    ASSERT_TRUE(plocha.sledovac.aktivuj(polozka));
    std::optional<Prvek> ozubene;
    ASSERT_TRUE(dockej([&] {
        return (ozubene = prvek(plocha, popover, QStringLiteral("Nastavení"))).has_value();
    })) << test::prectiSoubor(plocha.okna).data();
    ASSERT_TRUE(klikni(plocha, *ozubene));
    ASSERT_TRUE(stiskniVOkne(plocha, nastaveni, QStringLiteral("ctrl+w")));
    ASSERT_TRUE(dockej([&] { return !oknoViditelne(plocha.x, nastaveni); }));

    // The transcript opens from the popover with its recording loaded.
    ASSERT_TRUE(plocha.sledovac.aktivuj(polozka));
    std::optional<Prvek> porada;
    ASSERT_TRUE(dockej(
        [&] { return (porada = prvek(plocha, popover, QStringLiteral("Porada 0"))).has_value(); }));
    ASSERT_TRUE(klikni(plocha, *porada));
    const auto prehravac = [&](const char* nazev) {
        return dockej(
            [&] { return prvek(plocha, QString(), QString::fromUtf8(nazev)).has_value(); });
    };
    ASSERT_TRUE(prehravac("Přehrát")) << test::prectiSoubor(plocha.okna).data();

    std::optional<Prvek> hledani =
        prvek(plocha, QString(), QStringLiteral("Hledat v\u00A0přepisech"));
    ASSERT_TRUE(hledani);
    ASSERT_TRUE(klikni(plocha, *hledani));
    ASSERT_TRUE(klavesy("space"));
    EXPECT_TRUE(dockej([&] {
        hledani = prvek(plocha, QString(), QStringLiteral("Hledat v\u00A0přepisech"));
        return hledani && hledani->hodnota == QStringLiteral(" ");
    })) << test::prectiSoubor(plocha.okna).data();
    EXPECT_TRUE(prvek(plocha, QString(), QStringLiteral("Přehrát")));

    // Down leads from the search field into the list: the space is the
    // player's there.
    ASSERT_TRUE(klavesy("BackSpace"));
    ASSERT_TRUE(klavesy("Down"));
    ASSERT_TRUE(klavesy("space"));
    EXPECT_TRUE(prehravac("Pozastavit")) << test::prectiSoubor(plocha.okna).data();
    ASSERT_TRUE(klavesy("space"));
    EXPECT_TRUE(prehravac("Přehrát"));

    test::posliSignal(app, SIGTERM);
    ocekavejCistyKonec(app);
}

// A title that reads as markup, one that points a picture at /dev/zero,
// opens from the popover's recent transcripts into the library's detail,
// and the application still answers: the popover opens again and Ctrl+Q
// ends it. Its memory is capped, so that a title read as markup ends it
// instead of the machine's memory.
TEST(AplikaceVListe, DetailPrepisuSNazvemJakoZnackyOdpovida) {
    Plocha plocha;
    ASSERT_TRUE(plocha.pripravena());
    QProcessEnvironment prostredi = plocha.prostredi(QStringLiteral("nazev-jako-znacky"));
    prostredi.insert(QStringLiteral("ASAN_OPTIONS"),
                     prostredi.value(QStringLiteral("ASAN_OPTIONS")) +
                         QStringLiteral(":hard_rss_limit_mb=3000"));
    const QString nazev = QStringLiteral("Porada <img src=/dev/zero>");
    prepisVKnihovne(plocha.knihovna, nazev, 9);
    QProcess app;
    ASSERT_TRUE(spustena(app, prostredi, plocha)) << plocha.log().data();
    ASSERT_TRUE(dockej([&] { return !plocha.sledovac.polozky().isEmpty(); }));
    const QString polozka = plocha.sledovac.polozky().constFirst();
    const QString popover = QStringLiteral("Kvelo – nabídka");

    ASSERT_TRUE(plocha.sledovac.aktivuj(polozka));
    std::optional<Prvek> prepis;
    ASSERT_TRUE(dockej([&] { return (prepis = prvek(plocha, popover, nazev)).has_value(); }))
        << test::prectiSoubor(plocha.okna).data();
    ASSERT_TRUE(klikni(plocha, *prepis));
    // The detail's header names the transcript's project.
    EXPECT_TRUE(dockej([&] {
        const auto projekt = prvek(plocha, QString(), QStringLiteral("Projekt Tým"));
        return projekt && projekt->okno != popover;
    })) << test::prectiSoubor(plocha.okna).data();

    ASSERT_TRUE(plocha.sledovac.aktivuj(polozka));
    EXPECT_TRUE(dockej([&] { return oknoViditelne(plocha.x, popover); }));
    ASSERT_TRUE(stiskni(plocha, QStringLiteral("ctrl+q")));
    ocekavejCistyKonec(app);
    EXPECT_TRUE(plocha.vLogu("Kvelo ukončeno")) << plocha.log().data();
}

// Links in the library to a device without end and to a pipe without a
// writer: the application starts, its popover shows the other transcripts,
// and Ctrl+Q ends it in order.
TEST(AplikaceVListe, OdkazyNaZarizeniARouruVKnihovneNicNezastavi) {
    Plocha plocha;
    ASSERT_TRUE(plocha.pripravena());
    QProcessEnvironment prostredi = plocha.prostredi(QStringLiteral("odkazy-na-zarizeni"));
    prostredi.insert(QStringLiteral("ASAN_OPTIONS"),
                     prostredi.value(QStringLiteral("ASAN_OPTIONS")) +
                         QStringLiteral(":hard_rss_limit_mb=3000"));
    prepisVKnihovne(plocha.knihovna, QStringLiteral("Porada o rozpočtu"), 9);
    const QString roura = plocha.podpora + QStringLiteral("-roura");
    ASSERT_EQ(::mkfifo(QFile::encodeName(roura).constData(), 0600), 0);
    ASSERT_TRUE(
        QFile::link(QStringLiteral("/dev/zero"), plocha.knihovna + QStringLiteral("/Tým/nula.md")));
    ASSERT_TRUE(QFile::link(roura, plocha.knihovna + QStringLiteral("/Tým/roura.md")));
    QProcess app;
    ASSERT_TRUE(spustena(app, prostredi, plocha)) << plocha.log().data();
    ASSERT_TRUE(dockej([&] { return !plocha.sledovac.polozky().isEmpty(); }));
    const QString polozka = plocha.sledovac.polozky().constFirst();
    const QString popover = QStringLiteral("Kvelo – nabídka");

    ASSERT_TRUE(plocha.sledovac.aktivuj(polozka));
    EXPECT_TRUE(dockej([&] {
        return prvek(plocha, popover, QStringLiteral("Porada o rozpočtu")).has_value();
    })) << test::prectiSoubor(plocha.okna).data();
    ASSERT_TRUE(stiskni(plocha, QStringLiteral("ctrl+q")));
    ocekavejCistyKonec(app);
    EXPECT_TRUE(plocha.vLogu("Knihovna: soubor " + QFile::encodeName(plocha.knihovna) +
                             "/Tým/roura.md přeskočen: není to obyčejný soubor"))
        << plocha.log().data();
}

// The popover's own shortcuts while it has the keyboard: Ctrl+O closes it
// and opens the library window, which Ctrl+W and Escape close, and Ctrl+Q
// ends the application in order.
TEST(AplikaceVListe, PopoverCtrlOOtevreKnihovnuACtrlQUkonci) {
    Plocha plocha;
    ASSERT_TRUE(plocha.pripravena());
    QProcess app;
    app.setProcessEnvironment(plocha.prostredi(QStringLiteral("zkratky-popoveru")));
    app.start(QStringLiteral(KVELO_PROGRAM), {});
    ASSERT_TRUE(app.waitForStarted());
    ASSERT_TRUE(dockej([&] { return plocha.vLogu("Kvelo spuštěno ("); })) << plocha.log().data();
    ASSERT_TRUE(dockej([&] { return !plocha.sledovac.polozky().isEmpty(); }));
    const QString polozka = plocha.sledovac.polozky().constFirst();
    const QString popover = QStringLiteral("Kvelo – nabídka");
    const auto klavesy = [&](const char* k) { return stiskni(plocha, QString::fromLatin1(k)); };
    const auto knihovna = [&] { return knihovnaViditelna(plocha.x); };

    ASSERT_TRUE(plocha.sledovac.aktivuj(polozka));
    ASSERT_TRUE(dockej([&] { return oknoViditelne(plocha.x, popover); }));
    EXPECT_FALSE(knihovna());
    ASSERT_TRUE(klavesy("ctrl+o"));
    EXPECT_TRUE(dockej([&] { return knihovna(); }));
    EXPECT_TRUE(dockej([&] { return !oknoViditelne(plocha.x, popover); }));

    // Ctrl+W closes the library window, and so does Escape.
    for (const char* zavrit : {"ctrl+w", "Escape"}) {
        SCOPED_TRACE(zavrit);
        if (!knihovna()) {
            ASSERT_TRUE(plocha.sledovac.aktivuj(polozka));
            ASSERT_TRUE(dockej([&] { return oknoViditelne(plocha.x, popover); }));
            ASSERT_TRUE(klavesy("ctrl+o"));
            ASSERT_TRUE(dockej([&] { return knihovna(); }));
        }
        ASSERT_TRUE(stiskniVOkne(plocha, oknoKnihovny, QString::fromLatin1(zavrit)));
        EXPECT_TRUE(dockej([&] { return !knihovna(); }));
    }

    ASSERT_TRUE(plocha.sledovac.aktivuj(polozka));
    ASSERT_TRUE(dockej([&] { return oknoViditelne(plocha.x, popover); }));
    ASSERT_TRUE(klavesy("ctrl+q"));
    ASSERT_TRUE(app.waitForFinished(30000)) << plocha.log().data();
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().data();
    EXPECT_TRUE(plocha.vLogu("Kvelo ukončeno")) << plocha.log().data();
}

// A start by hand that the full disk refuses while the popover is on screen
// leaves the sentence to the popover's card and posts no notification; the
// same refusal from the global shortcut, the popover closed, posts one.
TEST(AplikaceVListe, OdmitnutyStartSOtevrenymPopoveremNeoznamuje) {
    Plocha plocha;
    ASSERT_TRUE(plocha.pripravena());
    KVELO_VYZADUJ_SERVER(plocha.zvuk());
    QProcessEnvironment prostredi = plocha.prostredi(QStringLiteral("plny-disk"));
    prostredi.insert(QStringLiteral("KVELO_TEST_VOLNO_MB"), QStringLiteral("200"));
    prostredi.insert(QStringLiteral("KVELO_TEST_POVOLENI"),
                     QStringLiteral("mikrofon=povoleno,zvuk=povoleno,oznameni=povoleno"));
    QProcess app;
    ASSERT_TRUE(spustena(app, prostredi, plocha)) << plocha.log().data();
    ASSERT_TRUE(dockej([&] { return !plocha.sledovac.polozky().isEmpty(); }));
    const QString polozka = plocha.sledovac.polozky().constFirst();
    const QString popover = QStringLiteral("Kvelo – nabídka");
    const QString titulek = QStringLiteral("Nahrávání se nespustilo");
    const auto odmitnuto = [&] { return plocha.log().count("Start nahrávání: "); };

    ASSERT_TRUE(plocha.sledovac.aktivuj(polozka));
    std::optional<Prvek> nahrat;
    ASSERT_TRUE(dockej(
        [&] { return (nahrat = prvek(plocha, popover, QStringLiteral("Nahrát"))).has_value(); }));
    ASSERT_TRUE(klikni(plocha, *nahrat));
    ASSERT_TRUE(dockej([&] { return odmitnuto() == 1; })) << plocha.log().data();
    EXPECT_TRUE(oknoViditelne(plocha.x, popover));

    ASSERT_TRUE(plocha.sledovac.aktivuj(polozka));
    ASSERT_TRUE(dockej([&] { return !oknoViditelne(plocha.x, popover); }));
    ASSERT_TRUE(zkratka(plocha));
    ASSERT_TRUE(dockej([&] { return odmitnuto() == 2; })) << plocha.log().data();
    ASSERT_TRUE(dockej([&] { return !plocha.oznameniS(titulek).isEmpty(); }));
    // Notifications arrive in the order they were posted: one for the
    // popover's start would have come first.
    EXPECT_EQ(plocha.oznameniS(titulek).size(), 1);
    app.terminate();
    EXPECT_TRUE(app.waitForFinished(30000));
}

// "Zastavit a ukončit" in the popover's footer (here by its Ctrl+Q) keeps
// the recording for processing at the next start, and says so as the
// application ends.
TEST(AplikaceVListe, ZastavitAUkoncitRekneZePrepisPocka) {
    Plocha plocha;
    ASSERT_TRUE(plocha.pripravena());
    KVELO_VYZADUJ_SERVER(plocha.zvuk());
    QProcess app;
    ASSERT_TRUE(spustena(app, plocha.prostredi(QStringLiteral("zastavit-a-ukoncit")), plocha))
        << plocha.log().data();
    ASSERT_TRUE(dockej([&] { return !plocha.sledovac.polozky().isEmpty(); }));
    const QString polozka = plocha.sledovac.polozky().constFirst();
    const QString id = nahravkaZkratkou(plocha);
    ASSERT_FALSE(id.isEmpty()) << plocha.log().data();
    nechBezet(3.5);

    const QString popover = QStringLiteral("Kvelo – nabídka");
    ASSERT_TRUE(plocha.sledovac.aktivuj(polozka));
    ASSERT_TRUE(dockej([&] {
        return prvek(plocha, popover, QStringLiteral("Zastavit a\u00A0ukončit")).has_value();
    })) << test::prectiSoubor(plocha.okna).data();
    ASSERT_TRUE(stiskni(plocha, QStringLiteral("ctrl+q")));
    ocekavejCistyKonec(app);
    EXPECT_TRUE(plocha.vLogu(("Nahrávání skončilo: " + id).toUtf8())) << plocha.log().data();
    const QJsonObject meta =
        QJsonDocument::fromJson(test::prectiSoubor(plocha.podpora + QStringLiteral("/nahravky/") +
                                                   id + QStringLiteral("/meta.json")))
            .object();
    EXPECT_EQ(meta.value(QStringLiteral("stav")).toString(), QStringLiteral("ceka"));
    EXPECT_TRUE(dockej([&] {
        return plocha.oznameniS(QStringLiteral("Přepis se dokončí po dalším spuštění")).size() == 1;
    })) << plocha.log().data();
    EXPECT_TRUE(plocha.vLogu("Ukončení: nepřepsané nahrávky počkají na další spuštění"));
}

// A panel that tells no item rectangle but the click's point, as
// StatusNotifierItem panels do: a click at the bottom left opens the popover
// above the point at the left edge, a click at the top right under it.
TEST(AplikaceVListe, PopoverSeOteviraUBodu) {
    Plocha plocha;
    ASSERT_TRUE(plocha.pripravena());
    QProcess app;
    ASSERT_TRUE(spustena(app, plocha.prostredi(QStringLiteral("bod")), plocha))
        << plocha.log().data();
    ASSERT_TRUE(dockej([&] { return !plocha.sledovac.polozky().isEmpty(); }));
    const QString polozka = plocha.sledovac.polozky().constFirst();
    const QString popover = QStringLiteral("Kvelo – nabídka");

    // The screen is 1280 × 800; a panel along its bottom edge.
    ASSERT_TRUE(plocha.sledovac.aktivuj(polozka, 12, 790));
    std::optional<QRect> dole;
    ASSERT_TRUE(dockej([&] { return (dole = plocha.x.okno(popover)).has_value(); }));
    EXPECT_LE(dole->bottom(), 790);
    EXPECT_GE(dole->bottom(), 790 - 40) << dole->y();
    EXPECT_LT(dole->left(), 40) << dole->x();

    ASSERT_TRUE(plocha.sledovac.aktivuj(polozka, 12, 790));
    ASSERT_TRUE(dockej([&] { return !oknoViditelne(plocha.x, popover); }));
    ASSERT_TRUE(plocha.sledovac.aktivuj(polozka, 1000, 10));
    std::optional<QRect> nahore;
    ASSERT_TRUE(dockej([&] { return (nahore = plocha.x.okno(popover)).has_value(); }));
    EXPECT_GT(nahore->top(), 10);
    EXPECT_LE(nahore->top(), 10 + 40);
    EXPECT_LE(nahore->left(), 1000);
    EXPECT_GE(nahore->right(), 1000);

    test::posliSignal(app, SIGTERM);
    ocekavejCistyKonec(app);
}

// A desktop without a tray (no watcher on the bus, no XEmbed tray on the X
// server): the application says so in the log and by one notification, and
// shows its popover as a normal window.
TEST(AplikaceVListe, BezListyOknoAJednoOznameni) {
    test::SoukromaSbernice sbernice;
    test::TestovaciServerOznameni oznameni(sbernice);
    test::SoukromyXServer x;
    ASSERT_TRUE(sbernice.bezi() && oznameni.bezi() && x.bezi());
    const QString koren = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("bez-listy"));
    QProcessEnvironment prostredi = test::prostrediAplikace(x.prostredi(sbernice.prostredi()),
                                                            koren, QStringLiteral("test-lista"));
    prostredi.insert(QStringLiteral("KVELO_TEST_OKNA"), koren + QStringLiteral("/okna.json"));
    const auto log = [&] {
        return test::prectiSoubor(koren + QStringLiteral("/podpora/kvelo.log"));
    };
    const auto upozorneni = [&] {
        int pocet = 0;
        for (const QJsonObject& o : oznameni.zaznamy()) {
            pocet += o.value(QStringLiteral("summary")).toString() ==
                     QStringLiteral("Ikona Kvela v\u00A0panelu chybí");
        }
        return pocet;
    };
    QProcess app;
    app.setProcessEnvironment(prostredi);
    app.start(QStringLiteral(KVELO_PROGRAM), {});
    ASSERT_TRUE(app.waitForStarted());
    ASSERT_TRUE(dockej([&] { return log().contains("Kvelo spuštěno ("); })) << log().data();

    const QString popover = QStringLiteral("Kvelo – nabídka");
    EXPECT_TRUE(dockej([&] { return oknoViditelne(x, popover); })) << log().data();
    EXPECT_TRUE(log().contains("Lišta: ")) << log().data();
    EXPECT_TRUE(dockej([&] { return upozorneni() == 1; }));
    // A normal window: the window manager may place it and the user closes it.
    const auto okno =
        x.spust(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                 QStringLiteral("--name"), QLatin1Char('^') + popover + QLatin1Char('$')});
    ASSERT_TRUE(okno);
    const auto info = x.spust(QStringLiteral("xwininfo"),
                              {QStringLiteral("-id"), QString::fromLatin1(okno->trimmed())});
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->contains("Override Redirect State: no")) << info->data();

    // A second start shows the same window and notifies nothing more.
    const test::Beh druhy = test::spustKvelo({}, prostredi);
    EXPECT_EQ(druhy.out.trimmed(), QByteArray("Kvelo už běží"));
    EXPECT_TRUE(oknoViditelne(x, popover));
    EXPECT_EQ(upozorneni(), 1);

    test::posliSignal(app, SIGTERM);
    ocekavejCistyKonec(app);
}

// A second start while Kvelo runs: the running copy opens its popover, or
// the library window when asked with --knihovna; the second start says so,
// logs who holds the claim and ends without waiting for the first to go.
TEST(AplikaceVListe, DruhyStartUkazeBeziciKopii) {
    Plocha plocha;
    ASSERT_TRUE(plocha.pripravena());
    const QProcessEnvironment prostredi = plocha.prostredi(QStringLiteral("druhy-start"));
    QProcess app;
    ASSERT_TRUE(spustena(app, prostredi, plocha)) << plocha.log().data();
    const QString popover = QStringLiteral("Kvelo – nabídka");
    EXPECT_FALSE(oknoViditelne(plocha.x, popover));

    const test::Beh druhy = test::spustKvelo({}, prostredi);
    EXPECT_EQ(druhy.kod, 0) << druhy.err.data();
    EXPECT_EQ(druhy.out.trimmed(), QByteArray("Kvelo už běží")) << druhy.err.data();
    EXPECT_TRUE(dockej([&] { return oknoViditelne(plocha.x, popover); }));
    const QByteArray drzitel = "drží ho pid " + QByteArray::number(app.processId());
    EXPECT_TRUE(plocha.vLogu(drzitel)) << plocha.log().data();
    EXPECT_FALSE(plocha.vLogu("ani po 10 s")) << plocha.log().data();

    const test::Beh knihovna = test::spustKvelo({QStringLiteral("--knihovna")}, prostredi);
    EXPECT_EQ(knihovna.kod, 0) << knihovna.err.data();
    EXPECT_EQ(knihovna.out.trimmed(), QByteArray("Kvelo už běží"));
    EXPECT_TRUE(dockej([&] { return knihovnaViditelna(plocha.x); }));
    EXPECT_TRUE(plocha.vLogu("Kvelo otevřeno znovu: otevírám knihovnu")) << plocha.log().data();

    test::posliSignal(app, SIGTERM);
    ocekavejCistyKonec(app);
}

// The problem report opens from the library window's Help menu with an
// empty description, and from a failed recording's row in the popover and
// in the library with the failure's sentence to write below; one window at
// a time.
TEST(AplikaceVListe, HlaseniZNapovedyAZNepovedenychRadku) {
    Plocha plocha;
    ASSERT_TRUE(plocha.pripravena());
    QProcessEnvironment prostredi = plocha.prostredi(QStringLiteral("hlaseni"));
    // No sound server runs here: without the answers, the start's permission
    // window would come up over the popover.
    prostredi.insert(QStringLiteral("KVELO_TEST_POVOLENI"),
                     QStringLiteral("mikrofon=povoleno,zvuk=povoleno,oznameni=povoleno"));
    Seance s = Seance::nova(QStringLiteral("mac"), std::nullopt, std::nullopt,
                            QDateTime::currentDateTime().addSecs(-3600));
    s.konec = s.zacatek.addSecs(600);
    s.stav = StavSeance::chyba;
    s.chyba = QStringLiteral("whisper-cli skončil s kódem 1");
    s.uloz();
    QDir().mkpath(plocha.podpora + QStringLiteral("/nahravky/") + s.id);
    QFile::copy(s.metaURL(), plocha.podpora + QStringLiteral("/nahravky/") + s.id +
                                 QStringLiteral("/meta.json"));
    QDir(s.slozka()).removeRecursively();
    // The description field gives its text as plain text, where a no-break
    // space reads as a space.
    const QString veta =
        QString(ChyboveHlasky::prepis(s).veta).replace(QChar::Nbsp, QLatin1Char(' '));
    QProcess app;
    ASSERT_TRUE(spustena(app, prostredi, plocha)) << plocha.log().data();
    ASSERT_TRUE(dockej([&] { return !plocha.sledovac.polozky().isEmpty(); }));
    const QString polozka = plocha.sledovac.polozky().constFirst();

    const QString hlaseni = QStringLiteral("Nahlásit problém");
    const auto popis = [&] { return prvek(plocha, hlaseni, QStringLiteral("Co se stalo")); };
    const auto zavri = [&] {
        const auto zrusit = prvek(plocha, hlaseni, QStringLiteral("Zrušit"));
        return zrusit && klikni(plocha, *zrusit) &&
               dockej([&] { return !oknoViditelne(plocha.x, hlaseni); });
    };

    // The popover's failed row.
    const QString popover = QStringLiteral("Kvelo – nabídka");
    ASSERT_TRUE(plocha.sledovac.aktivuj(polozka));
    ASSERT_TRUE(klikniAzNastane(plocha, popover, ChyboveHlasky::nahlasit,
                                [&] { return popis().has_value(); }))
        << test::prectiSoubor(plocha.okna).data() << plocha.log().data();
    EXPECT_EQ(popis()->hodnota, veta + QStringLiteral("\n\n"));
    ASSERT_TRUE(zavri());

    // The library's Help menu, the last of its menu bar, as the user goes:
    // the first menu opened, then Left to wrap round to the last.
    ASSERT_EQ(test::spustKvelo({QStringLiteral("--knihovna")}, prostredi).kod, 0);
    std::optional<Prvek> nabidka;
    ASSERT_TRUE(dockej([&] {
        return (nabidka = prvek(plocha, {}, QStringLiteral("Hlavní nabídka"))).has_value();
    })) << test::prectiSoubor(plocha.okna).data();
    const QPoint prvni = nabidka->obdelnik.topLeft() + QPoint(30, nabidka->obdelnik.height() / 2);
    ASSERT_TRUE(
        plocha.x.spust(QStringLiteral("xdotool"),
                       {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                        QString::number(prvni.x()), QString::number(prvni.y()),
                        QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("sleep"),
                        QStringLiteral("0.5"), QStringLiteral("key"), QStringLiteral("Left"),
                        QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("key"),
                        QStringLiteral("Down"), QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_TRUE(dockej([&] { return popis().has_value(); }))
        << test::prectiSoubor(plocha.okna).data();
    EXPECT_EQ(popis()->hodnota, QString());

    // A failed row of the library while the window is open only brings the
    // window forward, its text kept. The row is in the sidebar's processing
    // section: the user goes down the sidebar until its list shows.
    std::optional<Prvek> vKnihovne;
    const auto radekVKnihovne = [&] {
        for (const Prvek& p : prvky(plocha)) {
            if (p.okno != hlaseni && p.okno != popover && p.nazev == ChyboveHlasky::nahlasit) {
                vKnihovne = p;
                return true;
            }
        }
        return false;
    };
    const auto bocniPanel = prvek(plocha, {}, QStringLiteral("Knihovna"));
    ASSERT_TRUE(bocniPanel);
    for (int dolu = 8; dolu < 300 && !radekVKnihovne(); dolu += 12) {
        klikni(plocha,
               {{}, {}, QRect(bocniPanel->obdelnik.topLeft() + QPoint(40, dolu), QSize(1, 1)), {}});
        QElapsedTimer cas;
        cas.start();
        while (cas.elapsed() < 1000 && !radekVKnihovne()) {
            QThread::msleep(50);
        }
    }
    ASSERT_TRUE(vKnihovne) << test::prectiSoubor(plocha.okna).data();
    ASSERT_TRUE(klikni(plocha, *vKnihovne));
    EXPECT_TRUE(dockej([&] { return oknoViditelne(plocha.x, hlaseni); }));
    EXPECT_EQ(popis()->hodnota, QString());
    ASSERT_TRUE(zavri());
    ASSERT_TRUE(klikni(plocha, *vKnihovne));
    ASSERT_TRUE(dockej([&] { return popis().has_value(); }));
    EXPECT_EQ(popis()->hodnota, veta + QStringLiteral("\n\n"));

    test::posliSignal(app, SIGTERM);
    ocekavejCistyKonec(app);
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
    // Not left in the test's own support folder, which later tests' copies
    // of the application share and would recover.
    QDir(s.slozka()).removeRecursively();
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
    ASSERT_TRUE(dockej([&] { return plocha.vLogu("Kvelo spuštěno ("); }));
    QProcess hlidac;
    hlidac.setProcessEnvironment(prostredi);
    hlidac.start(QStringLiteral(KVELO_PROGRAM),
                 {QStringLiteral("--hlidac"), QString::number(pid1)});
    ASSERT_TRUE(hlidac.waitForStarted());
    EXPECT_TRUE(plocha.oznameniS(QStringLiteral("Kvelo se znovu spustilo")).isEmpty());

    ::kill(static_cast<pid_t>(pid1), SIGKILL);
    ASSERT_TRUE(prvni.waitForFinished(10000));
    ASSERT_TRUE(hlidac.waitForFinished(60000));
    EXPECT_EQ(hlidac.exitCode(), 0);
    qint64 pid2 = 0;
    ASSERT_TRUE(dockej([&] {
        pid2 = pidBehu(podpora);
        return pid2 != 0 && pid2 != pid1 &&
               plocha.oznameniS(QStringLiteral("Kvelo se znovu spustilo")).size() == 1;
    })) << plocha.log().data();
    // The log is written on its own thread: its line can reach the file after
    // the notification has reached the bus.
    EXPECT_TRUE(dockej([&] {
        return plocha.vLogu("Předchozí běh neskončil řádně (pád, vynucené ukončení nebo výpadek)");
    }));
    EXPECT_EQ(plocha.oznameniS(QStringLiteral("Kvelo se znovu spustilo"))
                  .constFirst()
                  .value(QStringLiteral("body"))
                  .toString(),
              QStringLiteral("Minule se ukončilo nečekaně. Teď zase běží a\u00A0hlídá schůzky."));

    // Killed again while a recording was under way.
    ASSERT_TRUE(dockej([&] { return plocha.log().count("Kvelo spuštěno (") == 2; }));
    rozdelanaNahravka(podpora);
    ::kill(static_cast<pid_t>(pid2), SIGKILL);
    ASSERT_TRUE(dockej([&] { return test::procesSkoncil(static_cast<pid_t>(pid2)); }));
    QProcess treti;
    treti.setProcessEnvironment(prostredi);
    treti.start(QStringLiteral(KVELO_PROGRAM), {});
    ASSERT_TRUE(treti.waitForStarted());
    ASSERT_TRUE(dockej(
        [&] { return plocha.oznameniS(QStringLiteral("Kvelo se znovu spustilo")).size() == 2; }));
    EXPECT_EQ(plocha.oznameniS(QStringLiteral("Kvelo se znovu spustilo"))
                  .constLast()
                  .value(QStringLiteral("body"))
                  .toString(),
              QStringLiteral("Minule se ukončilo nečekaně. Rozdělaná nahrávka je uložená a\u00A0"
                             "přepíše se."));
    // A click on that notice opens the library, without a transcript.
    const auto cislo =
        static_cast<quint32>(plocha.oznameniS(QStringLiteral("Kvelo se znovu spustilo"))
                                 .constLast()
                                 .value(QStringLiteral("id"))
                                 .toInteger());
    ASSERT_TRUE(plocha.oznameni.klikni(cislo));
    EXPECT_TRUE(dockej([&] {
        return oknoViditelne(plocha.x, QStringLiteral("(Všechny přepisy|Přepisy|Zpracování) – .*"));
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
    const QString titulek = QStringLiteral("Kvelo nemá povolení k\u00A0nahrávání");
    ASSERT_TRUE(dockej([&] { return plocha.oznameniS(titulek).size() == 1; }))
        << plocha.log().data();
    EXPECT_EQ(plocha.oznameniS(titulek).constFirst().value(QStringLiteral("body")).toString(),
              QStringLiteral(
                  "Chybí přístup k\u00A0mikrofonu. Bez něj by v\u00A0nahrávce chyběl tvůj hlas."));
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

namespace kvelo {
namespace {

// Quitting while recording: the tray menu's quit asks, and "Nahrávat dál"
// keeps the recording going; SIGTERM asks nothing, stops the recording and
// leaves it saved as waiting for the next start, and the process ends with 0.
// Before that, the session manager vanishes, which ends nothing.
TEST(AplikaceVListe, KonecBehemNahravaniSeZeptaNeboNahravkuUlozi) {
    Plocha plocha;
    ASSERT_TRUE(plocha.pripravena());
    KVELO_VYZADUJ_SERVER(plocha.zvuk());
    SpravceSezeniTestu spravce;
    ASSERT_TRUE(spravce.bezi());
    QProcessEnvironment prostredi = plocha.prostredi(QStringLiteral("konec"));
    prostredi.insert(QStringLiteral("SESSION_MANAGER"), spravce.adresa());
    QProcess app;
    ASSERT_TRUE(spustena(app, prostredi, plocha)) << plocha.log().data();
    ASSERT_TRUE(dockej([&] { return spravce.zaznamy().contains("ulozeno"); }));
    spravce.zmiz();
    EXPECT_TRUE(dockej([&] { return plocha.vLogu("Správce sezení: spojení skončilo"); }))
        << plocha.log().data();
    EXPECT_EQ(app.state(), QProcess::Running);
    ASSERT_TRUE(dockej([&] { return !plocha.sledovac.polozky().isEmpty(); }));
    const QString polozka = plocha.sledovac.polozky().constFirst();

    const QString id = nahravkaZkratkou(plocha);
    ASSERT_FALSE(id.isEmpty()) << plocha.log().data();

    // The question, with its two answers; keeping on recording quits nothing.
    ASSERT_TRUE(plocha.sledovac.klikniVNabidce(polozka, QStringLiteral("Ukončit Kvelo")));
    std::optional<Prvek> dal;
    ASSERT_TRUE(dockej([&] {
        return (dal = prvek(plocha, QString(), QStringLiteral("Nahrávat dál"))).has_value();
    })) << test::prectiSoubor(plocha.okna).data();
    EXPECT_TRUE(prvek(plocha, dal->okno, QStringLiteral("Zastavit a\u00A0ukončit")));
    ASSERT_TRUE(klikni(plocha, *dal));
    EXPECT_TRUE(dockej([&] { return !prvek(plocha, dal->okno, QStringLiteral("Nahrávat dál")); }));
    nechBezet(3.5);
    EXPECT_EQ(app.state(), QProcess::Running);
    EXPECT_FALSE(plocha.vLogu("Ukončení během nahrávání"));
    EXPECT_FALSE(plocha.vLogu("Nahrávání skončilo: "));
    EXPECT_TRUE(nahravaVPopisku(plocha, polozka));

    // SIGTERM: no question (nothing answers one here), the recording saved.
    test::posliSignal(app, SIGTERM);
    ocekavejCistyKonec(app);
    const qsizetype signal = plocha.log().indexOf("Signál SIGTERM: ukončuji řádně");
    ASSERT_GT(signal, -1) << plocha.log().data();
    ocekavejUlozenou(plocha, id, signal);
}

}  // namespace
}  // namespace kvelo

namespace kvelo {
namespace {

// The desktop session ends while recording: the session manager (the test's
// own, in place of a desktop's) asks the application to save for the end of
// the session and then to die; the application asks nothing, keeps the
// recording for processing and ends with 0. The first save, which every new
// client gets, is only a checkpoint and quits nothing.
TEST(AplikaceVListe, KonecSezeniOdZastupnehoSpravceSezeniUloziNahravkuBezDotazu) {
    Plocha plocha;
    ASSERT_TRUE(plocha.pripravena());
    KVELO_VYZADUJ_SERVER(plocha.zvuk());
    SpravceSezeniTestu spravce;
    ASSERT_TRUE(spravce.bezi());
    const auto sm = [&] { return spravce.zaznamy(); };

    QProcessEnvironment prostredi = plocha.prostredi(QStringLiteral("sezeni"));
    prostredi.insert(QStringLiteral("SESSION_MANAGER"), spravce.adresa());
    QProcess app;
    ASSERT_TRUE(spustena(app, prostredi, plocha)) << plocha.log().data();
    // Registered once, the first save answered.
    ASSERT_TRUE(dockej([&] { return sm().contains("registrovan\nulozeno\n"); }))
        << sm().data() << plocha.log().data();
    EXPECT_EQ(sm().count("registrovan"), 1);

    const QString id = nahravkaZkratkou(plocha);
    ASSERT_FALSE(id.isEmpty()) << plocha.log().data();
    nechBezet(3.5);
    EXPECT_EQ(app.state(), QProcess::Running);

    ASSERT_TRUE(spravce.odhlas());
    ocekavejCistyKonec(app);
    EXPECT_TRUE(sm().contains("die")) << sm().data();
    const qsizetype konec = plocha.log().indexOf("Sezení končí (odhlášení): ukončuji");
    ASSERT_GT(konec, -1) << plocha.log().data();
    ocekavejUlozenou(plocha, id, konec);
}

// The machine shuts down while recording: logind's PrepareForShutdown (the
// test's private bus stands in as the system bus, the test as logind) quits
// without a question and keeps the recording for processing.
TEST(AplikaceVListe, VypnutiSystemuUloziNahravkuBezDotazu) {
    Plocha plocha;
    ASSERT_TRUE(plocha.pripravena());
    KVELO_VYZADUJ_SERVER(plocha.zvuk());
    QProcessEnvironment prostredi = plocha.prostredi(QStringLiteral("vypnuti"));
    prostredi.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), plocha.sbernice.adresa());
    // Its own connection: Qt's session bus of this process may still be a
    // bus of an earlier test.
    QDBusConnection logind =
        QDBusConnection::connectToBus(plocha.sbernice.adresa(), QStringLiteral("logind"));
    ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));
    QProcess app;
    ASSERT_TRUE(spustena(app, prostredi, plocha)) << plocha.log().data();
    const QString id = nahravkaZkratkou(plocha);
    ASSERT_FALSE(id.isEmpty()) << plocha.log().data();
    nechBezet(3.5);

    QDBusMessage vypinani = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
        QStringLiteral("PrepareForShutdown"));
    vypinani << true;
    ASSERT_TRUE(logind.send(vypinani));
    ocekavejCistyKonec(app);
    QDBusConnection::disconnectFromBus(QStringLiteral("logind"));
    const qsizetype konec = plocha.log().indexOf("Systém se vypíná: ukončuji");
    ASSERT_GT(konec, -1) << plocha.log().data();
    ocekavejUlozenou(plocha, id, konec);
}

}  // namespace
}  // namespace kvelo

namespace kvelo {
namespace {

// The microphone's segment file of a recording, read whole: its rate and
// its first channel.
struct ZaznamMikrofonu {
    double frekvence = 0;
    std::vector<float> vzorky;
};

std::optional<ZaznamMikrofonu> mikrofon(const QString& slozka) {
    const auto caf = CafCteni::otevri(slozka + QStringLiteral("/mic-001.caf"));
    if (!caf || caf->snimku() < 1) {
        return std::nullopt;
    }
    const auto data = caf->cti(0, caf->snimku());
    if (!data) {
        return std::nullopt;
    }
    ZaznamMikrofonu z{caf->frekvence(), {}};
    for (std::size_t i = 0; i < data->size(); i += static_cast<std::size_t>(caf->kanaly())) {
        z.vzorky.push_back((*data)[i]);
    }
    return z;
}

// Killed with SIGKILL while recording, the application loses at most half a
// second at the end. A tone plays into the microphone and stops a second
// before the kill: the silence after it in the segment file is that second
// less what was lost (and less the tone's own way through the sound server,
// so the measure errs on the strict side).
TEST(AplikaceVListe, ZabitiBehemNahravaniZtratiNejvysPulSekundy) {
    Plocha plocha;
    ASSERT_TRUE(plocha.pripravena());
    KVELO_VYZADUJ_SERVER(plocha.zvuk());
    QProcess app;
    ASSERT_TRUE(spustena(app, plocha.prostredi(QStringLiteral("zabiti")), plocha))
        << plocha.log().data();

    // A tone with a short playback buffer, so that it stops when its player
    // is killed.
    const QString ton = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("ton")) +
                        QStringLiteral("/ton.raw");
    {
        std::vector<float> v(48000 * 60);
        for (std::size_t i = 0; i < v.size(); ++i) {
            v[i] = 0.3F *
                   static_cast<float>(std::sin(2 * M_PI * 440 * static_cast<double>(i) / 48000));
        }
        test::zapisSoubor(ton, QByteArray(reinterpret_cast<const char*>(v.data()),
                                          static_cast<qsizetype>(v.size() * sizeof(float))));
    }
    QProcess hrac;
    hrac.setProcessEnvironment(plocha.zvuk().prostredi());
    hrac.start(QStringLiteral("pacat"),
               {QStringLiteral("--playback"), QStringLiteral("--raw"),
                QStringLiteral("--format=float32le"), QStringLiteral("--rate=48000"),
                QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=20"),
                QStringLiteral("-d"), QStringLiteral("kvelo_hlas"), ton});
    ASSERT_TRUE(hrac.waitForStarted());

    const QString id = nahravkaZkratkou(plocha);
    ASSERT_FALSE(id.isEmpty()) << plocha.log().data();
    const QString slozka = plocha.podpora + QStringLiteral("/nahravky/") + id;
    ASSERT_TRUE(dockej([&] {
        const auto z = mikrofon(slozka);
        return z && z->vzorky.size() > static_cast<std::size_t>(3 * z->frekvence);
    })) << plocha.log().data();

    QElapsedTimer poTonu;
    hrac.kill();
    poTonu.start();
    hrac.waitForFinished(10000);
    nechBezet(1);
    test::posliSignal(app, SIGKILL);
    const double ticha = static_cast<double>(poTonu.nsecsElapsed()) / 1e9;
    ASSERT_TRUE(app.waitForFinished(10000));

    const auto z = mikrofon(slozka);
    ASSERT_TRUE(z);
    const auto posledniTon = std::find_if(z->vzorky.crbegin(), z->vzorky.crend(),
                                          [](float x) { return std::abs(x) > 0.05F; });
    ASSERT_NE(posledniTon, z->vzorky.crend()) << "the tone never reached the microphone";
    const double zapsanoTicha =
        static_cast<double>(posledniTon - z->vzorky.crbegin()) / z->frekvence;
    EXPECT_LE(ticha - zapsanoTicha, 0.5)
        << "silence after the tone: " << zapsanoTicha << " s of " << ticha << " s";
}

// The settings domain of the application started with plocha.prostredi().
QJsonObject ulozeneNastaveni(const QProcessEnvironment& prostredi) {
    return QJsonDocument::fromJson(
               test::prectiSoubor(prostredi.value(QStringLiteral("XDG_CONFIG_HOME")) +
                                  QStringLiteral("/kvelo/test-lista.json")))
        .object();
}

void ulozNastaveni(const QProcessEnvironment& prostredi, const QJsonObject& nastaveni) {
    test::zapisSoubor(prostredi.value(QStringLiteral("XDG_CONFIG_HOME")) +
                          QStringLiteral("/kvelo/test-lista.json"),
                      QJsonDocument(nastaveni).toJson());
}

// The guide's window title.
const QString pruvodce = QStringLiteral("Průvodce prvním spuštěním");

// The environment of plocha.prostredi(`nazev`) in which the test build opens
// the guide by itself as the production build does; with `krok`, the guide
// was left at that step.
QProcessEnvironment prostrediPruvodce(Plocha& plocha, const QString& nazev,
                                      std::optional<int> krok = std::nullopt) {
    QProcessEnvironment prostredi = plocha.prostredi(nazev);
    prostredi.insert(QStringLiteral("KVELO_TEST_PRUVODCE"), QStringLiteral("1"));
    if (krok) {
        ulozNastaveni(prostredi, QJsonObject{{QStringLiteral("pruvodcePosledniKrok"), *krok}});
    }
    return prostredi;
}

// Clicks the thing named `nazev` in the window titled `okno` once it is
// there; false when it never came.
bool klikniAzBude(const Plocha& plocha, const QString& okno, const QString& nazev) {
    // Clicked once its place holds over two refreshes of the window list: a
    // popover grows as what it reads in the background arrives (a notice, the
    // failed recordings), and a click where a control stood a moment earlier
    // lands on its neighbour.
    std::optional<Prvek> p;
    std::optional<Prvek> predtim;
    return dockej([&] {
               predtim = std::exchange(p, prvek(plocha, okno, nazev));
               if (p && predtim && p->obdelnik == predtim->obdelnik) {
                   return true;
               }
               QThread::msleep(250);
               return false;
           }) &&
           klikni(plocha, *p);
}

// The client area of the visible window titled `nazev`, as "640x480".
QString velikostOkna(const test::SoukromyXServer& x, const QString& nazev) {
    const auto vystup = x.spust(
        QStringLiteral("xdotool"),
        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
         QLatin1Char('^') + nazev + QLatin1Char('$'), QStringLiteral("getwindowgeometry")});
    static const QRegularExpression vzor(QStringLiteral("Geometry: (\\d+x\\d+)"));
    return vzor.match(QString::fromUtf8(vystup.value_or(QByteArray()))).captured(1);
}

// Asks the window titled `nazev` to close, as its title bar's close button
// does through the window manager.
bool zavriOkno(const test::SoukromyXServer& x, const QString& nazev) {
    const auto id =
        x.spust(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                 QStringLiteral("--name"), QLatin1Char('^') + nazev + QLatin1Char('$')});
    bool cislo = false;
    const xcb_window_t okno = QString::fromUtf8(id.value_or(QByteArray())).trimmed().toUInt(&cislo);
    if (!cislo) {
        return false;
    }
    xcb_connection_t* spojeni = xcb_connect(x.displej().toLocal8Bit().constData(), nullptr);
    const auto atom = [spojeni](const char* jmeno) {
        xcb_intern_atom_reply_t* odpoved = xcb_intern_atom_reply(
            spojeni, xcb_intern_atom(spojeni, 0, static_cast<uint16_t>(qstrlen(jmeno)), jmeno),
            nullptr);
        const xcb_atom_t a = odpoved ? odpoved->atom : xcb_atom_t{XCB_ATOM_NONE};
        free(odpoved);
        return a;
    };
    xcb_client_message_event_t zprava = {};
    zprava.response_type = XCB_CLIENT_MESSAGE;
    zprava.format = 32;
    zprava.window = okno;
    zprava.type = atom("WM_PROTOCOLS");
    zprava.data.data32[0] = atom("WM_DELETE_WINDOW");
    zprava.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(spojeni, 0, okno, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&zprava));
    xcb_flush(spojeni);
    xcb_disconnect(spojeni);
    return true;
}

// The guide on a clean installation, with the test build letting it open by
// itself as the production build does: the first two starts open it (each
// counted), the installation is stored as clean and marked; the third start
// opens nothing and the popover offers to finish the setup, which opens the
// guide where it was last closed; closed there and opened again, it is still
// at that step.
TEST(AplikaceVListe, PruvodceNaCisteInstalaci) {
    Plocha plocha;
    ASSERT_TRUE(plocha.pripravena());
    const QProcessEnvironment prostredi = prostrediPruvodce(plocha, QStringLiteral("pruvodce"));
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        QProcess app;
        ASSERT_TRUE(spustena(app, prostredi, plocha)) << plocha.log().data();
        EXPECT_TRUE(dockej([&] { return oknoViditelne(plocha.x, pruvodce); }))
            << plocha.log().data();
        EXPECT_EQ(velikostOkna(plocha.x, pruvodce), QStringLiteral("640x480"));
        const QJsonObject nastaveni = ulozeneNastaveni(prostredi);
        EXPECT_EQ(nastaveni.value(QStringLiteral("pruvodceAutomatickyOtevren")).toInt(), start);
        EXPECT_EQ(nastaveni.value(QStringLiteral("pruvodceStavajiciInstalace")), QJsonValue(false));
        const QJsonObject znacka =
            QJsonDocument::fromJson(
                test::prectiSoubor(plocha.podpora + QStringLiteral("/instalace.json")))
                .object();
        EXPECT_EQ(znacka.value(QStringLiteral("stavajiciInstalace")), QJsonValue(false));
        test::posliSignal(app, SIGTERM);
        ocekavejCistyKonec(app);
    }

    // As if it had been closed at the naming step.
    QJsonObject nastaveni = ulozeneNastaveni(prostredi);
    nastaveni.insert(QStringLiteral("pruvodcePosledniKrok"), 5);
    ulozNastaveni(prostredi, nastaveni);
    QProcess app;
    ASSERT_TRUE(spustena(app, prostredi, plocha)) << plocha.log().data();
    // The earlier starts' items stay registered with the test watcher.
    ASSERT_TRUE(dockej([&] { return plocha.sledovac.polozky().size() == 3; }));
    const QString polozka = plocha.sledovac.polozky().constLast();
    const QString popover = QStringLiteral("Kvelo – nabídka");
    const auto naPojmenovani = [&] {
        return dockej([&] {
            const auto radek = prvek(plocha, pruvodce, QStringLiteral("Pojmenování"));
            return radek && radek->hodnota == QStringLiteral("aktuální krok");
        });
    };
    for (int otevreni = 1; otevreni <= 2; ++otevreni) {
        SCOPED_TRACE(otevreni);
        EXPECT_FALSE(oknoViditelne(plocha.x, pruvodce));
        ASSERT_TRUE(plocha.sledovac.aktivuj(polozka));
        ASSERT_TRUE(klikniAzBude(plocha, popover, QStringLiteral("Dokončit nastavení…")))
            << test::prectiSoubor(plocha.okna).data();
        ASSERT_TRUE(dockej([&] { return oknoViditelne(plocha.x, pruvodce); }))
            << plocha.log().data() << test::prectiSoubor(plocha.okna).data();
        EXPECT_TRUE(naPojmenovani()) << test::prectiSoubor(plocha.okna).data();
        // Asked again while it stays: a request sent the moment a reopened
        // window appears is now and then not acted on under Xvfb (cause not
        // found), while the close button's path itself is what is tested.
        EXPECT_TRUE(dockej([&] {
            zavriOkno(plocha.x, pruvodce);
            QThread::msleep(500);
            return !oknoViditelne(plocha.x, pruvodce);
        }));
        EXPECT_TRUE(plocha.vLogu("Průvodce zavřen (krok 5)")) << plocha.log().data();
        EXPECT_EQ(ulozeneNastaveni(prostredi).value(QStringLiteral("pruvodcePosledniKrok")).toInt(),
                  5);
    }
    test::posliSignal(app, SIGTERM);
    ocekavejCistyKonec(app);
}

// With no sound server the guide never says that sound is allowed: both
// permission steps name the missing server and what to do, and trying again
// still finds none.
TEST(AplikaceVListe, PruvodceBezZvukovehoServeruNeriknePovoleno) {
    Plocha plocha;
    ASSERT_TRUE(plocha.pripravena());
    QProcessEnvironment prostredi =
        prostrediPruvodce(plocha, QStringLiteral("pruvodce-bez-serveru"),
                          2);  // the microphone step
    prostredi.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent"));
    prostredi.remove(QStringLiteral("KVELO_TEST_POVOLENI"));
    QProcess app;
    ASSERT_TRUE(spustena(app, prostredi, plocha)) << plocha.log().data();
    const auto popis = [&] { return test::prectiSoubor(plocha.okna).toStdString(); };
    const auto naKroku = [&](const QString& krok) {
        return dockej([&] {
            const auto radek = prvek(plocha, pruvodce, krok);
            return radek && radek->hodnota == QStringLiteral("aktuální krok");
        });
    };
    // Neither a badge nor a level meter speaks of a permission.
    const auto nikdePovoleno = [&] {
        for (const Prvek& p : prvky(plocha)) {
            if (p.okno == pruvodce && (p.nazev.startsWith(QStringLiteral("Povoleno")) ||
                                       p.hodnota == QStringLiteral("Bez povolení"))) {
                return false;
            }
        }
        return true;
    };

    ASSERT_TRUE(naKroku(QStringLiteral("Mikrofon"))) << popis();
    ASSERT_TRUE(dockej([&] {
        return prvek(plocha, pruvodce, QStringLiteral("Zvukový server neběží")).has_value();
    })) << popis();
    EXPECT_TRUE(nikdePovoleno()) << popis();
    ASSERT_TRUE(klikniAzBude(plocha, pruvodce, QStringLiteral("Zkusit znovu"))) << popis();
    EXPECT_TRUE(dockej([&] {
        return prvek(plocha, pruvodce, QStringLiteral("Zvukový server neběží")).has_value();
    })) << popis();
    EXPECT_TRUE(nikdePovoleno()) << popis();

    ASSERT_TRUE(klikniAzBude(plocha, pruvodce, QStringLiteral("Přeskočit"))) << popis();
    ASSERT_TRUE(naKroku(QStringLiteral("Zvuk ostatních"))) << popis();
    EXPECT_TRUE(dockej([&] {
        return prvek(plocha, pruvodce, QStringLiteral("Zvukový server neběží")).has_value();
    })) << popis();
    EXPECT_FALSE(prvek(plocha, pruvodce, QStringLiteral("Povolit zvuk počítače"))) << popis();
    EXPECT_TRUE(nikdePovoleno()) << popis();

    test::posliSignal(app, SIGTERM);
    ocekavejCistyKonec(app);
}

// A start without a sound server, at the guide's last step: every surface
// (the guide, the tray item's tooltip, the popover) says that the server
// does not run and what to start, none blames a permission or offers to
// record. The same start gives every window the application's icon and
// adds the program to the desktop's menu.
TEST(AplikaceVListe, BezZvukovehoServeruNicNeviniPovoleniANenabiziNahravani) {
    Plocha plocha;
    ASSERT_TRUE(plocha.pripravena());
    QProcessEnvironment prostredi =
        prostrediPruvodce(plocha, QStringLiteral("bez-serveru-vsude"), 8);
    prostredi.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent"));
    prostredi.remove(QStringLiteral("KVELO_TEST_POVOLENI"));
    const QString domov = QFileInfo(plocha.podpora).path() + QStringLiteral("/domov-testu");
    prostredi.insert(QStringLiteral("KVELO_TEST_DOMOV"), domov);
    QProcess app;
    ASSERT_TRUE(spustena(app, prostredi, plocha)) << plocha.log().data();
    const auto popis = [&] { return test::prectiSoubor(plocha.okna).toStdString(); };
    const QString server = QStringLiteral("Zvukový server neběží");
    const auto nikdeNevini = [&] {
        for (const Prvek& p : prvky(plocha)) {
            for (const char* vina :
                 {"není povolený", "nemá povolení", "Povolit…", "Nahrávat můžeš"}) {
                if (p.nazev.contains(QString::fromUtf8(vina))) {
                    ADD_FAILURE() << p.okno.toStdString() << ": " << p.nazev.toStdString();
                    return false;
                }
            }
            if (p.nazev.startsWith(QStringLiteral("Nahrát")) && p.povoleno) {
                ADD_FAILURE() << p.okno.toStdString() << " offers to record";
                return false;
            }
        }
        return true;
    };

    // The note, and the command that starts the server on a line of its own.
    ASSERT_TRUE(dockej([&] {
        if (!prvek(plocha, pruvodce, server)) {
            return false;
        }
        const QList<Prvek> vse = prvky(plocha);
        return std::any_of(vse.begin(), vse.end(), [&](const Prvek& p) {
            return p.okno == pruvodce && p.text.contains(QStringLiteral("pipewire"));
        });
    })) << popis();
    EXPECT_TRUE(nikdeNevini()) << popis();

    ASSERT_TRUE(dockej([&] { return !plocha.sledovac.polozky().isEmpty(); }));
    const QString polozka = plocha.sledovac.polozky().constFirst();
    EXPECT_TRUE(dockej([&] {
        return plocha.sledovac.popisek(polozka).value_or(QString()).startsWith(server);
    })) << plocha.sledovac.popisek(polozka).value_or(QString()).toStdString();

    const QString popover = QStringLiteral("Kvelo – nabídka");
    ASSERT_TRUE(plocha.sledovac.aktivuj(polozka));
    ASSERT_TRUE(dockej([&] {
        return prvek(plocha, popover, server).has_value() &&
               prvek(plocha, popover, QStringLiteral("Nahrát")).has_value();
    })) << popis();
    EXPECT_TRUE(nikdeNevini()) << popis();

    // The icon goes with the window to the X server, in the theme's sizes.
    const auto okno =
        plocha.x.spust(QStringLiteral("xdotool"),
                       {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                        QStringLiteral("--name"), QLatin1Char('^') + pruvodce + QLatin1Char('$')});
    ASSERT_TRUE(okno && !okno->trimmed().isEmpty());
    const auto ikona = plocha.x.spust(
        QStringLiteral("xprop"),
        {QStringLiteral("-id"), QString::fromUtf8(okno->trimmed().split('\n').first()),
         QStringLiteral("_NET_WM_ICON")});
    ASSERT_TRUE(ikona);
    EXPECT_TRUE(ikona->contains("Icon (48 x 48)")) << ikona->left(200).data();
    EXPECT_TRUE(ikona->contains("Icon (16 x 16)")) << ikona->left(200).data();

    const QString polozkaNabidky =
        domov + QStringLiteral("/.local/share/applications/kvelo.desktop");
    EXPECT_TRUE(dockej([&] {
        return QFileInfo::exists(
                   domov + QStringLiteral("/.local/share/icons/hicolor/48x48/apps/kvelo.png")) &&
               test::prectiSoubor(polozkaNabidky)
                   .contains(QFileInfo(QStringLiteral(KVELO_PROGRAM)).canonicalFilePath().toUtf8());
    })) << plocha.log().data();

    test::posliSignal(app, SIGTERM);
    ocekavejCistyKonec(app);
}

// What a window shows that offers to record or speaks of a permission while
// no sound server runs: an enabled "Nahrát", or a text that promises what
// cannot happen. Each as "name | text | description | value".
QStringList nabiziNahravani(const Plocha& plocha, const std::function<bool(const QString&)>& okno) {
    static const QStringList zakazane{
        QStringLiteral("povolení"),          QStringLiteral("Připraveno"),
        QStringLiteral("nabídne nahrávání"), QStringLiteral("Nahraj hovor"),
        QStringLiteral("jestli ji nahrát"),  QStringLiteral("hned ji začnu nahrávat"),
        QStringLiteral("Poslouchej ukázku"), QStringLiteral("Nahrávka se nepovedla")};
    QStringList vysledek;
    for (const Prvek& p : prvky(plocha)) {
        if (!okno(p.okno)) {
            continue;
        }
        const QString vse =
            QStringList{p.nazev, p.text, p.popis, p.hodnota}.join(QStringLiteral(" | "));
        const bool nabizi = p.nazev == QStringLiteral("Nahrát") && p.povoleno;
        if (nabizi || std::any_of(zakazane.cbegin(), zakazane.cend(),
                                  [&](const QString& z) { return vse.contains(z); })) {
            vysledek.append(p.okno + QStringLiteral(": ") + vse);
        }
    }
    return vysledek;
}

// Without a sound server, from the guide's test step on, every surface
// follows the one published state: the guide's test and done steps, the
// popover and the library offer no recording and blame no permission, and
// the global shortcut posts one notice that names the stopped server.
TEST(AplikaceVListe, BezZvukovehoServeruZadnyPovrchNenabiziNahravani) {
    Plocha plocha;
    ASSERT_TRUE(plocha.pripravena());
    QProcessEnvironment prostredi =
        prostrediPruvodce(plocha, QStringLiteral("bez-serveru-povrchy"), 7);
    prostredi.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent"));
    prostredi.remove(QStringLiteral("KVELO_TEST_POVOLENI"));
    QProcess app;
    ASSERT_TRUE(spustena(app, prostredi, plocha)) << plocha.log().data();
    const auto popis = [&] { return test::prectiSoubor(plocha.okna).toStdString(); };
    const QString server = QStringLiteral("Zvukový server neběží");
    const QString popover = QStringLiteral("Kvelo – nabídka");
    const auto je = [](const QString& nazev) {
        return [nazev](const QString& okno) { return okno == nazev; };
    };
    const QRegularExpression knihovna(QRegularExpression::anchoredPattern(oknoKnihovny));
    const auto jeKnihovna = [&](const QString& okno) {
        return okno != popover && knihovna.match(okno).hasMatch();
    };
    const auto naKroku = [&](const QString& krok) {
        return dockej([&] {
            const auto radek = prvek(plocha, pruvodce, krok);
            return radek && radek->hodnota == QStringLiteral("aktuální krok");
        });
    };

    // The test step: the card names the server, the footer looks for it again.
    ASSERT_TRUE(naKroku(QStringLiteral("Zkušební schůzka"))) << popis();
    ASSERT_TRUE(dockej([&] {
        const auto znovu = prvek(plocha, pruvodce, QStringLiteral("Zkusit znovu"));
        return prvek(plocha, pruvodce, server).has_value() && znovu && znovu->povoleno;
    })) << popis();
    EXPECT_EQ(nabiziNahravani(plocha, je(pruvodce)), QStringList()) << popis();

    // The done step promises no offer.
    ASSERT_TRUE(klikniAzBude(plocha, pruvodce, QStringLiteral("Přeskočit"))) << popis();
    ASSERT_TRUE(naKroku(QStringLiteral("Hotovo"))) << popis();
    ASSERT_TRUE(dockej([&] { return prvek(plocha, pruvodce, server).has_value(); })) << popis();
    EXPECT_EQ(nabiziNahravani(plocha, je(pruvodce)), QStringList()) << popis();

    // The popover: the record button is off and says why; the empty list
    // points at no button.
    ASSERT_TRUE(dockej([&] { return !plocha.sledovac.polozky().isEmpty(); }));
    const QString polozka = plocha.sledovac.polozky().constFirst();
    ASSERT_TRUE(plocha.sledovac.aktivuj(polozka));
    ASSERT_TRUE(dockej([&] {
        const auto nahrat = prvek(plocha, popover, QStringLiteral("Nahrát"));
        return prvek(plocha, popover, server).has_value() && nahrat && nahrat->popis == server;
    })) << popis();
    EXPECT_EQ(nabiziNahravani(plocha, je(popover)), QStringList()) << popis();

    // The library: both record buttons off, the welcome names the server.
    ASSERT_TRUE(klikniAzNastane(plocha, popover, QStringLiteral("Otevřít knihovnu"), [&] {
        return knihovnaViditelna(plocha.x);
    })) << popis();
    ASSERT_TRUE(dockej([&] {
        int nahrat = 0;
        bool veta = false;
        for (const Prvek& p : prvky(plocha)) {
            if (jeKnihovna(p.okno)) {
                nahrat += p.nazev == QStringLiteral("Nahrát");
                veta = veta || p.text.startsWith(server);
            }
        }
        return nahrat == 2 && veta;
    })) << popis();
    EXPECT_EQ(nabiziNahravani(plocha, jeKnihovna), QStringList()) << popis();

    // The global shortcut: one notice, of the stopped server.
    ASSERT_TRUE(zkratka(plocha));
    EXPECT_TRUE(dockej([&] {
        const QList<QJsonObject> o = plocha.oznameniS(QStringLiteral("Nahrávání se nespustilo"));
        return !o.isEmpty() &&
               o.constLast().value(QStringLiteral("body")).toString().startsWith(server);
    })) << plocha.log().data();
    for (const QJsonObject& o : plocha.oznameni.zaznamy()) {
        const QString text = o.value(QStringLiteral("summary")).toString() + QStringLiteral(" | ") +
                             o.value(QStringLiteral("body")).toString();
        EXPECT_FALSE(text.contains(QStringLiteral("povolení")) ||
                     text.contains(QStringLiteral("čeká, až zvukový server")))
            << text.toStdString();
    }

    test::posliSignal(app, SIGTERM);
    ocekavejCistyKonec(app);
}

// What plays on the private sound server now, a line per stream.
QByteArray hrajiciProudy(const test::SoukromyZvukovyServer& zvuk) {
    QProcess pactl;
    QProcessEnvironment p = QProcessEnvironment::systemEnvironment();
    p.insert(QStringLiteral("PULSE_SERVER"), zvuk.adresa());
    pactl.setProcessEnvironment(p);
    pactl.start(QStringLiteral("pactl"),
                {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
    pactl.waitForFinished(10000);
    return pactl.readAllStandardOutput().trimmed();
}

// SIGTERM while the guide's computer-sound check plays its tone: the
// application ends cleanly and leaves neither the tone playing nor the
// check's recording folder behind.
TEST(AplikaceVListe, SIGTERMBehemKontrolyZvukuNicNenecha) {
    Plocha plocha;
    ASSERT_TRUE(plocha.pripravena());
    KVELO_VYZADUJ_SERVER(plocha.zvuk());
    // The guide was left at the computer-sound step.
    QProcessEnvironment prostredi =
        prostrediPruvodce(plocha, QStringLiteral("pruvodce-kontrola"), 3);
    prostredi.insert(QStringLiteral("KVELO_TEST_POVOLENI"),
                     QStringLiteral("mikrofon=povoleno,zvuk=povoleno,oznameni=povoleno"));
    const QString tmp = QFileInfo(plocha.podpora).path() + QStringLiteral("/tmp");
    QDir().mkpath(tmp);
    prostredi.insert(QStringLiteral("TMPDIR"), tmp);
    const auto slozkyKontroly = [&] {
        return QDir(tmp).entryList({QStringLiteral("kvelo-pruvodce-kontrola-*")}, QDir::Dirs);
    };
    // A muted output: the check hears nothing and plays its tone to its
    // limit, so that a busy machine still finds it playing.
    ASSERT_TRUE(plocha.zvuk().pactl(
        {QStringLiteral("set-sink-mute"), QStringLiteral("kvelo_nul"), QStringLiteral("1")}));
    QProcess app;
    ASSERT_TRUE(spustena(app, prostredi, plocha)) << plocha.log().data();
    ASSERT_TRUE(klikniAzBude(plocha, pruvodce, QStringLiteral("Zkontrolovat")))
        << test::prectiSoubor(plocha.okna).data();
    ASSERT_TRUE(dockej([&] {
        return !slozkyKontroly().isEmpty() && !hrajiciProudy(plocha.zvuk()).isEmpty();
    })) << plocha.log().data();

    test::posliSignal(app, SIGTERM);
    ocekavejCistyKonec(app);
    EXPECT_EQ(slozkyKontroly(), QStringList());
    EXPECT_TRUE(dockej([&] { return hrajiciProudy(plocha.zvuk()).isEmpty(); }))
        << hrajiciProudy(plocha.zvuk()).data();
}

// Finishing the guide at its last step stores it as finished in this
// version, forgets the step it was at, and the window leaves into the tray.
TEST(AplikaceVListe, DokoncenyPruvodceZmiziAZustaneDokonceny) {
    Plocha plocha;
    ASSERT_TRUE(plocha.pripravena());
    const QProcessEnvironment prostredi =
        prostrediPruvodce(plocha, QStringLiteral("pruvodce-hotovo"), 8);
    QProcess app;
    ASSERT_TRUE(spustena(app, prostredi, plocha)) << plocha.log().data();
    ASSERT_TRUE(klikniAzBude(plocha, pruvodce, QStringLiteral("Dokončit")))
        << test::prectiSoubor(plocha.okna).data();
    EXPECT_TRUE(dockej([&] { return !oknoViditelne(plocha.x, pruvodce); }));
    const QJsonObject nastaveni = ulozeneNastaveni(prostredi);
    EXPECT_EQ(nastaveni.value(QStringLiteral("pruvodceDokoncen")), QJsonValue(true));
    EXPECT_EQ(nastaveni.value(QStringLiteral("pruvodceVerze")).toInt(), 1);
    EXPECT_TRUE(nastaveni.contains(QStringLiteral("pruvodceDokoncenDatum")));
    EXPECT_FALSE(nastaveni.contains(QStringLiteral("pruvodcePosledniKrok")))
        << QJsonDocument(nastaveni).toJson().data();
    test::posliSignal(app, SIGTERM);
    ocekavejCistyKonec(app);
}

// Copies the files below `z` into `kam`, keeping the folders, except those
// named `vynechat`.
void kopirujStrom(const QString& z, const QString& kam, const QString& vynechat = {}) {
    QDirIterator it(z, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo soubor(it.next());
        if (soubor.fileName() == vynechat) {
            continue;
        }
        const QString cil = kam + QLatin1Char('/') + QDir(z).relativeFilePath(soubor.filePath());
        QDir().mkpath(QFileInfo(cil).absolutePath());
        ASSERT_TRUE(QFile::copy(soubor.filePath(), cil)) << cil.toStdString();
        QFile::setPermissions(cil, soubor.permissions());
    }
}

// A copy of the build's installation (program, helpers and the sample
// meeting's clips) without the carried recogniser, so that the one
// KVELO_WHISPER names transcribes; its program.
QString programBezPrepisovace() {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("program"));
    const QString bin = QFileInfo(QStringLiteral(KVELO_PROGRAM)).absolutePath();
    kopirujStrom(bin, slozka + QStringLiteral("/bin"));
    kopirujStrom(bin + QStringLiteral("/../libexec/kvelo"),
                 slozka + QStringLiteral("/libexec/kvelo"), QStringLiteral("whisper-cli"));
    kopirujStrom(bin + QStringLiteral("/../share/kvelo"), slozka + QStringLiteral("/share/kvelo"));
    return slozka + QStringLiteral("/bin/") + QFileInfo(QStringLiteral(KVELO_PROGRAM)).fileName();
}

// The whole guide as a user walks it, by clicks and keys on its window:
// the private servers allow the microphone and the computer's sound, the
// rules are confirmed, naming chosen, a project entered, and the test
// recording of the sample meeting (played into the private server's output)
// ends as a transcript card with the meeting's first paragraphs, made by a
// substitute recogniser; finishing stores the choices and the window goes.
// A screenshot of every step goes into the test's folder, or into
// KVELO_SNIMKY_PRUVODCE when set.
TEST(AplikaceVListe, PruvodceProjdenyOdVitejDoKonceSNahradnimPrepisovacem) {
    Plocha plocha;
    ASSERT_TRUE(plocha.pripravena());
    KVELO_VYZADUJ_SERVER(plocha.zvuk());
    const QString program = programBezPrepisovace();
    ASSERT_FALSE(HasFatalFailure());
    QProcessEnvironment prostredi = prostrediPruvodce(plocha, QStringLiteral("pruvodce-cely"));
    const test::NahradniWhisper whisper(
        test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("whisper")) +
            QStringLiteral("/whisper-cli"),
        test::scenarNapovedy() +
            // Only a transcription names its output; other calls write nothing.
            QStringLiteral(
                "vystup=\"$(hodnota -of)\" || exit 0\n"
                "printf '%s' '{\"result\":{\"language\":\"en\"},\"transcription\":["
                "{\"text\":\" Hi, welcome to your test meeting.\","
                "\"offsets\":{\"from\":1500,\"to\":3500}},"
                "{\"text\":\" When I finish, tell me out loud what you are working on this "
                "week.\",\"offsets\":{\"from\":3600,\"to\":7000}}]}' >\"$vystup.json\"\n"));
    prostredi.insert(QStringLiteral("KVELO_WHISPER"), whisper.cesta());
    prostredi.insert(QStringLiteral("KVELO_TEST_UKAZKA"), QStringLiteral("1"));
    QString snimky = qEnvironmentVariable("KVELO_SNIMKY_PRUVODCE");
    if (snimky.isEmpty()) {
        snimky = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("snimky"));
    }
    QDir().mkpath(snimky);

    QProcess app;
    ASSERT_TRUE(spustena(app, prostredi, plocha, program)) << plocha.log().data();
    ASSERT_TRUE(dockej([&] { return oknoViditelne(plocha.x, pruvodce); })) << plocha.log().data();
    const auto popis = [&] { return test::prectiSoubor(plocha.okna).toStdString(); };
    const auto naKroku = [&](const QString& krok) {
        return dockej([&] {
            const auto radek = prvek(plocha, pruvodce, krok);
            return radek && radek->nazev == krok &&
                   radek->hodnota == QStringLiteral("aktuální krok");
        });
    };
    // The step once its entrance has settled, on the screen as the n-th
    // picture.
    int snimek = 0;
    const auto vyfot = [&](const QString& jmeno) {
        QThread::msleep(800);
        const QString soubor =
            snimky + QStringLiteral("/%1-%2.png").arg(++snimek, 2, 10, QLatin1Char('0')).arg(jmeno);
        EXPECT_TRUE(plocha.x
                        .spust(QStringLiteral("import"),
                               {QStringLiteral("-window"), QStringLiteral("root"), soubor})
                        .has_value());
        EXPECT_TRUE(QFileInfo(soubor).size() > 0) << soubor.toStdString();
    };
    const auto klikniNa = [&](const QString& nazev) {
        return klikniAzBude(plocha, pruvodce, nazev);
    };

    ASSERT_TRUE(naKroku(QStringLiteral("Vítej"))) << popis();
    vyfot(QStringLiteral("vitej"));
    ASSERT_TRUE(klikniNa(QStringLiteral("Pokračovat"))) << popis();

    ASSERT_TRUE(naKroku(QStringLiteral("Mikrofon"))) << popis();
    vyfot(QStringLiteral("mikrofon"));
    if (prvek(plocha, pruvodce, QStringLiteral("Povolit mikrofon"))) {
        ASSERT_TRUE(klikniNa(QStringLiteral("Povolit mikrofon")));
    }
    ASSERT_TRUE(klikniNa(QStringLiteral("Pokračovat"))) << popis();

    ASSERT_TRUE(naKroku(QStringLiteral("Zvuk ostatních"))) << popis();
    vyfot(QStringLiteral("zvuk-ostatnich"));
    // Nobody is asked before the computer's sound is recorded: the step
    // offers the check its card names, which plays its tone into the
    // private server's output, whose monitor hears it.
    EXPECT_FALSE(prvek(plocha, pruvodce, QStringLiteral("Povolit zvuk počítače"))) << popis();
    EXPECT_FALSE(prvek(plocha, pruvodce, QStringLiteral("Povoleno"))) << popis();
    ASSERT_TRUE(klikniNa(QStringLiteral("Zkontrolovat"))) << popis();
    EXPECT_TRUE(dockej([&] {
        return prvek(plocha, pruvodce, QStringLiteral("Zvuk dorazil")).has_value();
    })) << popis()
        << plocha.log().data();
    // Kept with the guide's state for the next opening and start.
    EXPECT_TRUE(dockej([&] {
        return ulozeneNastaveni(prostredi).value(QStringLiteral("pruvodceZvukOveren")) ==
               QJsonValue(true);
    }));
    vyfot(QStringLiteral("zvuk-ostatnich-dorazil"));
    ASSERT_TRUE(klikniNa(QStringLiteral("Pokračovat"))) << popis();

    ASSERT_TRUE(naKroku(QStringLiteral("Pravidla nahrávání"))) << popis();
    vyfot(QStringLiteral("pravidla"));
    ASSERT_TRUE(klikniNa(QStringLiteral("Za informování ostatních"))) << popis();
    ASSERT_TRUE(klikniNa(QStringLiteral("Pokračovat"))) << popis();

    ASSERT_TRUE(naKroku(QStringLiteral("Pojmenování"))) << popis();
    vyfot(QStringLiteral("pojmenovani"));
    ASSERT_TRUE(klikniNa(QStringLiteral("Ne, jen podle schůzky nebo času"))) << popis();

    ASSERT_TRUE(naKroku(QStringLiteral("Projekty"))) << popis();
    vyfot(QStringLiteral("projekty"));
    ASSERT_TRUE(klikniNa(QStringLiteral("Projekt 1"))) << popis();
    ASSERT_TRUE(
        plocha.x
            .spust(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"),
                                               QStringLiteral("50"), QStringLiteral("Marketing")})
            .has_value());
    EXPECT_TRUE(dockej([&] {
        const auto pole = prvek(plocha, pruvodce, QStringLiteral("Projekt 1"));
        return pole && pole->hodnota == QStringLiteral("Marketing");
    })) << popis();
    vyfot(QStringLiteral("projekty-vyplneno"));
    ASSERT_TRUE(klikniNa(QStringLiteral("Pokračovat"))) << popis();

    ASSERT_TRUE(naKroku(QStringLiteral("Zkušební schůzka"))) << popis();
    vyfot(QStringLiteral("zkusebni-schuzka"));
    ASSERT_TRUE(klikniNa(QStringLiteral("Nahrát"))) << popis();
    // The sample meeting plays for a few seconds from 1.5 s into the
    // recording; once it has been heard, the user answers into the
    // microphone and stops while answering.
    ASSERT_TRUE(dockej([&] { return !hrajiciProudy(plocha.zvuk()).isEmpty(); }))
        << plocha.log().data();
    // The clip's stream stays until the recording stops, so the user
    // listens for the clip's length.
    QThread::sleep(8);
    ASSERT_TRUE(plocha.zvuk().hrajTon(QStringLiteral("kvelo_hlas"), 300, 3));
    vyfot(QStringLiteral("zkusebni-schuzka-nahravani"));
    ASSERT_TRUE(klikniNa(QStringLiteral("Zastavit a\u00A0přepsat"))) << popis();
    // The card's first paragraphs.
    ASSERT_TRUE(dockej([&] {
        return std::ranges::any_of(prvky(plocha), [](const Prvek& p) {
            return p.nazev.contains(QStringLiteral("Hi, welcome to your test meeting."));
        });
    })) << popis()
        << plocha.log().data();
    EXPECT_TRUE(dockej([&] {
        return std::ranges::any_of(prvky(plocha), [](const Prvek& p) {
            return p.nazev.contains(QStringLiteral(
                "When I finish, tell me out loud what you are working on this week."));
        });
    })) << popis();
    // The card shows the clip's own text at once; the recognition of the
    // recording follows.
    EXPECT_TRUE(dockej([&] { return whisper.pocetVolani() >= 2; }));
    vyfot(QStringLiteral("zkusebni-schuzka-prepis"));
    ASSERT_TRUE(klikniNa(QStringLiteral("Pokračovat"))) << popis();

    ASSERT_TRUE(naKroku(QStringLiteral("Hotovo"))) << popis();
    vyfot(QStringLiteral("hotovo"));
    ASSERT_TRUE(klikniNa(QStringLiteral("Dokončit"))) << popis();
    EXPECT_TRUE(dockej([&] { return !oknoViditelne(plocha.x, pruvodce); }));

    const QJsonObject nastaveni = ulozeneNastaveni(prostredi);
    EXPECT_EQ(nastaveni.value(QStringLiteral("pruvodceDokoncen")), QJsonValue(true));
    EXPECT_EQ(nastaveni.value(QStringLiteral("pojmenovaniVCloudu")), QJsonValue(false))
        << QJsonDocument(nastaveni).toJson().data();
    EXPECT_TRUE(nastaveni.contains(QStringLiteral("odpovednostPotvrzenaDatum")));
    EXPECT_FALSE(nastaveni.contains(QStringLiteral("pruvodcePosledniKrok")));
    EXPECT_TRUE(plocha.vLogu("Průvodce: založeno projektů: 1")) << plocha.log().data();
    test::posliSignal(app, SIGTERM);
    ocekavejCistyKonec(app);
}

// A file of the test's home, empty when it is missing.
QByteArray obsahSouboru(const QString& cesta) {
    return test::prectiSoubor(cesta);
}

// The AI tab of the running application: the check shows the library's
// confidential project and the journal's lines; one client is connected by
// a click, and Space on the button that keeps the focus then disconnects
// that client again, and again connects it, while every other client's file
// keeps its bytes.
TEST(AplikaceVListe, PripojitAIKontrolaAMezernikNaRadku) {
    Plocha plocha;
    ASSERT_TRUE(plocha.pripravena());
    QProcessEnvironment prostredi = plocha.prostredi(QStringLiteral("pripojit-ai"));
    // The program is connected from its build, which a fresh clone in a
    // temporary folder puts where an installed Kvelo would be refused.
    prostredi.insert(QStringLiteral("KVELO_TEST_PROGRAM_TRVALY"), QStringLiteral("1"));
    const QString domov = prostredi.value(QStringLiteral("HOME"));
    const QString konfigurace = prostredi.value(QStringLiteral("XDG_CONFIG_HOME"));
    const auto zapis = [](const QString& cesta, const QByteArray& obsah) {
        QDir().mkpath(QFileInfo(cesta).absolutePath());
        QFile f(cesta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(obsah);
    };
    const QString vscode = konfigurace + QStringLiteral("/Code/User/mcp.json");
    const QStringList ostatni{
        konfigurace + QStringLiteral("/Claude/claude_desktop_config.json"),
        domov + QStringLiteral("/.cursor/mcp.json"),
        domov + QStringLiteral("/.lmstudio/mcp.json"),
    };
    zapis(ostatni[0], "{\n  // comment\n  \"mcpServers\": {}\n}\n");
    zapis(ostatni[1], "{\"mcpServers\": {\"pocasi\": {\"command\": \"/usr/bin/pocasi\"}}}\n");
    zapis(ostatni[2], QByteArray("{\r\n\t\"mcpServers\": {\r\n\t\t\"kvelo\": {\"command\": \"") +
                          KVELO_PROGRAM + "\", \"args\": [\"--mcp\"]},\r\n\t}\r\n}\r\n");
    zapis(vscode, "{\n  \"servers\": {}\n}\n");
    QMap<QString, QByteArray> predtim;
    for (const QString& s : ostatni) {
        predtim[s] = obsahSouboru(s);
    }
    zapis(plocha.podpora + QStringLiteral("/projekty.json"),
          "[{\"nazev\": \"Personální\", \"duverny\": true}, {\"nazev\": \"Tým\"}]");
    const QString denik = plocha.podpora + QStringLiteral("/ai-pristupy.jsonl");
    QStringList vety;
    for (int i = 0; i < 3; ++i) {
        const ZaznamPristupu z = DenikAI::zaznam(
            QStringLiteral("claude-code"), QStringLiteral("search_transcripts"), {},
            QStringLiteral("ok"), QDateTime::currentDateTimeUtc().addSecs(-60 * (3 - i)));
        DenikAI::zapis(z, denik);
        vety << DenikAI::veta(z, [](const QString&) { return std::nullopt; });
    }

    QProcess app;
    ASSERT_TRUE(spustena(app, prostredi, plocha)) << plocha.log().data();
    ASSERT_TRUE(dockej([&] { return !plocha.sledovac.polozky().isEmpty(); }));
    const QString polozka = plocha.sledovac.polozky().constFirst();
    ASSERT_TRUE(plocha.sledovac.klikniVNabidce(polozka, QStringLiteral("Nastavení…")));
    ASSERT_TRUE(dockej([&] { return oknoViditelne(plocha.x, QStringLiteral("Obecné – Kvelo")); }));
    const auto klavesy = [&](const char* k) { return stiskni(plocha, QString::fromLatin1(k)); };
    // A shown window takes the keyboard a moment later: the key is pressed
    // again until the tab answers, as a user would.
    const QString okno = QStringLiteral("Připojit k\u00A0AI – Kvelo");
    ASSERT_TRUE(dockej([&] { return klavesy("alt+4") && oknoViditelne(plocha.x, okno); }))
        << test::prectiSoubor(plocha.okna).data();

    // The check.
    EXPECT_TRUE(dockej([&] {
        return prvek(plocha, okno, QStringLiteral("AI nevidí důvěrný projekt Personální."))
            .has_value();
    })) << test::prectiSoubor(plocha.okna).data();
    const auto radkuDeniku = [&] {
        int n = 0;
        for (const Prvek& p : prvky(plocha)) {
            // A line reads as its sentence, then its time.
            n += p.okno == okno && std::any_of(vety.cbegin(), vety.cend(), [&](const QString& v) {
                     return p.nazev.startsWith(v + QStringLiteral(", "));
                 });
        }
        return n;
    };
    EXPECT_TRUE(dockej([&] { return radkuDeniku() == 3; }))
        << test::prectiSoubor(plocha.okna).data();

    // VS Code's connect button, scrolled into the panel's view.
    const auto tlacitkoVSCode = [&]() -> std::optional<Prvek> {
        const std::optional<Prvek> radek = prvek(plocha, okno, QStringLiteral("VS Code: "));
        if (!radek) {
            return std::nullopt;
        }
        for (const Prvek& p : prvky(plocha)) {
            if (p.okno == okno &&
                (p.nazev == QStringLiteral("Připojit") || p.nazev == QStringLiteral("Odpojit")) &&
                std::abs(p.obdelnik.center().y() - radek->obdelnik.center().y()) <
                    radek->obdelnik.height()) {
                return p;
            }
        }
        return std::nullopt;
    };
    std::optional<Prvek> tlacitko;
    ASSERT_TRUE(dockej([&] { return (tlacitko = tlacitkoVSCode()).has_value(); }))
        << test::prectiSoubor(plocha.okna).data();
    std::optional<Prvek> panel;
    for (const Prvek& p : prvky(plocha)) {
        if (p.okno == okno && p.nazev == QStringLiteral("Připojit k\u00A0AI") &&
            p.obdelnik.height() > 300) {
            panel = p;
        }
    }
    ASSERT_TRUE(panel) << test::prectiSoubor(plocha.okna).data();
    // The wheel on the page's left margin, where no list of its own takes
    // it, until the button lies inside the panel.
    const auto doZobrazeni = [&] {
        for (int i = 0; i < 40 && tlacitko &&
                        (tlacitko->obdelnik.bottom() >= panel->obdelnik.bottom() ||
                         tlacitko->obdelnik.top() <= panel->obdelnik.top());
             ++i) {
            const bool dolu = tlacitko->obdelnik.bottom() >= panel->obdelnik.bottom();
            const QPoint bod(panel->obdelnik.left() + 8, panel->obdelnik.center().y());
            plocha.x.spust(
                QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(bod.x()),
                 QString::number(bod.y()), QStringLiteral("click"),
                 dolu ? QStringLiteral("5") : QStringLiteral("4")});
            const QRect pred = tlacitko->obdelnik;
            chvili([&] {
                tlacitko = tlacitkoVSCode();
                return tlacitko && tlacitko->obdelnik != pred;
            });
        }
    };
    doZobrazeni();
    ASSERT_TRUE(tlacitko);
    ASSERT_EQ(tlacitko->nazev, QStringLiteral("Připojit"));
    const auto pripojeno = [&] { return obsahSouboru(vscode).contains("\"kvelo\""); };
    // The rows settle as the clients' states arrive, later the busier the
    // machine, and may push the button back out of sight: it is brought into
    // view and clicked again, where the window list shows it now, while the
    // row still offers to connect; a connection under way is waited for.
    ASSERT_TRUE(dockej([&] {
        tlacitko = tlacitkoVSCode();
        if (!pripojeno() && tlacitko && tlacitko->nazev == QStringLiteral("Připojit")) {
            doZobrazeni();
            if (tlacitko && klikni(plocha, *tlacitko)) {
                chvili(pripojeno);
            }
        }
        return pripojeno();
    })) << plocha.log().data()
        << test::prectiSoubor(plocha.okna).data();
    ASSERT_TRUE(dockej([&] {
        tlacitko = tlacitkoVSCode();
        return tlacitko && tlacitko->nazev == QStringLiteral("Odpojit");
    }));

    for (const bool potom : {false, true}) {
        ASSERT_TRUE(klavesy("space"));
        EXPECT_TRUE(dockej([&] { return pripojeno() == potom; }))
            << "Space did not act on VS Code: " << obsahSouboru(vscode).data();
        ASSERT_TRUE(dockej([&] {
            tlacitko = tlacitkoVSCode();
            return tlacitko && tlacitko->nazev == QString::fromUtf8(potom ? "Odpojit" : "Připojit");
        }));
        for (const QString& s : ostatni) {
            EXPECT_EQ(obsahSouboru(s), predtim[s]) << s.toStdString();
        }
    }

    test::posliSignal(app, SIGTERM);
    ocekavejCistyKonec(app);
}

// A first start on a desktop without a tray: the popover opens as a window
// beside the guide, and the guide keeps the keyboard, so Return presses its
// button; the popover's window, once it has the keyboard, closes with Escape.
TEST(AplikaceVListe, BezListyNechaKlavesniciPruvodci) {
    test::SoukromaSbernice sbernice;
    test::TestovaciServerOznameni oznameni(sbernice);
    test::SoukromyXServer x;
    ASSERT_TRUE(sbernice.bezi() && oznameni.bezi() && x.bezi());
    const QString koren =
        test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("bez-listy-pruvodce"));
    QProcessEnvironment prostredi = test::prostrediAplikace(x.prostredi(sbernice.prostredi()),
                                                            koren, QStringLiteral("test-lista"));
    const QString okna = koren + QStringLiteral("/okna.json");
    prostredi.insert(QStringLiteral("KVELO_TEST_OKNA"), okna);
    prostredi.insert(QStringLiteral("KVELO_TEST_PRUVODCE"), QStringLiteral("1"));
    const auto log = [&] {
        return test::prectiSoubor(koren + QStringLiteral("/podpora/kvelo.log"));
    };
    const auto vPruvodci = [&](const QString& text) {
        for (const QJsonValue& v : QJsonDocument::fromJson(test::prectiSoubor(okna)).array()) {
            const QJsonObject o = v.toObject();
            if (o.value(QStringLiteral("okno")).toString() == pruvodce &&
                (o.value(QStringLiteral("nazev")).toString().startsWith(text) ||
                 o.value(QStringLiteral("text")).toString().startsWith(text))) {
                return true;
            }
        }
        return false;
    };
    const auto sKlavesnici = [&] {
        return QString::fromUtf8(x.spust(QStringLiteral("xdotool"),
                                         {QStringLiteral("getwindowfocus"), QStringLiteral("-f"),
                                          QStringLiteral("getwindowname")})
                                     .value_or(QByteArray())
                                     .trimmed());
    };
    QProcess app;
    app.setProcessEnvironment(prostredi);
    app.start(QStringLiteral(KVELO_PROGRAM), {});
    ASSERT_TRUE(app.waitForStarted());

    const QString popover = QStringLiteral("Kvelo – nabídka");
    ASSERT_TRUE(dockej([&] { return oknoViditelne(x, pruvodce) && oknoViditelne(x, popover); }))
        << log().data();
    ASSERT_TRUE(dockej([&] { return vPruvodci(QStringLiteral("Pokračovat")); }));
    EXPECT_EQ(sKlavesnici(), pruvodce);
    ASSERT_TRUE(
        x.spust(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}));
    EXPECT_TRUE(dockej([&] { return vPruvodci(QStringLiteral("Mikrofon pro stopu")); }))
        << test::prectiSoubor(okna).data();
    EXPECT_FALSE(oknoViditelne(x, QStringLiteral("Obecné – Kvelo")));

    ASSERT_TRUE(x.spust(QStringLiteral("xdotool"),
                        {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                         QStringLiteral("--name"), QLatin1Char('^') + popover + QLatin1Char('$'),
                         QStringLiteral("windowfocus"), QStringLiteral("--sync")}));
    ASSERT_TRUE(dockej([&] { return sKlavesnici() == popover; }));
    ASSERT_TRUE(
        x.spust(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")}));
    EXPECT_TRUE(dockej([&] { return !oknoViditelne(x, popover); }));
    EXPECT_TRUE(oknoViditelne(x, pruvodce));

    test::posliSignal(app, SIGTERM);
    ocekavejCistyKonec(app);
}

}  // namespace
}  // namespace kvelo
