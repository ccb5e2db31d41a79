#include "core/KliceNastaveni.h"
#include "core/Nastaveni.h"

#include "Cekani.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace kvelo {
namespace {

// The settings are assigned on the main thread (the settings window, the
// start) and read on the recorder's, the processing's and the naming's
// threads: before a transcript leaves the computer, the consent check reads
// the cloud-naming switch from the shared settings object and the consent
// straight from the domain. Under ThreadSanitizer every such read is ordered
// against the writes; in every build each read gives a value that was
// assigned, whole.
TEST(CteniNastaveni, ThreadsReadWhatTheMainThreadAssigns) {
    const QString slozky[] = {QStringLiteral("/tmp/prepisy-a"), QStringLiteral("/tmp/prepisy-b")};
    const QStringList aplikace[] = {
        {QStringLiteral("us.zoom.xos"), QStringLiteral("com.microsoft.teams2")},
        {QStringLiteral("org.mozilla.firefox")}};
    std::atomic<bool> konec = false;
    std::atomic<int> cteni = 0;
    std::atomic<int> spatne = 0;
    // The readers come first: the shared object may be made on one of them,
    // as when processing asks before the start has read any setting.
    std::vector<std::thread> ctenari;
    for (int i = 0; i < 3; ++i) {
        ctenari.emplace_back([&] {
            const QString puvodniSlozka = Nastaveni::shared().cti(PolozkyNastaveni::slozkaPrepisu);
            const QStringList puvodniAplikace = Nastaveni::shared().cti(PolozkyNastaveni::vzdyNahravat);
            while (!konec) {
                [[maybe_unused]] const bool prepinac =
                    Nastaveni::shared().cti(PolozkyNastaveni::pojmenovatPresClaude);
                [[maybe_unused]] const std::optional<bool> souhlas =
                    Nastaveni::domena().logicka(KliceNastaveni::pruvodce::pojmenovaniVCloudu);
                const QString slozka = Nastaveni::shared().cti(PolozkyNastaveni::slozkaPrepisu);
                const QStringList vzdy = Nastaveni::shared().cti(PolozkyNastaveni::vzdyNahravat);
                const bool platna =
                    (slozka == slozky[0] || slozka == slozky[1] || slozka == puvodniSlozka) &&
                    (vzdy == aplikace[0] || vzdy == aplikace[1] ||
                     vzdy == puvodniAplikace);
                spatne += platna ? 0 : 1;
                ++cteni;
            }
        });
    }
    ASSERT_TRUE(test::dockej([&] { return cteni > 0; }));

    Nastaveni& nastaveni = Nastaveni::shared();
    DomenaNastaveni& domena = Nastaveni::domena();
    const bool prepinac = nastaveni.cti(PolozkyNastaveni::pojmenovatPresClaude);
    const QString slozka = nastaveni.cti(PolozkyNastaveni::slozkaPrepisu);
    const QStringList vzdy = nastaveni.cti(PolozkyNastaveni::vzdyNahravat);
    const std::optional<bool> souhlas =
        domena.logicka(KliceNastaveni::pruvodce::pojmenovaniVCloudu);
    for (int i = 0; i < 60; ++i) {
        const bool zapnout = i % 2 == 0;
        // As the settings window's switch does: the setting, then the
        // consent that follows it.
        nastaveni.zapis(PolozkyNastaveni::pojmenovatPresClaude, zapnout);
        domena.nastavLogickou(KliceNastaveni::pruvodce::pojmenovaniVCloudu, zapnout);
        nastaveni.zapis(PolozkyNastaveni::slozkaPrepisu, slozky[i % 2]);
        nastaveni.zapis(PolozkyNastaveni::vzdyNahravat, aplikace[i % 2]);
    }
    const int poZapisech = cteni;
    EXPECT_TRUE(test::dockej([&] { return cteni > poZapisech; }));
    konec = true;
    for (std::thread& t : ctenari) {
        t.join();
    }
    EXPECT_EQ(spatne, 0);

    nastaveni.zapis(PolozkyNastaveni::pojmenovatPresClaude, prepinac);
    nastaveni.zapis(PolozkyNastaveni::slozkaPrepisu, slozka);
    nastaveni.zapis(PolozkyNastaveni::vzdyNahravat, vzdy);
    if (souhlas) {
        domena.nastavLogickou(KliceNastaveni::pruvodce::pojmenovaniVCloudu, *souhlas);
    } else {
        domena.odeber(KliceNastaveni::pruvodce::pojmenovaniVCloudu);
    }
}

}  // namespace
}  // namespace kvelo
