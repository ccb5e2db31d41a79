/*
 * Drives the process-wide AppStav and its notice controller and checks what the user would get:
 * published fields, signals, notifications, log lines and the panel. A test typically wires the
 * controllers, sets a field or calls a controller, then compares what listeners or a private
 * notification server recorded. The state object outlives each test, so changed fields,
 * connections, settings and environment variables have to be put back for later tests in the same
 * process. Signals are compared right after the call, while notifications that travel over the bus
 * are waited for with the event loop running.
 */
#include "app/OvladacUpozorneni.h"
#include "core/KliceNastaveni.h"
#include "koren/AppStav.h"
#include "koren/Ovladace.h"
#include "koren/ZapojOvladac.h"

#include "Cekani.h"
#include "SoukromaSbernice.h"
#include "TestovaciLog.h"
#include "TestovaciServerOznameni.h"
#include "Uklid.h"
#include "core/Nastaveni.h"
#include "core/NastaveniSystemu.h"
#include "core/Pozorovani.h"
#include "core/VychoziSlozka.h"
#include "permissions/HlaskyPovoleni.h"
#include "recorder/DotazNahravani.h"
#include "recorder/Pripravenost.h"

#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace kvelo {
namespace {

// The readiness check publishes through the application state, and stays
// silent while the state says a recording runs.
TEST(AppStav, PripravenostZverejnujeProblemAOznameni) {
    // Repeated at the start of the tests that use the controllers, so none of them relies on
    // another having run first. In one process it therefore runs several times.
    zapojOvladac();
    AppStav& app = AppStav::shared();
    ZverejnenyStav& stav = app.stav();
    QStringList oznameni;
    // Title and text are joined with a bar so that one comparison covers both. The lambda refers
    // to the local list while the sender lives on, hence the disconnect at the end.
    const auto spojeni = QObject::connect(&app.ovladace().upozorneni, &OvladacUpozorneni::oznameni,
                                          [&](const QString& titulek, const QString& text) {
                                              oznameni.append(titulek + u'|' + text);
                                          });
    app.spustPripravenost(nullptr);
    Pripravenost::zapomen();
    const Pripravenost::Problem problem{QStringLiteral("whisper"), QStringLiteral("Chybí."), true};

    Seance seance;
    seance.id = QStringLiteral("20261101-120000");
    // With a session set, the result reaches neither the field nor the notification list.
    stav.setSeance(seance);
    Pripravenost::pouzij(problem);
    EXPECT_FALSE(stav.nepripraveno());
    EXPECT_TRUE(oznameni.isEmpty());

    stav.setSeance(std::nullopt);
    // The same problem is handed in again and is now told, so a result held back during a
    // recording does not count as already announced.
    Pripravenost::pouzij(problem);
    EXPECT_EQ(stav.nepripraveno(), problem);
    EXPECT_EQ(oznameni, QStringList{QStringLiteral("Kvelo není připravené nahrávat|Chybí.")});
    // An empty result means ready and clears the published problem.
    Pripravenost::pouzij(std::nullopt);
    EXPECT_FALSE(stav.nepripraveno());

    QObject::disconnect(spojeni);
    Pripravenost::nastavSluzby({});
    Pripravenost::zapomen();
}

// Counts one field's changed signals and keeps the last value they carried.
template <class T>
struct Zmeny {
    int pocet = 0;
    // Stays empty until the first signal, which keeps "nothing received" apart from a received
    // value that is itself empty.
    std::optional<T> posledni;
};

// Sets a published field to `nova`, then again to the same value, then back,
// and checks that exactly the two real changes were signalled, each with the
// value the getter then reads. `pozoruj` also replays the current value first.
template <class T, class Signal, class Cteni, class Zapis>
void overPole(const char* nazev, Signal signal, Cteni cti, Zapis zapis, const T& nova) {
    // The failing lines are the same for every field, so the trace is what names the field.
    SCOPED_TRACE(nazev);
    ZverejnenyStav& stav = AppStav::shared().stav();
    // Kept by value because the field is overwritten before the old value is compared and written
    // back.
    const T puvodni = (stav.*cti)();
    // The counts below need a real first change: if nova equalled the current value, the first
    // write would signal nothing. A failed ASSERT leaves only this function, so the caller still
    // goes on to the next field.
    ASSERT_FALSE(puvodni == nova);
    // The observer is tied to this local object and ends with it, so later changes do not call a
    // lambda that refers to a dead zmeny.
    QObject kontext;
    Zmeny<T> zmeny;
    pozoruj(stav, signal, cti, &kontext, [&](const T& hodnota) {
        ++zmeny.pocet;
        // T is often an optional itself. Using emplace stores even an empty one as a present
        // value, so a cleared field still counts as received.
        zmeny.posledni.emplace(hodnota);
    });
    // The expected counts run 1 for the replay, 2 after nova, still 2 after the repeated nova, and
    // 3 after the return to the old value.
    EXPECT_EQ(zmeny.pocet, 1) << "the current value comes first";
    (stav.*zapis)(nova);
    EXPECT_EQ(zmeny.pocet, 2);
    // Has to stop here when nothing was received, since the next line dereferences the optional.
    ASSERT_TRUE(zmeny.posledni.has_value());
    EXPECT_TRUE(*zmeny.posledni == nova);
    EXPECT_TRUE((stav.*cti)() == nova);
    (stav.*zapis)(nova);
    EXPECT_EQ(zmeny.pocet, 2) << "the same value is no change";
    (stav.*zapis)(puvodni);
    // Going back is a real change too, and it leaves the shared state as it was found for the next
    // field and the next test.
    EXPECT_EQ(zmeny.pocet, 3);
    EXPECT_TRUE(*zmeny.posledni == puvodni);
}

// The fields are listed by hand and nothing enumerates them, so a published field is covered only
// once it has a line here. Each line passes the signal, getter and setter of one field and a value
// that must differ from the current one.
TEST(AppStav, EachPublishedFieldSignalsEachRealChange) {
    zapojOvladac();
    ZverejnenyStav& stav = AppStav::shared().stav();
    ZjistenyHovor hovor;
    hovor.bundleID = QStringLiteral("us.zoom.xos");
    Seance seance;
    seance.id = QStringLiteral("20261101-130000");
    seance.zacatek = QDateTime(QDate(2026, 11, 1), QTime(13, 0), Qt::UTC);
    // Built once from a fixed reason and a fixed UTC time, so the value sent and the value read
    // back can be compared for equality.
    const DotazNahravani dotaz =
        DotazNahravani::poradNahravas(PojistkaZapomenute::Duvod::ticho, seance.zacatek);

    overPole("nabidka", &ZverejnenyStav::nabidkaChanged, &ZverejnenyStav::nabidka,
             &ZverejnenyStav::setNabidka, std::optional(hovor));
    overPole("zbyvaOdpocet", &ZverejnenyStav::zbyvaOdpocetChanged, &ZverejnenyStav::zbyvaOdpocet,
             &ZverejnenyStav::setZbyvaOdpocet, std::optional(15));
    overPole("seance", &ZverejnenyStav::seanceChanged, &ZverejnenyStav::seance,
             &ZverejnenyStav::setSeance, std::optional(seance));
    // Derived from the current time value, so it differs from it whatever the state holds at this
    // point.
    overPole("ted", &ZverejnenyStav::tedChanged, &ZverejnenyStav::ted, &ZverejnenyStav::setTed,
             stav.ted().addSecs(1));
    // 0.5 and the 0.25 below are exact in binary floating point, so comparing with == is reliable.
    overPole("urovenMic", &ZverejnenyStav::urovenMicChanged, &ZverejnenyStav::urovenMic,
             &ZverejnenyStav::setUrovenMic, 0.5f);
    overPole("urovenSystem", &ZverejnenyStav::urovenSystemChanged, &ZverejnenyStav::urovenSystem,
             &ZverejnenyStav::setUrovenSystem, 0.25f);
    overPole("zpracovavane", &ZverejnenyStav::zpracovavaneChanged, &ZverejnenyStav::zpracovavane,
             &ZverejnenyStav::setZpracovavane, QList<Seance>{seance});
    overPole("upozorneni", &ZverejnenyStav::upozorneniChanged, &ZverejnenyStav::upozorneni,
             &ZverejnenyStav::setUpozorneni, std::optional(OvladacUpozorneni::zpravaTicho));
    overPole("problemModelu", &ZverejnenyStav::problemModeluChanged, &ZverejnenyStav::problemModelu,
             &ZverejnenyStav::setProblemModelu, std::optional(QStringLiteral("Model se nestáhl.")));
    overPole("chybiPovoleni", &ZverejnenyStav::chybiPovoleniChanged, &ZverejnenyStav::chybiPovoleni,
             &ZverejnenyStav::setChybiPovoleni, std::optional(QStringLiteral("Chybí mikrofon.")));
    overPole("chybaStartu", &ZverejnenyStav::chybaStartuChanged, &ZverejnenyStav::chybaStartu,
             &ZverejnenyStav::setChybaStartu,
             std::optional(ChyboveHlasky::nahravaniNespustilo(QStringLiteral("podrobnosti"))));
    overPole("dostupnaAktualizace", &ZverejnenyStav::dostupnaAktualizaceChanged,
             &ZverejnenyStav::dostupnaAktualizace, &ZverejnenyStav::setDostupnaAktualizace,
             std::optional(QStringLiteral("1.2.0")));
    overPole(
        "nepripraveno", &ZverejnenyStav::nepripravenoChanged, &ZverejnenyStav::nepripraveno,
        &ZverejnenyStav::setNepripraveno,
        std::optional(Pripravenost::Problem{QStringLiteral("model"), QStringLiteral("Ne."), true}));
    overPole("dotaz", &ZverejnenyStav::dotazChanged, &ZverejnenyStav::dotaz,
             &ZverejnenyStav::setDotaz, std::optional(dotaz));
}

// A fresh object: not recording, nothing offered, nothing to show; the
// length of a recording follows the refreshed time only.
TEST(AppStav, StartValuesAndDerivedProperties) {
    zapojOvladac();
    AppStav& app = AppStav::shared();
    ZverejnenyStav& stav = app.stav();
    // These start values are read from the shared object, so in one process they also depend on
    // earlier tests having put their fields back.
    EXPECT_FALSE(stav.nahrava());
    EXPECT_EQ(stav.delkaNahravani(), 0);
    EXPECT_TRUE(stav.zpracovavane().isEmpty());
    EXPECT_FALSE(stav.nabidka() || stav.zbyvaOdpocet() || stav.upozorneni() || stav.dotaz());
    EXPECT_FALSE(app.ovladace().zkusebni.seance());
    EXPECT_FALSE(app.ovladace().zkusebni.startCeka());

    // Keeps each signalled value in order, so both a missing and a repeated signal would show in
    // the final comparison.
    std::vector<bool> nahrava;
    const auto spojeni = QObject::connect(&stav, &ZverejnenyStav::nahravaChanged,
                                          [&](bool n) { nahrava.push_back(n); });
    // Read once and used as the fixed base: a start 90 seconds before it gives a length of exactly
    // 90, however long the test itself takes.
    const QDateTime ted = stav.ted();
    Seance seance;
    seance.id = QStringLiteral("20261101-140000");
    seance.zacatek = ted.addSecs(-90);
    stav.setSeance(seance);
    EXPECT_TRUE(stav.nahrava());
    EXPECT_DOUBLE_EQ(stav.delkaNahravani(), 90);
    // The session now differs from the published one, so setting it is a real change of seance,
    // yet nahrava must stay true without a second signal.
    seance.segmenty.append(Segment{Stopa::mic, QStringLiteral("mic-001.caf"), 0});
    stav.setSeance(seance);  // a new segment: the same recording goes on
    EXPECT_DOUBLE_EQ(stav.delkaNahravani(), 90);
    // Moving the published time by 2500 ms turns 90 into 92.5, so the length is in seconds and
    // keeps the fraction.
    stav.setTed(ted.addMSecs(2500));
    EXPECT_DOUBLE_EQ(stav.delkaNahravani(), 92.5);
    // Without a session the length is 0 at once, although the published time is still the moved
    // one.
    stav.setSeance(std::nullopt);
    EXPECT_EQ(stav.delkaNahravani(), 0);
    // Three writes of seance gave two signals: one at the start, none for the added segment, one
    // at the end.
    EXPECT_EQ(nahrava, (std::vector<bool>{true, false}));
    stav.setTed(ted);
    QObject::disconnect(spojeni);

    // Without a waiting test attempt nothing is cancelled or logged.
    const test::TestovaciLog log;
    app.ovladace().zkusebni.zrus();
    EXPECT_FALSE(log.nove().contains(QStringLiteral("Zkušební nahrávka")));
}

TEST(AppStav, FieldsChangeOnTheMainThreadOnly) {
    // In this style the child process runs the test binary again from the start of this test
    // instead of continuing from a fork, which matters in a process that may already have other
    // threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    zapojOvladac();
    ZverejnenyStav& stav = AppStav::shared().stav();
    // The thread is created and joined inside the statement, so the broken rule ends the child
    // process and not the test run. The parentheses are escaped because the expected message is a
    // regular expression.
    EXPECT_DEATH(std::thread([&] { stav.setUpozorneni(QStringLiteral("z vlákna")); }).join(),
                 "Thread rule broken \\(main thread only\\): .*ZverejnenyStav::nastav");
    // The write was tried only in the child, so the field in this process is still empty.
    EXPECT_FALSE(stav.upozorneni());
}

TEST(AppStav, VetaCekaNaPovoleni) {
    using P = PruvodcePovoleni;
    const QString mikrofon = QStringLiteral(
        "Kvelo čeká, až zvukový server zpřístupní mikrofon, do té doby se nenahrává nic.");
    const QString zvuk = QStringLiteral(
        "Kvelo čeká, až zvukový server zpřístupní zvuk počítače. Když se to nestane, nahrávka "
        "se rozběhne až za 20\u00A0s\u00A0a\u00A0bez ostatních účastníků.");
    struct Pripad {
        KontrolaPovoleni::Stav stav;
        std::optional<QString> veta;
    };
    // The first value decides first: ceka or nezjisteno gives the microphone sentence whatever the
    // others say. Only when it is povoleno can the second value, again ceka or nezjisteno, give
    // the computer sound sentence. Anything else gives no sentence; for example, a denied first
    // value hides an undetermined second one, and an undetermined third one adds nothing.
    const std::vector<Pripad> pripady{
        {{P::nezjisteno, P::nezjisteno, std::nullopt}, mikrofon},
        {{P::ceka, P::zamitnuto, P::zamitnuto}, mikrofon},
        {{P::povoleno, P::ceka, std::nullopt}, zvuk},
        {{P::povoleno, P::nezjisteno, P::povoleno}, zvuk},
        {{P::povoleno, std::nullopt, std::nullopt}, std::nullopt},
        {{P::povoleno, P::zamitnuto, P::nezjisteno}, std::nullopt},
        {{P::zamitnuto, P::nezjisteno, std::nullopt}, std::nullopt},
        {{P::povoleno, P::povoleno, P::zamitnuto}, std::nullopt},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.stav.chybi().size());
        EXPECT_EQ(OvladacUpozorneni::vetaCekaNaPovoleni(p.stav), p.veta);
    }
    // Without a sound server nothing waits: the start fails and says why.
    KontrolaPovoleni::Stav bezServeru{P::nezjisteno, std::nullopt, std::nullopt};
    // The three values equal those of the first row above, which gives the microphone sentence, so
    // this flag alone turns the answer into none.
    bezServeru.serverNebezi = true;
    EXPECT_EQ(OvladacUpozorneni::vetaCekaNaPovoleni(bezServeru), std::nullopt);
    // All four combinations: the panel needs both flags, and one false flag is enough to fall back
    // to a plain notification.
    EXPECT_EQ(OvladacUpozorneni::zpusobOznameni(true, true),
              OvladacUpozorneni::ZpusobOznameni::panel);
    EXPECT_EQ(OvladacUpozorneni::zpusobOznameni(true, false),
              OvladacUpozorneni::ZpusobOznameni::oznameni);
    EXPECT_EQ(OvladacUpozorneni::zpusobOznameni(false, true),
              OvladacUpozorneni::ZpusobOznameni::oznameni);
    EXPECT_EQ(OvladacUpozorneni::zpusobOznameni(false, false),
              OvladacUpozorneni::ZpusobOznameni::oznameni);
}

// A message reaches a notification server on a private session bus; a loud
// one whose notification would not arrive is also logged, and shows the own
// panel only in the production build on real data.
// A settings button with no settings program to open says so, in the log
// and to the user, instead of closing with nothing happening.
TEST(AppStav, SettingsThatCannotBeOpenedAreReported) {
    zapojOvladac();
    // Has to be created before PATH is overwritten, because it is there to keep the old value.
    const test::ZalohaPromenne cesta("PATH");
    // With an empty directory as the whole PATH, a lookup by program name finds nothing.
    const QTemporaryDir prazdna;
    qputenv("PATH", prazdna.path().toLocal8Bit());
    QStringList oznameni;
    const auto spojeni =
        QObject::connect(&AppStav::shared().ovladace().upozorneni, &OvladacUpozorneni::oznameni,
                         [&](const QString& titulek, const QString& text) {
                             oznameni.append(titulek + u'|' + text);
                         });
    const test::TestovaciLog log;
    OvladacUpozorneni::otevriNastaveni(NastaveniSystemu::zvuk);
    // Taken from the same function the product uses, so the test checks that the sentence is
    // delivered and does not repeat its wording.
    const QString veta = NastaveniSystemu::vetaBezProgramu(NastaveniSystemu::zvuk);
    EXPECT_EQ(oznameni, QStringList{QStringLiteral("Nastavení nejde otevřít|") + veta});
    // The signal has already been compared directly, but the log is polled because its line may
    // arrive later.
    EXPECT_TRUE(test::dockej([&] { return log.nove().contains(veta); }));
    QObject::disconnect(spojeni);
}

// A failed transcript tells where to try again: in the tray's menu, or,
// with no tray item on the desktop, by starting Kvelo from the application
// menu.
TEST(AppStav, AFailedTranscriptSaysWhereKveloIs) {
    zapojOvladac();
    AppStav& app = AppStav::shared();
    QStringList texty;
    const auto spojeni = QObject::connect(
        &app.ovladace().upozorneni, &OvladacUpozorneni::oznameni,
        [&](const QString&, const QString& text) { texty.append(text); });
    // The ASSERT below can leave the test early, so the tray flag and the connection are undone by
    // a guard and not by closing lines.
    const auto uklid = qScopeGuard([&] {
        app.stav().setBezListy(false);
        QObject::disconnect(spojeni);
    });
    Seance seance;
    seance.id = QStringLiteral("20261101-140000");
    // The order fixes the indexes below: texty[0] is the text with a tray item, texty[1] the one
    // without.
    for (const bool bezListy : {false, true}) {
        app.stav().setBezListy(bezListy);
        app.ovladace().upozorneni.priSelhani(seance);
    }
    // Both entries are indexed next, so a wrong count must end the test here.
    ASSERT_EQ(texty.size(), 2);
    EXPECT_TRUE(texty[0].contains(QStringLiteral("v\u00A0panelu"))) << texty[0].toStdString();
    // Searching for the stem also catches inflected forms such as "panelu", so the text may not
    // mention the panel at all.
    EXPECT_FALSE(texty[1].contains(QStringLiteral("panel"))) << texty[1].toStdString();
    EXPECT_TRUE(texty[1].contains(QStringLiteral("z\u00A0nabídky aplikací")))
        << texty[1].toStdString();
}

TEST(AppStav, OznamPostsANotificationAndUsesThePanelOnlyInProduction) {
    zapojOvladac();
    // The bus must exist before the server that registers on it, and being declared first it is
    // also destroyed last.
    test::SoukromaSbernice sbernice;
    ASSERT_TRUE(sbernice.bezi()) << sbernice.chyba().toStdString();
    test::TestovaciServerOznameni server(sbernice);
    ASSERT_TRUE(server.bezi()) << server.chyba().toStdString();
    QStringList panel;
    // Replaces the real panel with a callback that only records. It refers to the local list,
    // which is why the panel is reset at the end of the test.
    OvladacUpozorneni::nastavPanel(
        {[&](const QString& titulek, const QString& text) { panel.append(titulek + u'|' + text); },
         [] {}});
    const QString radek = QStringLiteral("Oznámení nejsou povolená, hlášku ukazuji panelem: ");
    // Collects the titles of everything received so far, in order of arrival.
    const auto souhrny = [&] {
        QStringList s;
        for (const QJsonObject& z : server.zaznamy()) {
            s.append(z[QStringLiteral("summary")].toString());
        }
        return s;
    };

    // Makes notifications count as denied for the next three blocks. They are still posted, so the
    // server receives them all the same.
    qputenv("KVELO_TEST_POVOLENI", "oznameni=zamitnuto");
    {
        const test::TestovaciLog log;
        OvladacUpozorneni::oznam(QStringLiteral("Nahrávání se zastavilo"),
                                 QStringLiteral("Disk je plný."), std::nullopt, true);
        // The server keeps its records for the whole test, so the blocks wait for totals of 1, 2,
        // 3 and 4. Events have to be processed while waiting, and first() below needs a record to
        // exist.
        ASSERT_TRUE(test::dockejSUdalostmi([&] { return server.zaznamy().size() == 1; }));
        const QJsonObject z = server.zaznamy().first();
        EXPECT_EQ(z[QStringLiteral("summary")].toString(),
                  QStringLiteral("Nahrávání se zastavilo"));
        EXPECT_EQ(z[QStringLiteral("body")].toString(), QStringLiteral("Disk je plný."));
        EXPECT_EQ(log.nove().count(radek + QStringLiteral("Nahrávání se zastavilo")), 1);
        EXPECT_TRUE(panel.isEmpty()) << "a test build shows no floating window";
    }
    {
        // The same rule in a production run shows the panel too.
        OvladacUpozorneni::oznamVBehu(QStringLiteral("Ostrý běh"), QStringLiteral("Text."),
                                      QStringLiteral("20261101-150000"), true, true);
        // The panel is filled during the call itself and can be compared before the notification
        // has arrived.
        EXPECT_EQ(panel, QStringList{QStringLiteral("Ostrý běh|Text.")});
        ASSERT_TRUE(test::dockejSUdalostmi([&] { return server.zaznamy().size() == 2; }));
        // The identifier given to the call travels as a hint, apart from the title and the text.
        EXPECT_EQ(
            server.zaznamy()[1][QStringLiteral("hints")][QStringLiteral("x-kvelo-id")].toString(),
            QStringLiteral("20261101-150000"));
    }
    {
        // A quiet message never uses the panel, even in production.
        const test::TestovaciLog log;
        OvladacUpozorneni::oznamVBehu(QStringLiteral("Tichá"), QStringLiteral("T"), std::nullopt,
                                      false, true);
        ASSERT_TRUE(test::dockejSUdalostmi([&] { return server.zaznamy().size() == 3; }));
        EXPECT_FALSE(log.nove().contains(radek));
        // Still the single entry from the production block above, so this message added none.
        EXPECT_EQ(panel.size(), 1);
    }
    qputenv("KVELO_TEST_POVOLENI", "oznameni=povoleno");
    {
        // Notifications allowed: only the notification, no log line.
        const test::TestovaciLog log;
        // Loud and in production, as in the panel case, so the permission is the only thing that
        // keeps the panel and the log line away.
        OvladacUpozorneni::oznamVBehu(QStringLiteral("Povolená"), QStringLiteral("T"), std::nullopt,
                                      true, true);
        ASSERT_TRUE(test::dockejSUdalostmi([&] { return server.zaznamy().size() == 4; }));
        EXPECT_FALSE(log.nove().contains(radek));
        EXPECT_EQ(panel.size(), 1);
    }
    // Checks the whole sequence once more: each call posted exactly one notification, in the order
    // of the calls.
    EXPECT_EQ(souhrny(),
              (QStringList{QStringLiteral("Nahrávání se zastavilo"), QStringLiteral("Ostrý běh"),
                           QStringLiteral("Tichá"), QStringLiteral("Povolená")}));
    qunsetenv("KVELO_TEST_POVOLENI");
    OvladacUpozorneni::nastavPanel({});
}

// A transcripts folder the store may not write into, or a transcripts folder
// chosen in the iCloud container that has gone (KVELO_TEST_ICLOUD reaches
// that branch in a test build, and only a library the environment does not
// redirect is checked): the notice card says so unless it shows another
// notice, a loud notification says it every time, and the log tells the
// iCloud one.
TEST(AppStav, AFolderNoticeIsShownOnTheCardUnlessTakenAndAlwaysNotified) {
    zapojOvladac();
    test::SoukromaSbernice sbernice;
    ASSERT_TRUE(sbernice.bezi()) << sbernice.chyba().toStdString();
    test::TestovaciServerOznameni server(sbernice);
    ASSERT_TRUE(server.bezi()) << server.chyba().toStdString();
    AppStav& app = AppStav::shared();
    ZverejnenyStav& stav = app.stav();
    OvladacUpozorneni& upozorneni = app.ovladace().upozorneni;
    DomenaNastaveni& domena = Nastaveni::domena();
    const QString icloudSlozka = QStringLiteral("/nikde/iCloud~com~kvelo/Documents");
    // Computed for a missing container, which the empty first argument stands for. If there were
    // no sentence, value() would throw and fail the test before any case ran.
    const QString icloud = VychoziSlozka::vetaOKontejneru(std::nullopt, icloudSlozka).value();
    // Saved because the second case removes the variable for a moment and must put the same value
    // back.
    const QByteArray knihovna = qgetenv("KVELO_KNIHOVNA");
    // The iCloud case needs all of these together: the stored choice, the stored folder and the
    // variable that reports the container as gone.
    domena.nastavText(KliceNastaveni::slozkaPrepisuVychozi, QStringLiteral("icloud"));
    domena.nastavText(QStringLiteral("slozkaPrepisu"), icloudSlozka);
    qputenv("KVELO_TEST_ICLOUD", "neni");
    const auto uklid = qScopeGuard([&] {
        qunsetenv("KVELO_TEST_ICLOUD");
        domena.odeber(KliceNastaveni::slozkaPrepisuVychozi);
        domena.odeber(QStringLiteral("slozkaPrepisu"));
    });
    // One row per kind of notice: nahlas triggers it, the rest is what must come out. The empty
    // radekLogu of the first row is contained in any text, so that row asks nothing of the log.
    const struct {
        const char* pripad;
        std::function<void()> nahlas;
        QString titulek;
        QString veta;
        QString radekLogu;
    } pripady[] = {
        {"refused folder", [&] { upozorneni.priOdeprenemPristupu(QStringLiteral("Dokumenty")); },
         QStringLiteral("Přepis se nepodařilo uložit"),
         HlaskyPovoleni::slozkaNepristupna(QStringLiteral("Dokumenty")), QString()},
        {"iCloud folder gone",
         [&] {
             // The check skips a redirected library, so the variable is absent just for this call
             // and is back before anything else runs.
             qunsetenv("KVELO_KNIHOVNA");
             upozorneni.zkontrolujKontejner();
             qputenv("KVELO_KNIHOVNA", knihovna);
         },
         QStringLiteral("Přepisy se neukládají do synchronizované složky"), icloud,
         QStringLiteral("Složka přepisů: ") + icloud},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.pripad);
        const test::TestovaciLog log;
        // Records pile up across the rows, so the counts are relative: the first row starts at 0
        // and waits for 1 and 2, the second starts at 2 and waits for 3 and 4.
        const qsizetype predtim = server.zaznamy().size();
        // Frees the card, as the notice is written there only when no other one is shown.
        stav.setUpozorneni(std::nullopt);
        p.nahlas();
        ASSERT_TRUE(test::dockejSUdalostmi([&] { return server.zaznamy().size() == predtim + 1; }));
        EXPECT_EQ(stav.upozorneni(), p.veta);
        EXPECT_EQ(server.zaznamy().last()[QStringLiteral("summary")].toString(), p.titulek);
        EXPECT_EQ(server.zaznamy().last()[QStringLiteral("body")].toString(), p.veta);
        EXPECT_TRUE(log.nove().contains(p.radekLogu));

        // The card is now taken: the same trigger must still send a second notification but leave
        // this text in place.
        stav.setUpozorneni(QStringLiteral("Jiné upozornění."));
        p.nahlas();
        ASSERT_TRUE(test::dockejSUdalostmi([&] { return server.zaznamy().size() == predtim + 2; }));
        EXPECT_EQ(stav.upozorneni(), QStringLiteral("Jiné upozornění."));
    }
    // The library the environment redirects is the one in use: nothing to
    // tell about the stored folder.
    const test::TestovaciLog log;
    // The stored folder and the missing container are unchanged; only KVELO_KNIHOVNA is set again,
    // and that alone must keep the check silent.
    upozorneni.zkontrolujKontejner();
    // The absence of a message cannot be waited for, so pending events are run once before the log
    // is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(log.nove().contains(QStringLiteral("Složka přepisů: ")));
    stav.setUpozorneni(std::nullopt);
}

}  // namespace
}  // namespace kvelo
