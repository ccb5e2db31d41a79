#include "NahravaniAppStavu.h"

#include "app/OvladacNabidky.h"
#include "app/OvladacUpozorneni.h"

#include <QScopeGuard>

#include <functional>

namespace kvelo {
namespace {

// A recording by hand shorter than 3 s is deleted; one of 3 s is saved as
// waiting and reaches the processing queue one main-queue turn after the
// stop, while it runs the computer is kept awake.
TEST_F(Nahravani, AManualRecordingOfUnderThreeSecondsIsDeletedAndOneOfThreeIsQueued) {
    {
        const test::TestovaciLog log;
        const QString id = zacni();
        EXPECT_EQ(drzeneZamkySpanku(), QStringList{u("Nahrávání hovoru")});
        bez(2.9);
        ovladace().nahravani.zastavit();
        const QString radky = log.nove();
        EXPECT_TRUE(radky.contains(u("Nahrávání začalo: ") + id + u(" [ručně]")))
            << radky.toStdString();
        EXPECT_TRUE(radky.contains(u("Nahrávka ") + id + u(" kratší než 3 s — zahozena")));
        EXPECT_FALSE(QDir(Cesty::nahravky()).exists(id));
        EXPECT_TRUE(drzeneZamkySpanku().isEmpty());
        QCoreApplication::processEvents();
        EXPECT_FALSE(fronta->obsahuje(id));
    }
    {
        // Starts in the next second: a new identifier.
        hodiny.posun(1);
        const test::TestovaciLog log;
        const QString id = zacni();
        bez(3.0);
        ovladace().nahravani.zastavit();
        EXPECT_FALSE(stav().nahrava());
        EXPECT_EQ(stav().urovenMic(), 0);
        EXPECT_EQ(meta(id)[QStringLiteral("stav")].toString(), QStringLiteral("ceka"));
        EXPECT_TRUE(log.nove().contains(u("Nahrávání skončilo: ") + id + u(", ")));
        EXPECT_FALSE(fronta->obsahuje(id)) << "queued only one main-queue turn later";
        EXPECT_FALSE(Zpracovani::shared().aktivni().contains(*Seance::nacti(id)));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        EXPECT_TRUE(test::dockej([&] { return fronta->obsahuje(id); }));
    }
}

// The countdown counts at least 3 and records on its third firing; ask mode
// records only when the user accepts; an application never to be offered
// is left alone in every mode.
TEST_F(Nahravani, TheOfferRecordsAfterItsCountdownOrWhenAcceptedAndNeverForAnExcludedApp) {
    Nastaveni& n = Nastaveni::shared();
    {
        SCOPED_TRACE("countdown of 1 counts 3");
        n.zapis(PolozkyNastaveni::rezim, RezimDetekce::odpocet);
        n.zapis(PolozkyNastaveni::odpocetSekund, 1);
        emit app().zpravy().detektorZacatek(zoom());
        EXPECT_EQ(stav().nabidka(), zoom());
        EXPECT_EQ(stav().zbyvaOdpocet(), 3);
        EXPECT_TRUE(okna.zaznam.contains(QStringLiteral("nabidka.ukaz")));
        for (const int zbyva : {2, 1}) {
            hodiny.posun(1.0);
            ASSERT_TRUE(test::dockejSUdalostmi([&] { return stav().zbyvaOdpocet() == zbyva; }));
            EXPECT_FALSE(stav().nahrava());
        }
        hodiny.posun(1.0);
        ASSERT_TRUE(test::dockejSUdalostmi([] { return stav().nahrava(); }));
        EXPECT_FALSE(stav().nabidka());
        EXPECT_EQ(stav().seance()->bundleID, QStringLiteral("us.zoom.xos"));
        ovladace().nahravani.zahodit();
        emit app().zpravy().detektorKonec(zoom());
    }
    {
        SCOPED_TRACE("ask mode waits for the user");
        n.zapis(PolozkyNastaveni::rezim, RezimDetekce::zeptat);
        emit app().zpravy().detektorZacatek(zoom());
        EXPECT_EQ(stav().nabidka(), zoom());
        EXPECT_FALSE(stav().zbyvaOdpocet());
        bez(30, 1);
        EXPECT_FALSE(stav().nahrava());
        app().ovladace().nabidky.prijmout();
        ASSERT_TRUE(test::dockejSUdalostmi([] { return stav().nahrava(); }));
        EXPECT_FALSE(stav().nabidka());
        ovladace().nahravani.zahodit();
        emit app().zpravy().detektorKonec(zoom());
    }
    for (const RezimDetekce rezim :
         {RezimDetekce::automaticky, RezimDetekce::odpocet, RezimDetekce::zeptat}) {
        SCOPED_TRACE(textRezimu(rezim).toStdString());
        n.zapis(PolozkyNastaveni::rezim, rezim);
        n.zapis(PolozkyNastaveni::nikdyNenabizet, {QStringLiteral("us.zoom.xos")});
        n.zapis(PolozkyNastaveni::vzdyNahravat, {QStringLiteral("us.zoom.xos")});
        emit app().zpravy().detektorZacatek(zoom());
        bez(5, 1);
        EXPECT_FALSE(stav().nabidka());
        EXPECT_FALSE(stav().nahrava());
        emit app().zpravy().detektorKonec(zoom());
    }
}

// "Record now" follows the recording controller's rules wherever the user
// asks for it: the popover's button and the offer's take the offered call,
// else the call the detector sees now, else record by hand; the hot key and
// the library's toggle take the offered call, else record by hand. The offer
// closes.
TEST_F(Nahravani, RecordNowTakesTheOfferElseTheDetectedCallElseRecordsByHand) {
    Nastaveni& n = Nastaveni::shared();
    n.zapis(PolozkyNastaveni::rezim, RezimDetekce::zeptat);
    n.zapis(PolozkyNastaveni::nikdyNenabizet, {});
    n.zapis(PolozkyNastaveni::vzdyNahravat, {});
    ZjistenyHovor teams = zoom();
    teams.bundleID = QStringLiteral("com.microsoft.teams2");
    teams.aplikace = QStringLiteral("Microsoft Teams");
    const struct {
        const char* nazev;
        std::function<void()> nahraj;
        bool berDetekovany;
    } vstupy[] = {
        {"popover", [] { ovladace().nahravani.nahrajTed(); }, true},
        {"hot key", [] { ovladace().nahravani.prepni(); }, false},
        {"offer", [] { ovladace().nabidky.prijmout(); }, true},
    };
    const struct {
        const char* popis;
        bool nabidnuto;
        std::optional<ZjistenyHovor> vDetektoru;
        std::optional<QString> nahrano;
    } pripady[] = {
        {"offered", true, teams, QStringLiteral("us.zoom.xos")},
        {"detected", false, teams, teams.bundleID},
        {"nothing", false, std::nullopt, std::nullopt},
    };
    for (const auto& [vstup, nahraj, berDetekovany] : vstupy) {
        for (const auto& p : pripady) {
            SCOPED_TRACE(std::string(vstup) + ", " + p.popis);
            hodiny.posun(1);
            if (p.nabidnuto) {
                emit app().zpravy().detektorZacatek(zoom());
                ASSERT_EQ(stav().nabidka(), zoom());
            }
            ovladace().nabidky.detektor().aktivni = p.vDetektoru;
            nahraj();
            ASSERT_TRUE(test::dockejSUdalostmi([] { return stav().nahrava(); }));
            EXPECT_EQ(stav().seance()->bundleID,
                      p.nabidnuto || berDetekovany ? p.nahrano : std::nullopt);
            EXPECT_FALSE(stav().nabidka());
            ovladace().nahravani.zahodit();
            ovladace().nabidky.detektor().aktivni.reset();
            if (p.nabidnuto) {
                emit app().zpravy().detektorKonec(zoom());
            }
        }
    }
}

// Too little space refuses the start with the sentence about it and leaves
// no folder; space that runs out during a recording stops it, keeps the
// sentence on the card and tells the user loudly.
TEST_F(Nahravani, ADiskTooFullRefusesTheStartAndStopsARunningRecording) {
    test::SoukromaSbernice sbernice;
    ASSERT_TRUE(sbernice.bezi());
    test::TestovaciServerOznameni server(sbernice);
    ASSERT_TRUE(server.bezi()) << server.chyba().toStdString();

    ::setenv("KVELO_TEST_VOLNO_MB", "200", 1);
    const QStringList predtim =
        QDir(Cesty::nahravky()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ovladace().nahravani.zacni();
    const MistoNaDisku::PredStartem predStartem = MistoNaDisku::predStartem(200'000'000);
    const auto* ne = std::get_if<MistoNaDisku::Nespoustet>(&predStartem);
    ASSERT_TRUE(ne);
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return stav().upozorneni() == ne->veta; }));
    EXPECT_FALSE(stav().nahrava());
    EXPECT_EQ(QDir(Cesty::nahravky()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), predtim);

    const QString soubor = test::TestovaciDomov::aktualni().novaSlozka("volno") + "/mb";
    ASSERT_TRUE(test::zapisSoubor(soubor, "100000"));
    ::setenv("KVELO_TEST_VOLNO_SOUBOR", soubor.toUtf8().constData(), 1);
    const QString id = zacni();
    bez(5, 0.5);
    ASSERT_TRUE(test::zapisSoubor(soubor, "250"));
    bez(30, 1);
    EXPECT_TRUE(stav().nahrava()) << "the next check is a minute after the first";
    bez(31, 1);
    ASSERT_TRUE(test::dockejSUdalostmi([] { return !stav().nahrava(); }));
    EXPECT_EQ(stav().upozorneni(), MistoNaDisku::vetaZastaveni(250'000'000));
    EXPECT_TRUE(test::dockej([&] { return fronta->obsahuje(id); })) << "kept for processing";
    ASSERT_TRUE(test::dockejSUdalostmi([&] {
        for (const QJsonObject& z : server.zaznamy()) {
            if (z[QStringLiteral("summary")].toString() ==
                u("Nahrávání se zastavilo, disk je skoro plný")) {
                return z[QStringLiteral("body")].toString() ==
                       MistoNaDisku::vetaZastaveni(250'000'000);
            }
        }
        return false;
    }));
}

// A start while the microphone's permission is undecided opens the
// permission window through the window port in real operation only, and
// goes on to ask for the microphone, which here allows the recording.
TEST_F(Nahravani, AStartWaitingForPermissionOpensThePermissionWindowInRealOperation) {
    ::setenv("KVELO_TEST_POVOLENI", "mikrofon=nezjisteno,zvuk=povoleno,oznameni=povoleno", 1);
    for (const bool ostry : {true, false}) {
        SCOPED_TRACE(ostry ? "real operation" : "a test run");
        nastavOknaProTesty(ostry);
        okna.zaznam.clear();
        const QString id = zacni();
        EXPECT_EQ(okna.zaznam.contains(QStringLiteral("povoleni")), ostry)
            << okna.zaznam.join(' ').toStdString();
        EXPECT_FALSE(id.isEmpty());
        ovladace().nahravani.zahodit();
        hodiny.posun(1);
    }
}

// A start by hand that fails while the popover is on screen leaves the
// sentence to the popover's card; with the popover closed, or for a
// detected call whatever the popover shows, a notification tells it too.
TEST_F(Nahravani, AFailedStartNotifiesUnlessStartedByHandWithThePopoverOpen) {
    ::setenv("KVELO_TEST_VOLNO_MB", "200", 1);
    const MistoNaDisku::PredStartem predStartem = MistoNaDisku::predStartem(200'000'000);
    const auto* ne = std::get_if<MistoNaDisku::Nespoustet>(&predStartem);
    ASSERT_TRUE(ne);
    QStringList oznameni;
    const auto spojeni =
        QObject::connect(&ovladace().upozorneni, &OvladacUpozorneni::oznameni,
                         [&](const QString& titulek, const QString&) { oznameni.append(titulek); });
    struct Pripad {
        const char* nazev;
        bool popover;
        std::optional<ZjistenyHovor> hovor;
        QStringList ocekavane;
    };
    const std::vector<Pripad> pripady{
        {"by hand, the popover open", true, std::nullopt, {}},
        {"by hand, the popover closed", false, std::nullopt, {u("Nahrávání se nespustilo")}},
        {"a detected call, the popover open", true, zoom(), {u("Hovor se nenahrává")}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        okna.popover = p.popover;
        oznameni.clear();
        stav().setUpozorneni(std::nullopt);
        ovladace().nahravani.zacni(p.hovor);
        ASSERT_TRUE(test::dockejSUdalostmi([&] { return stav().upozorneni() == ne->veta; }));
        EXPECT_FALSE(stav().nahrava());
        EXPECT_EQ(oznameni.join(u'|').toStdString(), p.ocekavane.join(u'|').toStdString());
    }
    QObject::disconnect(spojeni);
}

// A meeting whose application let go of the microphone and plays nothing:
// the recording goes on with the question, and 300 s later stops with its
// processing limit at the moment of the release.
TEST_F(Nahravani, AMeetingThatEndedStopsAfterItsAfterrunAndIsProcessedToItsEnd) {
    Nastaveni::shared().zapis(PolozkyNastaveni::rezim, RezimDetekce::automaticky);
    emit app().zpravy().detektorZacatek(zoom());
    ASSERT_TRUE(test::dockejSUdalostmi([] { return stav().nahrava(); }));
    const QString id = stav().seance()->id;
    bez(20, 0.5);
    const double uvolneni = double(stav().seance()->zacatek.msecsTo(Hodiny::ted())) / 1000.0;
    emit app().zpravy().detektorKonec(zoom());
    ASSERT_TRUE(stav().dotaz());
    EXPECT_EQ(stav().dotaz()->druh, DotazNahravani::Druh::schuzkaSkoncila);
    EXPECT_TRUE(stav().nahrava());
    bez(299, 1);
    EXPECT_TRUE(stav().nahrava());
    bez(2, 0.5);
    EXPECT_FALSE(stav().nahrava());
    EXPECT_FALSE(stav().dotaz());
    EXPECT_EQ(meta(id)[QStringLiteral("zpracovatDo")].toDouble(), uvolneni);
    EXPECT_TRUE(test::dockej([&] { return fronta->obsahuje(id); }));
}

// A meeting whose application let go of the microphone but goes on playing:
// the question says so and shows no end while it plays, and once it has
// fallen silent counts five minutes down from its last sound.
TEST_F(Nahravani, TheMeetingEndQuestionFollowsWhetherTheApplicationStillPlays) {
    jadroDetekce().procesy[100] = {QStringLiteral("/opt/zoom/zoom"), 1, QStringLiteral("zoom")};
    Nastaveni::shared().zapis(PolozkyNastaveni::rezim, RezimDetekce::automaticky);
    emit app().zpravy().detektorZacatek(zoom());
    ASSERT_TRUE(test::dockejSUdalostmi([] { return stav().nahrava(); }));
    bez(20, 0.5);
    emit app().zpravy().detektorKonec(zoom());
    ASSERT_TRUE(stav().dotaz());
    ASSERT_TRUE(stav().dotaz()->vyprsi);
    const QDateTime prvniKonec = *stav().dotaz()->vyprsi;

    vzorekDetekce({{100, QString(), false, true}});
    bez(1);
    ASSERT_TRUE(stav().dotaz());
    EXPECT_EQ(stav().dotaz()->druh, DotazNahravani::Druh::schuzkaSkoncila);
    EXPECT_FALSE(stav().dotaz()->vyprsi);
    EXPECT_TRUE(stav().dotaz()->text.contains(u("ale pořád přehrává")))
        << stav().dotaz()->text.toStdString();

    vzorekDetekce({});
    bez(6);
    ASSERT_TRUE(stav().dotaz());
    ASSERT_TRUE(stav().dotaz()->vyprsi);
    EXPECT_GT(*stav().dotaz()->vyprsi, prvniKonec);
    EXPECT_TRUE(stav().dotaz()->text.contains(u("Mikrofon do té doby nahrává dál")));
    EXPECT_TRUE(stav().nahrava());
}

// A recording left silent on both tracks asks after 10 min and, unanswered
// for 5 min more, stops; its log line is the text people and tools look
// for, with ordinary spaces.
TEST_F(Nahravani, AForgottenSilentRecordingStopsFiveMinutesAfterItsQuestion) {
    zvuk->nastavSignal(mic, {test::SimulovanySignal::Druh::nuly});
    zvuk->nastavSignal(vystup, {test::SimulovanySignal::Druh::nuly});
    const test::TestovaciLog log;
    const QString id = zacni();
    bez(601, 1);
    ASSERT_TRUE(stav().dotaz());
    EXPECT_EQ(stav().dotaz()->druh, DotazNahravani::Druh::poradNahravas);
    EXPECT_TRUE(stav().nahrava());
    bez(301, 1);
    EXPECT_FALSE(stav().nahrava());
    const QString radky = log.nove();
    EXPECT_TRUE(radky.contains(u("Nahrávka ") + id + u(": 5 min bez odpovědi, zastavuji")))
        << radky.toStdString();
}

// Silent computer sound in a call: after more than 45 s the warning, and
// one notification however long it lasts; never in a recording by hand.
TEST_F(Nahravani, SilentComputerSoundWarnsOnceInACallAndNeverByHand) {
    test::SoukromaSbernice sbernice;
    ASSERT_TRUE(sbernice.bezi());
    test::TestovaciServerOznameni server(sbernice);
    ASSERT_TRUE(server.bezi()) << server.chyba().toStdString();
    zvuk->nastavSignal(vystup, {test::SimulovanySignal::Druh::nuly});
    const auto varovani = [&] {
        int n = 0;
        for (const QJsonObject& z : server.zaznamy()) {
            n += z[QStringLiteral("summary")].toString() == u("Nahrávání má problém") &&
                 z[QStringLiteral("body")].toString() == OvladacUpozorneni::zpravaTicho;
        }
        return n;
    };

    zacni();
    bez(60, 0.5);
    EXPECT_FALSE(stav().upozorneni());
    ovladace().nahravani.zastavit();

    hodiny.posun(1);
    zacni(zoom());
    bez(45.0);
    EXPECT_FALSE(stav().upozorneni());
    bez(0.2);
    EXPECT_EQ(stav().upozorneni(), OvladacUpozorneni::zpravaTicho);
    bez(60, 0.5);
    EXPECT_EQ(stav().upozorneni(), OvladacUpozorneni::zpravaTicho);
    ovladace().nahravani.zastavit();
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return varovani() >= 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(varovani(), 1);
}

// Once the call application has let go of the microphone the call is over:
// the afterrun's silence is expected and warns nobody, and what the
// recording warned about goes when the recording ends.
TEST_F(Nahravani, AnEndedCallWarnsOfNoSilenceAndTheRecordingsWarningsEndWithIt) {
    test::SoukromaSbernice sbernice;
    ASSERT_TRUE(sbernice.bezi());
    test::TestovaciServerOznameni server(sbernice);
    ASSERT_TRUE(server.bezi()) << server.chyba().toStdString();
    zvuk->nastavSignal(vystup, {test::SimulovanySignal::Druh::nuly});
    Nastaveni::shared().zapis(PolozkyNastaveni::rezim, RezimDetekce::automaticky);
    emit app().zpravy().detektorZacatek(zoom());
    ASSERT_TRUE(test::dockejSUdalostmi([] { return stav().nahrava(); }));
    bez(10, 0.5);
    emit app().zpravy().detektorKonec(zoom());
    ASSERT_TRUE(stav().dotaz());
    bez(60, 0.5);
    EXPECT_TRUE(stav().nahrava());
    EXPECT_FALSE(stav().upozorneni());
    QCoreApplication::processEvents();
    for (const QJsonObject& z : server.zaznamy()) {
        EXPECT_NE(z[QStringLiteral("body")].toString(), OvladacUpozorneni::zpravaTicho);
    }

    const QString problem = QStringLiteral("Mikrofon ztichl.");
    emit app().zpravy().nahravacChyba(problem);
    EXPECT_EQ(stav().upozorneni(), problem);
    ovladace().nahravani.zastavit();
    EXPECT_FALSE(stav().upozorneni());
}

// A stop before 3 s keeps nothing, and the user is told why nothing comes.
TEST_F(Nahravani, ARecordingTooShortToKeepTellsTheUser) {
    QStringList oznameni;
    const auto spojeni = QObject::connect(&ovladace().upozorneni, &OvladacUpozorneni::oznameni,
                                          [&](const QString& titulek, const QString& text) {
                                              oznameni.append(titulek + u'|' + text);
                                          });
    zacni();
    bez(1);
    ovladace().nahravani.zastavit();
    EXPECT_EQ(stav().upozorneni(), OvladacNahravani::zpravaKratka);
    EXPECT_EQ(oznameni, QStringList{u("Nahrávka se neuložila|") + OvladacNahravani::zpravaKratka});
    QObject::disconnect(spojeni);
}

// The recorder may report one segment file twice; the record lists it once.
TEST_F(Nahravani, ASegmentReportedTwiceIsListedOnce) {
    const QString id = zacni();
    bez(0.5);
    const Segment segment{Stopa::mic, QStringLiteral("mic-900.caf"), 1.5};
    emit app().zpravy().nahravacSegment(segment);
    emit app().zpravy().nahravacSegment(segment);
    EXPECT_EQ(stav().seance()->segmenty.count(segment), 1);
    EXPECT_EQ(Seance::nacti(id)->segmenty.count(segment), 1);
}

// A stop whose process ends at once (a quit while recording): the record on
// disk already lists every segment file the recorder wrote, also those
// whose report was still on its way to the main thread.
TEST_F(Nahravani, AStopListsEverySegmentFileEvenWhenTheProcessEndsRightAfter) {
    const QString id = zacni();
    for (int i = 0; i < 35; ++i) {
        zvuk->dodej(0.1);
        hodiny.posun(0.1);
        ovladace().nahravani.nahravac().dobehni();
    }
    ovladace().nahravani.zastavit();
    const auto seance = Seance::nacti(id);
    ASSERT_TRUE(seance);
    EXPECT_EQ(seance->stav, StavSeance::ceka);
    QStringList uvedene;
    for (const Segment& s : seance->segmenty) {
        uvedene.append(s.soubor);
    }
    uvedene.sort();
    const QStringList soubory =
        QDir(seance->slozka()).entryList({QStringLiteral("*.caf")}, QDir::Files, QDir::Name);
    EXPECT_EQ(soubory.size(), 2);
    EXPECT_EQ(uvedene, soubory);
    // The late reports then change nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(Seance::nacti(id)->segmenty.size(), soubory.size());
}

// A discarded recording goes to the Trash unprocessed, and a segment that
// the recorder reports afterwards changes nothing.
TEST_F(Nahravani, ADiscardedRecordingGoesToTheTrashUnprocessed) {
    const test::TestovaciLog log;
    const QString id = zacni();
    bez(4);
    ovladace().nahravani.zahodit();
    EXPECT_FALSE(stav().nahrava());
    EXPECT_FALSE(QDir(Cesty::nahravky()).exists(id));
    const QString kos =
        qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files/") + id;
    EXPECT_TRUE(QFileInfo::exists(kos + QStringLiteral("/meta.json"))) << kos.toStdString();
    EXPECT_TRUE(log.nove().contains(u("Nahrávka ") + id + u(" zahozena uživatelem")));
    emit app().zpravy().nahravacSegment(Segment{Stopa::mic, QStringLiteral("mic-901.caf"), 4});
    QCoreApplication::processEvents();
    EXPECT_FALSE(QDir(Cesty::nahravky()).exists(id));
    EXPECT_FALSE(fronta->obsahuje(id));
}

// A recorder problem is announced once per recording and again in the next;
// switching detection off detaches a detected call's recording, which goes
// on, and tells the user how to stop it: in the menu's window where the
// panel shows no tray icon.
TEST_F(Nahravani, ProblemsAreAnnouncedOncePerRecordingAndDetectionOffDetachesTheCall) {
    QStringList oznameni;
    const auto spojeni = QObject::connect(&ovladace().upozorneni, &OvladacUpozorneni::oznameni,
                                          [&](const QString& titulek, const QString& text) {
                                              oznameni.append(titulek + u'|' + text);
                                          });
    const QString problem = QStringLiteral("Mikrofon ztichl.");
    Nastaveni::shared().zapis(PolozkyNastaveni::rezim, RezimDetekce::automaticky);
    emit app().zpravy().detektorZacatek(zoom());
    ASSERT_TRUE(test::dockejSUdalostmi([] { return stav().nahrava(); }));
    emit app().zpravy().nahravacChyba(problem);
    emit app().zpravy().nahravacChyba(problem);
    EXPECT_EQ(stav().upozorneni(), problem);
    EXPECT_EQ(oznameni.count(u("Nahrávání má problém|") + problem), 1);

    // Where the panel shows no tray icon, the menu is in its window.
    stav().setBezListy(true);
    const auto sIkonou = qScopeGuard([] { stav().setBezListy(false); });
    Nastaveni::shared().zapis(PolozkyNastaveni::rezim, RezimDetekce::vypnuto);
    ASSERT_TRUE(test::dockejSUdalostmi([&] {
        return oznameni.contains(
            u("Hledání hovorů je vypnuté|Nahrávání běží dál a\u00A0samo neskončí. Zastav ho "
              "v\u00A0okně „Kvelo – nabídka“ nebo zkratkou\u00A0Ctrl+Alt+Super+R."));
    })) << oznameni.join(u'\n').toStdString();
    bez(2);
    emit app().zpravy().detektorKonec(zoom());
    EXPECT_TRUE(stav().nahrava()) << "no longer ends with the call";
    EXPECT_FALSE(stav().dotaz());
    ovladace().nahravani.zastavit();

    hodiny.posun(1);
    zacni();
    emit app().zpravy().nahravacChyba(problem);
    EXPECT_EQ(oznameni.count(u("Nahrávání má problém|") + problem), 2);
    QObject::disconnect(spojeni);
}

// The wizard's test recording: an attempt abandoned while its start waits
// for the permission never starts late; a running one stops itself at its
// cap; one that caught a call the user records goes on as that call's
// recording, which then ends with the call.
TEST_F(Nahravani, TheWizardsTestRecordingStartsOnlyWhileAwaitedStopsAtItsCapAndCanBecomeTheCall) {
    QStringList oznameni;
    const auto spojeni = QObject::connect(&ovladace().upozorneni, &OvladacUpozorneni::oznameni,
                                          [&](const QString& titulek, const QString& text) {
                                              oznameni.append(titulek + u'|' + text);
                                          });
    const auto zkusebni = [] {
        ovladace().nahravani.zacni(std::nullopt, std::nullopt, std::nullopt, true);
    };
    {
        const test::TestovaciLog log;
        zkusebni();
        EXPECT_TRUE(ovladace().zkusebni.startCeka());
        ovladace().zkusebni.zrus();
        EXPECT_FALSE(ovladace().zkusebni.startCeka());
        ASSERT_TRUE(test::dockejSUdalostmi([&] {
            return log.nove().contains(
                u("Zkušební nahrávka: povolení přišlo po zrušení pokusu, nahrávání nezačíná"));
        }));
        EXPECT_FALSE(stav().nahrava());
    }
    {
        const test::TestovaciLog log;
        zkusebni();
        ASSERT_TRUE(test::dockejSUdalostmi([] { return stav().nahrava(); }));
        const QString id = stav().seance()->id;
        EXPECT_FALSE(ovladace().zkusebni.startCeka());
        EXPECT_EQ(ovladace().zkusebni.seance(), id);
        EXPECT_EQ(meta(id)[QStringLiteral("zkusebni")], QJsonValue(true));
        bez(59, 1);
        EXPECT_TRUE(stav().nahrava());
        bez(1, 1);
        EXPECT_FALSE(stav().nahrava());
        EXPECT_FALSE(ovladace().zkusebni.seance());
        EXPECT_TRUE(
            log.nove().contains(u("Zkušební nahrávka ") + id + u(" běží přes 60 s, zastavuji ji")));
    }
    {
        hodiny.posun(1);
        Nastaveni::shared().zapis(PolozkyNastaveni::vzdyNahravat, {zoom().bundleID});
        zkusebni();
        ASSERT_TRUE(test::dockejSUdalostmi([] { return stav().nahrava(); }));
        const QString id = stav().seance()->id;
        oznameni.clear();
        emit app().zpravy().detektorZacatek(zoom());
        EXPECT_FALSE(ovladace().zkusebni.seance());
        EXPECT_EQ(stav().seance()->id, id);
        EXPECT_EQ(stav().seance()->bundleID, zoom().bundleID);
        EXPECT_FALSE(meta(id).contains(QStringLiteral("zkusebni")));
        EXPECT_EQ(oznameni, QStringList{u("Nahrávám hovor|Zkušební nahrávka pokračuje jako "
                                          "nahrávka schůzky. Skončí s\u00A0ní, nebo ji zastav "
                                          "v\u00A0panelu.")});
        bez(5, 0.5);
        emit app().zpravy().detektorKonec(zoom());
        ASSERT_TRUE(stav().dotaz());
        EXPECT_EQ(stav().dotaz()->druh, DotazNahravani::Druh::schuzkaSkoncila);
    }
    QObject::disconnect(spojeni);
}

}  // namespace
}  // namespace kvelo
