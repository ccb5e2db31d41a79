/*
 * Drives the computer-sound half of the recorder against a simulated sound server and a hand-moved
 * clock. The tests set up a default output, or a missing one, start capture on the system side's
 * own context, and then check what came out: the segment file, the log, user messages, postponed
 * tasks and requested restarts. Postponed tasks do not run by themselves here; a test runs them,
 * so each retry round can be examined separately.
 */
#include "recorder/NahravacSystem.h"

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

const QString zpravaNezachyceno = QStringLiteral(
    "Zvuk počítače se nepodařilo zachytit, stopa Ostatní se zatím nenahrává. Mikrofon se "
    "nahrává dál a\u00A0zvuk počítače se zkouší připojit znovu.");

class NahravacSystemTest : public ::testing::Test {
protected:
    // The track has to be handed over before any spustSystem() call, so it is done here for every
    // test.
    NahravacSystemTest() {
        strany.naSystemu([&] { strany.system->zacni(stopa); });
    }

    quint32 pridejVystup() {
        const quint32 id = sim->pridej(SimulovanyZvukovySystem::vystup(QStringLiteral("a")));
        sim->nastavVychozi(std::nullopt, id);
        return id;
    }

    void spust() {
        strany.naSystemu([&] { strany.system->spustSystem(); });
    }

    // The order matters: the clock moves first, the samples follow, and dopis() comes last so that
    // file sizes can be checked straight afterwards.
    void dodej(double sekund) {
        hodiny.posun(sekund);
        sim->dodej(sekund);
        stopa->dopis();
    }

    // The count is written through a reference to a local, so this relies on naSystemu() finishing
    // the lambda before it returns.
    std::size_t pocetZdroju() {
        std::size_t n = 0;
        strany.naSystemu([&] { n = strany.system->systemZdroje.size(); });
        return n;
    }

    QString log() const { return test::logOd(znacka); }

    test::TestovaciHodiny hodiny;
    // Members initialise in declaration order: strany needs sim, and stopa needs both strany and
    // slozka.
    std::shared_ptr<SimulovanyZvukovySystem> sim = std::make_shared<SimulovanyZvukovySystem>();
    test::StranyNahravace strany{sim};
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("system"));
    std::shared_ptr<NahravacStopa> stopa = strany.stopa(Stopa::system, slozka);
    // Declared last, so log() leaves out whatever building the other members wrote.
    const qsizetype znacka = test::logText().size();
};

TEST_F(NahravacSystemTest, MonitorVychozihoVystupuZapisujeDoStopy) {
    pridejVystup();
    spust();
    ASSERT_EQ(pocetZdroju(), 1U);
    dodej(0.5);
    // Half a second at 48000 Hz is 24000 frames; the bound asks for only 20000, leaving slack for
    // samples not yet written.
    EXPECT_GT(QFileInfo(slozka + QStringLiteral("/system-001.caf")).size(), 68 + 4 * 20000);
    EXPECT_TRUE(strany.hlaseni().isEmpty());
    EXPECT_TRUE(log().contains(QStringLiteral(
        ", 48000 Hz, 2 k, prokl. (výstup 48000 Hz), spuštění záznamu 0.00 s, vynechán proces "
        "žádný")))
        << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("Nahrávač: zvuk počítače běží („Výstup a“)")));
}

TEST_F(NahravacSystemTest, BezVychozihoVystupuHlasiHnedANezkousiZnovu) {
    spust();
    EXPECT_EQ(strany.hlaseni(), QStringList{NahravacChyba::zadnyVystup().popis()});
    EXPECT_TRUE(strany.odlozene().empty());
    EXPECT_TRUE(strany.cekani().empty());
    EXPECT_EQ(sim->pocetStartu(), 0);
}

// An output that is not there: three attempts 0.2 s apart, then retries
// after 0.5 s and 1.0 s, then the report.
TEST_F(NahravacSystemTest, NezivyVystupZkousiAPakHlasi) {
    // No device has this id, so a default is named but cannot be found, unlike the case with no
    // default, which is reported without retrying.
    sim->nastavVychozi(std::nullopt, 999);
    for (int kolo = 1; kolo <= 3; ++kolo) {
        SCOPED_TRACE(kolo);
        spust();
        // Three attempts have two pauses between them and the list accumulates over rounds: 2, 4,
        // then 6.
        EXPECT_EQ(strany.cekani().size(), static_cast<std::size_t>(2 * kolo));
        const auto odlozene = strany.odlozene();
        if (kolo < 3) {
            ASSERT_EQ(odlozene.size(), 1U);
            EXPECT_EQ(odlozene[0].za, kolo == 1 ? 0.5 : 1.0);
            // The task only requests a restart; the next pass's spust() makes the new attempts.
            odlozene[0].ukol();
            EXPECT_EQ(strany.restartovano().back(), false);
            EXPECT_TRUE(strany.hlaseni().isEmpty());
        } else {
            EXPECT_TRUE(odlozene.empty());
            EXPECT_EQ(strany.hlaseni(), QStringList{zpravaNezachyceno});
        }
    }
    EXPECT_EQ(strany.cekani().front(), 0.2);
}

// Permission denied: said once; the capture that then fails fails for the
// permission, with the same text, and is not retried.
TEST_F(NahravacSystemTest, OdmitnutePovoleni) {
    pridejVystup();
    sim->nastavPovoleni(PovoleniZachytu::odmitnuto);
    sim->selzeStart(5, 1);
    spust();
    EXPECT_TRUE(log().contains(
        QStringLiteral("Nahrávač: povolení „Nahrávání systémového zvuku“ je odmítnuté")));
    EXPECT_EQ(strany.hlaseni(), QStringList{zpravaPovoleniSystemu()});
    EXPECT_TRUE(strany.odlozene().empty());
    // Starts false, so the check passes only if the lambda really read a set flag.
    bool neniCoZkouset = false;
    strany.naSystemu([&] { neniCoZkouset = strany.system->systemNeniCoZkouset; });
    EXPECT_TRUE(neniCoZkouset);
}

TEST_F(NahravacSystemTest, NovyZdrojNejdeAleStaryNahravaDal) {
    pridejVystup();
    spust();
    dodej(0.2);
    // Set only after the first source runs, so just its replacement fails.
    sim->selzeStart(12, 1);
    spust();
    EXPECT_TRUE(log().contains(QStringLiteral(
        "Nahrávač: nový monitor výstupu se nepodařilo spustit, zvuk počítače nahrává dál "
        "předchozí (záznam ")));
    EXPECT_TRUE(strany.hlaseni().isEmpty());
    EXPECT_EQ(pocetZdroju(), 1U);
}

// A vanished output makes the source broken: the restart is due at once and
// is not skipped.
TEST_F(NahravacSystemTest, ZmizelyVystupPlanujeOkamzityRestart) {
    const quint32 vystup = pridejVystup();
    spust();
    sim->odeber(vystup);
    strany.dobehni();
    EXPECT_EQ(strany.restartySystemu(),
              (std::vector<test::StranyNahravace::Restart>{
                  {QStringLiteral("výstupní zařízení zmizelo"), 0, false}}));
}

// With the switch set, a rebuild stops the old sources first; a stop leaves
// nothing running.
TEST_F(NahravacSystemTest, PostaruAZastaveniNenechajiNicBezet) {
    pridejVystup();
    spust();
    spust();
    // Without the switch, the old recording still runs beside the new one.
    EXPECT_EQ(sim->pocetZaznamu(), 2);
    strany.postaru = true;
    spust();
    EXPECT_EQ(sim->pocetZaznamu(), 1);
    EXPECT_EQ(sim->pocetOdberu(), 1);
    strany.naSystemu([&] { strany.system->ukonci(); });
    EXPECT_EQ(sim->pocetZaznamu(), 0);
    EXPECT_EQ(sim->pocetOdberu(), 0);
}

}  // namespace
}  // namespace kvelo
