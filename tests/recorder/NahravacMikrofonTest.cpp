/*
 * Runs the recorder's microphone side against a simulated sound system and a clock the tests move
 * by hand. Devices are added to the simulation, starts can be made to fail there, and the
 * resulting restarts, messages and log lines are read back from the surrounding helper. Work on
 * the microphone object goes through naMic, which also brings its results out to the test. Changes
 * of a device arrive as notifications, so those tests call dobehni() before they look at the
 * planned restarts.
 */
#include "recorder/NahravacMikrofon.h"

#include "SimulovanyZvukovySystem.h"
#include "StranyNahravace.h"
#include "TestovaciDomov.h"
#include "TestovaciHodiny.h"
#include "Zvuk.h"
#include "recorder/NahravacChyba.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using test::SimulovanyZvukovySystem;

// Two tests compare this text exactly, so the no-break spaces have to match as well.
const QString zpravaVypadl = QStringLiteral(
    "Mikrofon přestal dodávat zvuk. Nahrávání běží dál a\u00A0mikrofon se zkouší připojit znovu; "
    "zkontroluj vstup v\u00A0Nastavení systému\u00A0›\u00A0Zvuk.");

class NahravacMikrofonTest : public ::testing::Test {
protected:
    // Only hands over the track; no source runs until a test calls spust() or restartuj().
    NahravacMikrofonTest() {
        strany.naMic([&] { strany.mic->zacni(stopa); });
    }

    // Starts one source; the failure's kind when it throws.
    std::optional<NahravacChyba::Druh> spust() {
        // The exception is caught inside the task and carried out as a value, so it does not have
        // to cross naMic. An empty result means the start went through; exceptions of another type
        // are not caught here.
        std::optional<NahravacChyba::Druh> chyba;
        strany.naMic([&] {
            try {
                strany.mic->spustMikrofon();
            } catch (const NahravacChyba& e) {
                chyba = e.druh();
            }
        });
        return chyba;
    }

    // Passing true reports a silent microphone and counts towards the switch to the built-in
    // input; false and nullopt are the restarts for other reasons.
    void restartuj(std::optional<bool> mrtvy) {
        strany.naMic([&] { strany.mic->restartujMic(mrtvy); });
    }

    // `sekund` of capture: the clock moves on and every stream delivers.
    void dodej(double sekund) {
        // The clock moves first, so the sound arrives at the later time, and the track is written
        // out last, before a test looks at its file.
        hodiny.posun(sekund);
        sim->dodej(sekund);
        stopa->dopis();
    }

    std::vector<NahravacMikrofon::Zdroj> zdroje() {
        std::vector<NahravacMikrofon::Zdroj> z;
        // The list is copied on the microphone's side, so a later start or stop does not show in a
        // copy taken earlier.
        strany.naMic([&] { z = strany.mic->micZdroje; });
        return z;
    }

    QString log() const { return test::logOd(znacka); }

    // Members are built in this order: the clock and the simulation have to exist before strany,
    // and strany before the track it creates.
    test::TestovaciHodiny hodiny;
    std::shared_ptr<SimulovanyZvukovySystem> sim = std::make_shared<SimulovanyZvukovySystem>();
    test::StranyNahravace strany{sim};
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("mic"));
    std::shared_ptr<NahravacStopa> stopa = strany.stopa(Stopa::mic, slozka);
    // Taken last in the set-up, so log() returns only what was written after it and messages of
    // earlier tests cannot match.
    const qsizetype znacka = test::logText().size();
};

// Which input the microphone records.
TEST_F(NahravacMikrofonTest, CilovyVstup) {
    enum class Vychozi { usb, zadny, zmizely };
    struct Pripad {
        const char* nazev;
        Vychozi vychozi;
        bool vestaveny;
        bool vestavenyMic;
        const char* ocekavany;  // uid, or nullptr for none
    };
    // The USB input is present in each row, even in the last one, where the answer is none: an
    // input that is neither the default nor built in is not picked on its own. Asking for the
    // built-in one without having it falls back to the default.
    const Pripad pripady[] = {
        {"the default input", Vychozi::usb, true, false, "usb"},
        {"no default input: the built-in one", Vychozi::zadny, true, false, "vestaveny"},
        {"the default input gone: the built-in one", Vychozi::zmizely, true, false, "vestaveny"},
        {"switched to the built-in one", Vychozi::usb, true, true, "vestaveny"},
        {"switched but there is none", Vychozi::usb, false, true, "usb"},
        {"nothing at all", Vychozi::zadny, false, false, nullptr},
    };
    // Each row gets its own system, so devices of one row cannot serve as a fallback in the next.
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        auto s = std::make_shared<SimulovanyZvukovySystem>();
        test::StranyNahravace st(s);
        const quint32 usb = s->pridej(SimulovanyZvukovySystem::vstup(QStringLiteral("usb")));
        // A built-in output comes first and must not count as an input.
        s->pridej(SimulovanyZvukovySystem::vystup(QStringLiteral("repro"), PrenosZvuku::vestaveny));
        if (p.vestaveny) {
            s->pridej(SimulovanyZvukovySystem::vstup(QStringLiteral("vestaveny"),
                                                     PrenosZvuku::vestaveny));
        }
        // No device has the id 777, so this default points at one that is gone.
        s->nastavVychozi(p.vychozi == Vychozi::usb       ? std::optional(usb)
                         : p.vychozi == Vychozi::zmizely ? std::optional(777U)
                                                         : std::nullopt,
                         std::nullopt);
        std::optional<QString> uid;
        st.naMic([&] {
            st.mic->vestavenyMic = p.vestavenyMic;
            if (const std::optional<quint32> cil = st.mic->cilovyVstup()) {
                // Reads the uid through the returned id, so an id without a device, such as 777,
                // must not come back from cilovyVstup().
                uid = s->pristroj(*cil)->uid;
            }
        });
        EXPECT_EQ(uid, p.ocekavany ? std::optional(QString::fromUtf8(p.ocekavany)) : std::nullopt);
    }
}

TEST_F(NahravacMikrofonTest, BezVstupuHodiZadnyMikrofonANicNespousti) {
    sim->pridej(SimulovanyZvukovySystem::vystup(QStringLiteral("repro")));
    // A missing input has its own kind, apart from mikrofon for a start that failed, and is found
    // before the sound system is asked to start anything.
    EXPECT_EQ(spust(), NahravacChyba::Druh::zadnyMikrofon);
    EXPECT_EQ(sim->pocetStartu(), 0);
    EXPECT_TRUE(zdroje().empty());
}

TEST_F(NahravacMikrofonTest, ZdrojZapisujeZvukZarizeniDoStopy) {
    const quint32 usb = sim->pridej(SimulovanyZvukovySystem::vstup(QStringLiteral("usb")));
    sim->nastavVychozi(usb, std::nullopt);
    ASSERT_EQ(spust(), std::nullopt);
    dodej(0.5);
    EXPECT_EQ(stopa->stav(zdroje().at(0)->id), NahravacStavZdroje::aktivni);
    // Half a second at 48000 Hz is 24000 frames; the limit is built on 20000, which leaves room
    // for sound not yet in the file.
    EXPECT_GT(QFileInfo(slozka + QStringLiteral("/mic-001.caf")).size(), 68 + 2 * 20000);
    EXPECT_TRUE(log().contains(
        QStringLiteral("Nahrávač: mikrofon běží (přímý stream, 48000 Hz, 1 k, „Mikrofon usb“)")))
        << log().toStdString();
}

// A failing start while an older source still records: the old one goes on
// and the failure is thrown for the restart logic; the third failure in a
// row moves the microphone to the engine for the rest of the recording.
TEST_F(NahravacMikrofonTest, SelhaniVedleZivehoZdrojeAPakEngine) {
    const quint32 usb = sim->pridej(SimulovanyZvukovySystem::vstup(QStringLiteral("usb")));
    sim->nastavVychozi(usb, std::nullopt);
    ASSERT_EQ(spust(), std::nullopt);
    dodej(0.1);
    // The next three starts fail. With an older source alive each spust() uses up one of them, and
    // the engine start that follows the third goes through.
    sim->selzeStart(stavBezObjektu, 3);
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(spust(), NahravacChyba::Druh::mikrofon);
        // The old source must keep delivering between the attempts, because its being alive is
        // what makes the failure a retry instead of an immediate move to the engine.
        dodej(0.1);
        EXPECT_EQ(zdroje().size(), 1U);
    }
    EXPECT_TRUE(log().contains(QStringLiteral("nahrává dál předchozí spuštění, zkusím znovu")));
    // The third direct failure and the change to the engine happen within this one call, so the
    // caller sees no error.
    EXPECT_EQ(spust(), std::nullopt);
    bool presEngine = false;
    strany.naMic([&] { presEngine = strany.mic->micPresEngine; });
    EXPECT_TRUE(presEngine);
    EXPECT_TRUE(log().contains(QStringLiteral(
        "Nahrávač: přímý stream mikrofonu 3× po sobě selhal, do konce nahrávky záložní "
        "stream")));
    // The engine source joins the old one instead of replacing it at once.
    ASSERT_EQ(zdroje().size(), 2U);
    EXPECT_TRUE(zdroje().back()->presEngine);
}

// What a change of the device makes the microphone do.
TEST_F(NahravacMikrofonTest, ZmenyZarizeniPlanujiRestart) {
    struct Pripad {
        const char* nazev;
        // Gets the device by value: a row edits its copy and hands it back through zmen(), which
        // is what triggers the notification.
        std::function<void(SimulovanyZvukovySystem&, ZvukovyPristroj)> zmena;
        std::vector<test::StranyNahravace::Restart> restarty;
    };
    // A lost device asks for a restart at once, a changed format after 0.3 seconds. Muting leaves
    // the stream's format alone, so its list stays empty.
    const Pripad pripady[] = {
        {"gone",
         [](auto& s, auto p) { s.odeber(p.id); },
         {{QStringLiteral("vstupní zařízení zmizelo"), 0, true}}},
        {"new rate",
         [](auto& s, auto p) {
             p.frekvence = 44100;
             s.zmen(p);
         },
         {{QStringLiteral("změna frekvence mikrofonu"), 0.3, true}}},
        {"new channels",
         [](auto& s, auto p) {
             p.kanaly = 2;
             s.zmen(p);
         },
         {{QStringLiteral("změna kanálů mikrofonu"), 0.3, true}}},
        {"only muted",
         [](auto& s, auto p) {
             p.ztlumen = true;
             s.zmen(p);
         },
         {}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        auto s = std::make_shared<SimulovanyZvukovySystem>();
        test::StranyNahravace st(s);
        // A folder for each row, so the tracks do not write to the same file.
        const auto t = st.stopa(Stopa::mic, slozka + QLatin1Char('/') + p.nazev);
        const quint32 usb = s->pridej(SimulovanyZvukovySystem::vstup(QStringLiteral("usb")));
        s->nastavVychozi(usb, std::nullopt);
        st.naMic([&] {
            st.mic->zacni(t);
            st.mic->spustMikrofon();
        });
        p.zmena(*s, *s->pristroj(usb));
        // Lets the notification be handled first; without it the list could be read before the
        // restart is planned.
        st.dobehni();
        EXPECT_EQ(st.restartyMic(), p.restarty);
    }
}

// Two restarts in a row for a silent microphone move to the built-in input
// and tell the user; the third tells that the microphone stopped.
TEST_F(NahravacMikrofonTest, MrtvyMikrofonPrejdeNaVestavenyAPakHlasiVypadek) {
    const quint32 usb = sim->pridej(SimulovanyZvukovySystem::vstup(QStringLiteral("usb")));
    const quint32 vestaveny = sim->pridej(
        SimulovanyZvukovySystem::vstup(QStringLiteral("vestaveny"), PrenosZvuku::vestaveny));
    sim->nastavVychozi(usb, std::nullopt);
    ASSERT_EQ(spust(), std::nullopt);
    restartuj(true);
    // One silent restart is not yet worth a message or a change of input.
    EXPECT_TRUE(strany.hlaseni().isEmpty());
    restartuj(true);
    // The USB input is still the system default here, so the switch to the built-in one has to
    // outrank it.
    EXPECT_EQ(zdroje().back()->zarizeni, vestaveny);
    EXPECT_EQ(strany.hlaseni(), QStringList{QStringLiteral(
                                    "Mikrofon „Mikrofon usb“ nedodává zvuk, stopa Já se teď "
                                    "nahrává z\u00A0vestavěného mikrofonu. Zkontroluj vstup v\u00A0"
                                    "Nastavení systému\u00A0›\u00A0Zvuk.")});
    restartuj(true);
    EXPECT_EQ(strany.hlaseni().size(), 2);
    EXPECT_EQ(strany.hlaseni().back(), zpravaVypadl);
}

// With no live source, a failed restart is tried again 0.5 s later, twice;
// the third failure is told to the user.
TEST_F(NahravacMikrofonTest, NeuspesnyRestartZkusiZnovuAPakHlasi) {
    // No device was added, so each restart fails for want of an input.
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        restartuj(std::nullopt);
        const auto odlozene = strany.odlozene();
        if (i <= 2) {
            ASSERT_EQ(odlozene.size(), 1U);
            EXPECT_EQ(odlozene[0].za, 0.5);
            // Running the delayed task by hand only records a restart, so restartovano() holds 1
            // and then 2 entries. The failures themselves come from the restartuj() call at the
            // top of each round.
            odlozene[0].ukol();
            EXPECT_EQ(strany.restartovano().size(), static_cast<std::size_t>(i));
            EXPECT_TRUE(strany.hlaseni().isEmpty());
        } else {
            // After the third failure no further attempt is queued, and the message takes its
            // place.
            EXPECT_TRUE(odlozene.empty());
            EXPECT_EQ(strany.hlaseni(), QStringList{zpravaVypadl});
        }
    }
    EXPECT_TRUE(log().contains(QStringLiteral("Nahrávač: mikrofon se znovu nespustil (3×): ")));
}

TEST_F(NahravacMikrofonTest, NovyEngineUkonciStaryAZmenaVychozihoVstupuPlanujeKontrolu) {
    strany.vynutitEngine = true;
    // The fixture already called zacni() before the engine was forced, so it is called again with
    // the setting in place.
    strany.naMic([&] { strany.mic->zacni(stopa); });
    const quint32 usb = sim->pridej(SimulovanyZvukovySystem::vstup(QStringLiteral("usb")));
    const quint32 druhy = sim->pridej(SimulovanyZvukovySystem::vstup(QStringLiteral("druhy")));
    sim->nastavVychozi(usb, std::nullopt);
    ASSERT_EQ(spust(), std::nullopt);
    // Unlike a direct stream, a second engine does not run beside the first: one source and one
    // recording remain.
    ASSERT_EQ(spust(), std::nullopt);
    EXPECT_EQ(zdroje().size(), 1U);
    EXPECT_EQ(sim->pocetZaznamu(), 1);
    EXPECT_TRUE(log().contains(QStringLiteral("Nahrávač: mikrofon běží (záložní stream, ")));

    sim->nastavVychozi(druhy, std::nullopt);
    // Letting the first change finish before the second keeps them as two separate entries with
    // their own delays.
    strany.dobehni();
    // With no input left the engine stands: the check comes sooner.
    sim->nastavVychozi(std::nullopt, std::nullopt);
    strany.dobehni();
    EXPECT_EQ(strany.restartyMic(),
              (std::vector<test::StranyNahravace::Restart>{
                  {QStringLiteral("změna konfigurace mikrofonu"), 0.5, true},
                  {QStringLiteral("změna konfigurace mikrofonu, engine stojí"), 0.25, true}}));
}

TEST_F(NahravacMikrofonTest, RestartNaSluchatkachZkontrolujeZvukPocitace) {
    ZvukovyPristroj sluchatka = SimulovanyZvukovySystem::vystup(QStringLiteral("sluchatka"));
    // An output that also has an input is what makes this device count as headphones, although the
    // microphone records from the USB input.
    sluchatka.sVstupem = true;
    const quint32 vystup = sim->pridej(sluchatka);
    const quint32 usb = sim->pridej(SimulovanyZvukovySystem::vstup(QStringLiteral("usb")));
    sim->nastavVychozi(usb, vystup);
    restartuj(false);
    // The check is planned for the computer's sound, not for the microphone, and 1.5 seconds
    // later.
    EXPECT_EQ(strany.restartySystemu(),
              (std::vector<test::StranyNahravace::Restart>{
                  {QStringLiteral("restart mikrofonu na sluchátkách"), 1.5, true}}));
}

// Nothing keeps running after a stop or a failed start: no stream, no
// listener, no engine watch.
TEST_F(NahravacMikrofonTest, PoZastaveniANeuspesnemStartuNicNebezi) {
    const quint32 usb = sim->pridej(SimulovanyZvukovySystem::vstup(QStringLiteral("usb")));
    sim->nastavVychozi(usb, std::nullopt);
    // Two failures are needed because with no older source one call tries the direct stream and
    // then the engine. Both are used up here, so the next start is direct again.
    sim->selzeStart(stavBezZarizeni, 2);
    EXPECT_EQ(spust(), NahravacChyba::Druh::mikrofon);
    EXPECT_EQ(sim->pocetZaznamu(), 0);
    EXPECT_EQ(sim->pocetOdberu(), 0);

    ASSERT_EQ(spust(), std::nullopt);
    // Forces the second source onto the engine. The direct one stays beside it, so ukonci() has
    // two recordings and two listeners of different kinds to end.
    strany.naMic([&] { strany.mic->micPresEngine = true; });
    ASSERT_EQ(spust(), std::nullopt);
    EXPECT_EQ(sim->pocetZaznamu(), 2);
    EXPECT_EQ(sim->pocetOdberu(), 2);
    strany.naMic([&] { strany.mic->ukonci(); });
    EXPECT_EQ(sim->pocetZaznamu(), 0);
    EXPECT_EQ(sim->pocetOdberu(), 0);
}

}  // namespace
}  // namespace kvelo
