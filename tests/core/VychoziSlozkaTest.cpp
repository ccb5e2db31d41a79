/*
 * Follows the default folder for transcripts from the first start, which picks the iCloud
 * container or Documents and stores the folder with its source, through later starts, the wait for
 * a first write and the check that the container is still there. The fixture's tests share one
 * settings domain, whose three keys SetUp clears, and several steer the lookup through environment
 * variables held by Promenna. Asynchronous calls answer through a callback, for which the tests
 * pump events when it does not come at once. Tests without the fixture pass their folders and
 * state as arguments.
 */
#include "core/VychoziSlozka.h"

#include "core/Cesty.h"
#include "core/KliceNastaveni.h"
#include "core/Log.h"
#include "core/Nastaveni.h"

#include "Cekani.h"
#include "TestovaciDomov.h"
#include "TestovaciLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdlib>

namespace kvelo {
namespace {

using VychoziSlozka::Volba;

// Sets or removes one environment variable for the life of the object.
class Promenna {
public:
    // nullopt removes the variable, which is not the same as giving it an empty value. The old
    // value is copied before the change, since setenv may invalidate the pointer getenv returned.
    Promenna(const char* nazev, const std::optional<QString>& hodnota) : nazev_(nazev) {
        if (const char* puvodni = std::getenv(nazev)) {
            puvodni_ = QByteArray(puvodni);
        }
        if (hodnota) {
            ::setenv(nazev, QFile::encodeName(*hodnota).constData(), 1);
        } else {
            ::unsetenv(nazev);
        }
    }
    // Runs on an early return from a failed ASSERT too, so one case does not leak into the next. A
    // variable that was not set before is removed rather than left empty.
    ~Promenna() {
        if (puvodni_) {
            ::setenv(nazev_, puvodni_->constData(), 1);
        } else {
            ::unsetenv(nazev_);
        }
    }

private:
    // Not copied, so the name must outlive the object; the string literals passed here do.
    const char* nazev_;
    std::optional<QByteArray> puvodni_;
};

// Every test starts as a first start: no folder, no source, nothing created.
class VychoziSlozkaTest : public ::testing::Test {
protected:
    // Table tests also call this between rows, because a folder stored by one row would turn the
    // next into a later start.
    void SetUp() override {
        for (const QString& klic :
             {QStringLiteral("slozkaPrepisu"), KliceNastaveni::slozkaPrepisuVychozi,
              KliceNastaveni::slozkaPrepisuZalozena}) {
            d().odeber(klic);
        }
    }
    static DomenaNastaveni& d() { return Nastaveni::domena(); }

    // Pumps events until the callback has run, then hands its answer back as a plain value.
    // nullopt also comes back if the wait runs out; the failed expectation tells the two apart.
    // ASSERT cannot be used here, as it needs a function returning void.
    std::optional<Volba> spustPrvniStart() {
        bool hotovo = false;
        std::optional<Volba> volba;
        VychoziSlozka::priStartu([&](std::optional<Volba> v) {
            volba = v;
            hotovo = true;
        });
        EXPECT_TRUE(test::dockejSUdalostmi([&] { return hotovo; }));
        return volba;
    }
};

TEST_F(VychoziSlozkaTest, FirstStartChoosesAndStoresTheDefault) {
    const QString kontejner =
        test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("iCloud~com~kvelo"));
    // KVELO_TEST_ICLOUD has three states: missing and "neni" both lead to the Documents default,
    // while a path is taken as the container itself. With a path, the folder chosen is its
    // Documents subfolder and the source is icloud.
    const struct {
        const char* pripad;
        std::optional<QString> testICloud;
        Volba volba;
        QString vLogu;
    } pripady[] = {
        {"no container in a test build",
         std::nullopt,
         {Volba::Druh::dokumenty, Cesty::vychoziPrepisy()},
         QStringLiteral("Složka přepisů: výchozí Dokumenty › Kvelo (~/Documents/Kvelo)")},
        {"container switched off",
         QStringLiteral("neni"),
         {Volba::Druh::dokumenty, Cesty::vychoziPrepisy()},
         QStringLiteral("Složka přepisů: výchozí Dokumenty › Kvelo (")},
        {"container given",
         kontejner,
         {Volba::Druh::icloud, kontejner + QStringLiteral("/Documents")},
         QStringLiteral("Složka přepisů: výchozí iCloud Drive › Kvelo (")},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.pripad);
        SetUp();
        // Has to stay in force until spustPrvniStart has finished waiting, as the lookup has a
        // thread of its own.
        const Promenna icloud("KVELO_TEST_ICLOUD", p.testICloud);
        EXPECT_EQ(spustPrvniStart(), p.volba);
        EXPECT_EQ(d().text(KliceNastaveni::slozkaPrepisuVychozi), p.volba.zdroj());
        EXPECT_EQ(d().text(QStringLiteral("slozkaPrepisu")), p.volba.url);
        EXPECT_EQ(Nastaveni::shared().cti(PolozkyNastaveni::slozkaPrepisu), p.volba.url);
        EXPECT_TRUE(test::TestovaciLog::cely().contains(p.vLogu));
        EXPECT_FALSE(QFileInfo::exists(p.volba.url));  // chosen, not created
    }
}

TEST_F(VychoziSlozkaTest, LaterStartKeepsTheStoredFolder) {
    // A stored folder alone makes this a later start. No source key is needed, and none is added
    // afterwards.
    d().nastavText(QStringLiteral("slozkaPrepisu"), QStringLiteral("/srv/prepisy"));
    bool zavolano = false;
    VychoziSlozka::priStartu([&](std::optional<Volba> v) {
        EXPECT_EQ(v, std::nullopt);
        zavolano = true;
    });
    EXPECT_TRUE(zavolano);  // at once, on the caller's thread
    EXPECT_EQ(VychoziSlozka::priStartuSynchronne(), std::nullopt);
    EXPECT_EQ(d().text(QStringLiteral("slozkaPrepisu")), QStringLiteral("/srv/prepisy"));
    EXPECT_EQ(d().text(KliceNastaveni::slozkaPrepisuVychozi), std::nullopt);
}

TEST_F(VychoziSlozkaTest, AFolderStoredDuringTheLookupWins) {
    bool hotovo = false;
    // Starts with a value, so the nullopt expected below can only come from the callback.
    std::optional<Volba> volba = Volba{Volba::Druh::icloud, QString()};
    VychoziSlozka::priStartu([&](std::optional<Volba> v) {
        volba = v;
        hotovo = true;
    });
    // The lookup's thread stores the default only while no folder is
    // stored; whichever comes first, the user's choice is what stays.
    d().nastavText(QStringLiteral("slozkaPrepisu"), QStringLiteral("/srv/vybrana"));
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return hotovo; }));
    EXPECT_EQ(volba, std::nullopt);
    EXPECT_EQ(d().text(QStringLiteral("slozkaPrepisu")), QStringLiteral("/srv/vybrana"));
}

TEST_F(VychoziSlozkaTest, SynchronousChoiceStoresWithoutLogging) {
    const Promenna icloud("KVELO_TEST_ICLOUD", std::nullopt);
    EXPECT_EQ(VychoziSlozka::priStartuSynchronne(),
              (Volba{Volba::Druh::dokumenty, Cesty::vychoziPrepisy()}));
    // The word is written out because it is what stored settings hold; a comparison with zdroj()
    // would still pass if it changed.
    EXPECT_EQ(d().text(KliceNastaveni::slozkaPrepisuVychozi), QStringLiteral("dokumenty"));
}

TEST_F(VychoziSlozkaTest, DocumentsDefaultIsNotReadOrCreatedUntilFirstWritten) {
    // A redirected library is read without waiting, so the variable must be absent for the wait to
    // happen at all.
    const Promenna knihovna("KVELO_KNIHOVNA", std::nullopt);
    const Promenna icloud("KVELO_TEST_ICLOUD", std::nullopt);
    ASSERT_TRUE(VychoziSlozka::priStartuSynchronne());
    EXPECT_TRUE(VychoziSlozka::knihovnaSeNecte());

    // The same call gives two results: before oznacZalozenou it makes the support, recordings and
    // log folders but leaves out the default one, afterwards it makes the default as well.
    Cesty::priprav(true);
    EXPECT_TRUE(QFileInfo(Cesty::podpora()).isDir());
    EXPECT_TRUE(QFileInfo(Cesty::nahravky()).isDir());
    EXPECT_TRUE(QFileInfo(QFileInfo(Cesty::logSoubor()).path()).isDir());
    EXPECT_FALSE(QFileInfo::exists(Cesty::vychoziPrepisy()));

    VychoziSlozka::oznacZalozenou();
    EXPECT_EQ(d().logicka(KliceNastaveni::slozkaPrepisuZalozena), true);
    EXPECT_FALSE(VychoziSlozka::knihovnaSeNecte());
    Cesty::priprav(true);
    EXPECT_TRUE(QFileInfo(Cesty::vychoziPrepisy()).isDir());
    // The first-start test expects this folder to be absent, so it is removed again.
    QDir(Cesty::vychoziPrepisy()).removeRecursively();

    // The user's own choice is read at once; the created flag never goes back.
    VychoziSlozka::zvolenaUzivatelem();
    EXPECT_EQ(d().text(KliceNastaveni::slozkaPrepisuVychozi), QStringLiteral("uzivatel"));
    EXPECT_EQ(d().logicka(KliceNastaveni::slozkaPrepisuZalozena), true);
}

TEST(VychoziSlozka, WaitsForTheFirstWriteOnlyForTheUncreatedDocumentsDefault) {
    const QString dok = QStringLiteral("/home/jan/Documents/Kvelo");
    // Two rows wait: no folder stored yet, and the Documents source with exactly the default
    // folder and no created flag. A redirect switches the wait off even with nothing stored. A
    // folder stored without a source is read at once, and so is /srv/x, since the source alone
    // does not make it the default.
    const struct {
        const char* pripad;
        bool prebito;
        std::optional<QString> ulozena;
        std::optional<QString> zdroj;
        bool zalozena;
        bool ceka;
    } pripady[] = {
        {"redirected by the environment", true, std::nullopt, std::nullopt, false, false},
        {"nothing stored yet", false, std::nullopt, std::nullopt, false, true},
        {"stored before the source key existed", false, dok, std::nullopt, false, false},
        {"iCloud default", false, dok, QStringLiteral("icloud"), false, false},
        {"chosen by the user", false, dok, QStringLiteral("uzivatel"), false, false},
        {"Documents default not created", false, dok, QStringLiteral("dokumenty"), false, true},
        {"Documents default created", false, dok, QStringLiteral("dokumenty"), true, false},
        {"Documents source, another folder", false, QStringLiteral("/srv/x"),
         QStringLiteral("dokumenty"), false, false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.pripad);
        EXPECT_EQ(VychoziSlozka::cekaNaPrvniZapis(p.prebito, p.ulozena, p.zdroj, p.zalozena, dok),
                  p.ceka);
    }
}

TEST_F(VychoziSlozkaTest, WarnsWhenTheICloudFolderIsGone) {
    const QString kontejner =
        test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("kontejner"));
    const QString dokumenty = kontejner + QStringLiteral("/Documents");
    const std::optional<QString> veta = QStringLiteral(
        "Synchronizovaná složka pro Kvelo není dostupná. Nové přepisy se teď do ní neukládají. "
        "Zkontroluj službu, která ji synchronizuje, nebo zvol jinou složku v\u00A0Nastavení Kvela "
        "› Úložiště.");
    // A container matches when its Documents subfolder is the stored folder, a trailing slash
    // aside. A missing container and one that lies elsewhere give the same sentence.
    const struct {
        const char* pripad;
        std::optional<QString> kontejner;
        QString ulozena;
        std::optional<QString> vysledek;
    } pripady[] = {
        {"container in place", kontejner, dokumenty, std::nullopt},
        {"same folder with a trailing slash", kontejner, dokumenty + u'/', std::nullopt},
        {"container gone", std::nullopt, dokumenty, veta},
        {"container moved", kontejner, QStringLiteral("/jinde/Documents"), veta},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.pripad);
        EXPECT_EQ(VychoziSlozka::vetaOKontejneru(p.kontejner, p.ulozena), p.vysledek);
    }
}

// The start's check: only a stored iCloud default, not redirected, is looked
// up, and it warns when its container is gone or lies elsewhere.
TEST_F(VychoziSlozkaTest, TheStartCheckWarnsOnlyAboutAStoredICloudDefault) {
    const QString kontejner =
        test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("kontejner-startu"));
    const QString dokumenty = kontejner + QStringLiteral("/Documents");
    // Taken from the function, so this test checks when the warning comes and not its words. Were
    // it nullopt, the warning rows would pass without a warning, hence the ASSERT.
    const std::optional<QString> veta = VychoziSlozka::vetaOKontejneru(std::nullopt, dokumenty);
    ASSERT_TRUE(veta);
    // From the Documents source down, the container is switched off in each row, so only the
    // source, the missing folder or the redirect can account for the silence.
    const struct {
        const char* pripad;
        std::optional<QString> zdroj;
        std::optional<QString> ulozena;
        std::optional<QString> testICloud;
        std::optional<QString> knihovna;
        std::optional<QString> vysledek;
    } pripady[] = {
        {"container in place", QStringLiteral("icloud"), dokumenty, kontejner, std::nullopt,
         std::nullopt},
        {"same folder with a trailing slash", QStringLiteral("icloud"), dokumenty + u'/', kontejner,
         std::nullopt, std::nullopt},
        {"container gone", QStringLiteral("icloud"), dokumenty, QStringLiteral("neni"),
         std::nullopt, veta},
        {"no container asked for", QStringLiteral("icloud"), dokumenty, std::nullopt, std::nullopt,
         veta},
        {"container moved", QStringLiteral("icloud"), QStringLiteral("/jinde/Documents"), kontejner,
         std::nullopt, veta},
        {"Documents source never warns", QStringLiteral("dokumenty"), dokumenty,
         QStringLiteral("neni"), std::nullopt, std::nullopt},
        {"chosen folder never warns", QStringLiteral("uzivatel"), dokumenty,
         QStringLiteral("neni"), std::nullopt, std::nullopt},
        {"no source never warns", std::nullopt, dokumenty, QStringLiteral("neni"), std::nullopt,
         std::nullopt},
        {"no folder stored", QStringLiteral("icloud"), std::nullopt, QStringLiteral("neni"),
         std::nullopt, std::nullopt},
        {"redirected library never warns", QStringLiteral("icloud"), dokumenty,
         QStringLiteral("neni"), QStringLiteral("/tmp/knihovna"), std::nullopt},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.pripad);
        SetUp();
        const Promenna icloud("KVELO_TEST_ICLOUD", p.testICloud);
        const Promenna knihovna("KVELO_KNIHOVNA", p.knihovna);
        // Absent keys are left out rather than stored empty, so the check meets them as missing.
        if (p.zdroj) {
            d().nastavText(KliceNastaveni::slozkaPrepisuVychozi, *p.zdroj);
        }
        if (p.ulozena) {
            d().nastavText(QStringLiteral("slozkaPrepisu"), *p.ulozena);
        }
        bool hotovo = false;
        std::optional<QString> vysledek = QStringLiteral("(nezavoláno)");
        VychoziSlozka::zkontrolujKontejner([&](std::optional<QString> v) {
            vysledek = v;
            hotovo = true;
        });
        ASSERT_TRUE(test::dockejSUdalostmi([&] { return hotovo; }));
        EXPECT_EQ(vysledek, p.vysledek);
    }
    // The fixture clears the keys only before a test, so the last row's iCloud folder would
    // otherwise stay in the domain for whatever runs next.
    SetUp();
}

TEST(VychoziSlozka, DescribesFoldersForPeople) {
    const QString domov = QStringLiteral("/home/jan");
    const QString md = QStringLiteral("/home/jan/Library/Mobile Documents/");
    // Documents/../Prace is tidied to Prace before it is matched, and Documents2 is not taken for
    // Documents, because whole components count. Kvelo's own container hides both its raw name and
    // its Documents level, so Documents/Projekt inside it reads "iCloud Drive › Kvelo › Projekt";
    // another program's container keeps its path, with the home shortened to ~.
    const struct {
        QString slozka;
        QString popis;
    } pripady[] = {
        {md + QStringLiteral("iCloud~com~kvelo/Documents"), QStringLiteral("iCloud Drive › Kvelo")},
        {md + QStringLiteral("iCloud~com~kvelo/Documents/Projekt"),
         QStringLiteral("iCloud Drive › Kvelo › Projekt")},
        {md + QStringLiteral("com~apple~CloudDocs/Archiv"),
         QStringLiteral("iCloud Drive › Archiv")},
        {md + QStringLiteral("com~jiny~program/a"),
         QStringLiteral("~/Library/Mobile Documents/com~jiny~program/a")},
        {QStringLiteral("/home/jan/Documents"), QStringLiteral("Dokumenty")},
        {QStringLiteral("/home/jan/Documents/Kvelo/"), QStringLiteral("Dokumenty › Kvelo")},
        {QStringLiteral("/home/jan/Documents2"), QStringLiteral("~/Documents2")},
        {QStringLiteral("/home/jan/Documents/../Prace"), QStringLiteral("~/Prace")},
        {QStringLiteral("/media/jan/USB/Prepisy/"), QStringLiteral("/media/jan/USB/Prepisy")},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.slozka.toStdString());
        EXPECT_EQ(VychoziSlozka::popis(p.slozka, domov), p.popis);
    }
}

TEST(VychoziSlozka, TellsWhatKeepsAFolderInSync) {
    using S = VychoziSlozka::Synchronizace;
    const QString domov = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("domov"));
    const QString cloud = domov + QStringLiteral("/Library/CloudStorage/Disk-jan");
    QDir().mkpath(cloud + QStringLiteral("/Prepisy"));
    // Looks like a local folder directly under the home but points into CloudStorage. The last row
    // goes through it to a Projekt that does not exist, so the kind depends on resolving the part
    // that does.
    const QString odkaz = domov + QStringLiteral("/Prepisy");
    ASSERT_TRUE(QFile::link(cloud + QStringLiteral("/Prepisy"), odkaz));
    const QString md = domov + QStringLiteral("/Library/Mobile Documents/");
    const QString spolecne = QStringLiteral("Každý projekt má vlastní podsložku se soubory .md. ");
    const QString konec =
        QStringLiteral("Po změně složky přesuň staré přepisy ve správci souborů sám.");
    // The footers share their first and last sentences; only the middle depends on the kind.
    // Documents inside the container promises the transcripts on other devices, the container
    // folder itself only on other computers.
    const struct {
        QString slozka;
        S druh;
        QString paticka;
    } pripady[] = {
        {domov + QStringLiteral("/Documents/Kvelo"), S::mistni,
         spolecne + QStringLiteral("Otevřeš je v\u00A0libovolném editoru. ") + konec},
        {md + QStringLiteral("iCloud~com~kvelo/Documents"), S::kontejnerKvelo,
         spolecne +
             QStringLiteral("Složka se synchronizuje, takže přepisy máš i\u00A0na dalších "
                            "zařízeních. ") +
             konec},
        {md + QStringLiteral("iCloud~com~kvelo"), S::icloudDrive,
         spolecne +
             QStringLiteral("Složka se synchronizuje, takže přepisy máš i\u00A0na dalších "
                            "počítačích. ") +
             konec},
        {odkaz + QStringLiteral("/Projekt"), S::jinyPoskytovatel,
         spolecne +
             QStringLiteral("Složku synchronizuje jiná služba. Soubory, které odloží do "
                            "cloudu, Kvelo stáhne, až je otevřeš. ") +
             konec},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.slozka.toStdString());
        EXPECT_EQ(VychoziSlozka::synchronizace(p.slozka, domov), p.druh);
        EXPECT_EQ(VychoziSlozka::patickaUloziste(p.slozka, domov), p.paticka);
        // Each kind but mistni counts as synchronized, and the two functions must not disagree.
        EXPECT_EQ(VychoziSlozka::jeSynchronizovana(p.slozka, domov), p.druh != S::mistni);
    }
}

}  // namespace
}  // namespace kvelo
