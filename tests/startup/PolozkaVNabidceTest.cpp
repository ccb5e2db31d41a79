/*
 * Runs a table of prepared data folders through the start-up handling of the desktop menu entry.
 * Each case gets its own root with one user folder and two system folders, is filled in, and is
 * then asked twice: `krok` names the decision and `priStartu` acts on the same folders. What is
 * left on disk is compared with the expected outcome, so a decision and an action that drift apart
 * make a case fail.
 */
#include "startup/PolozkaVNabidce.h"

#include "TestovaciDomov.h"
#include "TestovaciSoubory.h"
#include "brand/Nahledy.h"
#include "platform/spousteni/PolozkaPlochy.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using PolozkaVNabidce::Krok;

// The space in the folder name makes the path need quoting in the entry, so reading it back
// through `program()` tests the round trip too.
const QString tady = QStringLiteral("/opt/Kvelo App/bin/kvelo");
const QString polozka = QStringLiteral("/applications/kvelo.desktop");

// The installed entry, as `cmake --install` puts it.
const QByteArray nainstalovana =
    "[Desktop Entry]\nType=Application\nName=Kvelo\nExec=kvelo\nIcon=kvelo\n";

// Every case starts from an empty user data folder and an empty system one,
// prepared by `priprav`, and ends with the user's entry as `potom` says.
TEST(PolozkaVNabidce, ZapiseJenKdyzZadnaNeniNeboSeProgramPresunul) {
    enum class Potom { proTady, nezmenena, zadna };
    const struct {
        const char* nazev;
        std::function<void(const PolozkaVNabidce::MistaDat&)> priprav;
        Krok krok;
        Potom potom;
    } pripady[] = {
        {"nic nikde", [](const auto&) {}, Krok::zapsat, Potom::proTady},
        {"vlastní pro přesunutý program",
         [](const auto& m) {
             PolozkaVNabidce::zapis(m.uzivatele, QStringLiteral("/home/u/stare/kvelo"));
         },
         Krok::prepsat, Potom::proTady},
        {"vlastní bez ikony",
         [](const auto& m) {
             // Start from a complete entry for this program and take away one icon size: the entry
             // text is right, yet the missing 48x48 file alone calls for a rewrite.
             PolozkaVNabidce::zapis(m.uzivatele, tady);
             QFile::remove(m.uzivatele + QStringLiteral("/icons/hicolor/48x48/apps/kvelo.png"));
         },
         Krok::prepsat, Potom::proTady},
        {"vlastní pro tenhle program",
         [](const auto& m) { PolozkaVNabidce::zapis(m.uzivatele, tady); }, Krok::nic,
         Potom::nezmenena},
        {"nainstalovaná v systému",
         [](const auto& m) { test::zapisSoubor(m.systemova[1] + polozka, nainstalovana); },
         Krok::nainstalovana, Potom::zadna},
        {"nainstalovaná pro uživatele",
         [](const auto& m) { test::zapisSoubor(m.uzivatele + polozka, nainstalovana); },
         Krok::nainstalovana, Potom::nezmenena},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const QString koren = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("data"));
        const PolozkaVNabidce::MistaDat mista{
            koren + QStringLiteral("/uzivatel"),
            {koren + QStringLiteral("/usr/local/share"), koren + QStringLiteral("/usr/share")}};
        p.priprav(mista);
        // Read after `priprav` and before `priStartu`, so that an unchanged entry can be compared
        // byte for byte with what was there.
        const QByteArray pred = test::prectiSoubor(mista.uzivatele + polozka);
        EXPECT_EQ(PolozkaVNabidce::krok(mista, tady), p.krok);
        PolozkaVNabidce::priStartu(mista, tady);

        const auto po = PolozkaPlochy::cti(mista.uzivatele + polozka);
        switch (p.potom) {
            case Potom::zadna:
                EXPECT_FALSE(po);
                EXPECT_FALSE(QFileInfo::exists(mista.uzivatele + QStringLiteral("/icons")));
                break;
            case Potom::nezmenena:
                EXPECT_EQ(test::prectiSoubor(mista.uzivatele + polozka), pred);
                break;
            case Potom::proTady:
                // `po` is dereferenced below, so a missing entry has to end the test here.
                ASSERT_TRUE(po);
                EXPECT_EQ(po->program(), tady);
                EXPECT_EQ(po->klice.value(QStringLiteral("Icon")), QStringLiteral("kvelo"));
                EXPECT_EQ(po->klice.value(QStringLiteral("Name")), QStringLiteral("Kvelo"));
                for (const int velikost : KveloZnacka::velikostiIkon) {
                    // Both `%1` take the size, for example icons/hicolor/48x48/apps/kvelo.png. A
                    // missing or unreadable file loads as a null image of size 0x0 and fails the
                    // comparison.
                    const QImage ikona(
                        mista.uzivatele +
                        QStringLiteral("/icons/hicolor/%1x%1/apps/kvelo.png").arg(velikost));
                    EXPECT_EQ(ikona.size(), QSize(velikost, velikost));
                }
                EXPECT_EQ(PolozkaVNabidce::krok(mista, tady), Krok::nic)
                    << "the next start leaves it alone";
                break;
        }
    }
}

}  // namespace
}  // namespace kvelo
