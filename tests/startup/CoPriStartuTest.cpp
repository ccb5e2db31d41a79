/*
 * Checks what kvelo decides at its start: what it reports, migrates, stores as consent and asks
 * permission for. The report tests run the real program with --co-pri-startu, which must only
 * describe a start and change nothing. Their fixture gives the program its own folders and
 * settings domain through environment variables; a test prepares settings or files, calls radky()
 * for the report's lines and then looks for traces on disk. The other tests call the deciding
 * functions directly with tables of inputs. The one that stores consent works on the process's
 * shared settings domain and first clears the keys it uses.
 */
#include "SpustKvelo.h"
#include "TestovaciDomov.h"
#include "TestovaciLog.h"
#include "TestovaciSoubory.h"
#include "core/DomenaNastaveni.h"
#include "core/Format.h"
#include "core/KliceNastaveni.h"
#include "core/MigraceNastaveni.h"
#include "core/Nastaveni.h"
#include "models/ModelWhisper.h"
#include "permissions/HlaskyPovoleni.h"
#include "permissions/VyzvaPovoleni.h"
#include "wizard/PruvodceInstalace.h"
#include "wizard/PruvodceSouhlas.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTimeZone>
#include <QUuid>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// Every file under the folder with its content, the log left out.
QMap<QString, QByteArray> obsahSlozky(const QString& slozka) {
    // Keyed by full path, so two snapshots are equal only when the same files exist with the same
    // bytes. Hidden files count too; a new folder without files does not show.
    QMap<QString, QByteArray> obsah;
    for (QDirIterator i(slozka, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         i.hasNext();) {
        const QString cesta = i.next();
        if (cesta.endsWith(".log")) {
            continue;
        }
        QFile f(cesta);
        f.open(QIODevice::ReadOnly);
        obsah.insert(cesta, f.readAll());
    }
    return obsah;
}

// The program is a separate process and sees the test only through the environment and shared
// files. A test may change prostredi or domena after SetUp; the change counts from the next
// radky(), because each call starts a new process.
class CoPriStartu : public ::testing::Test {
protected:
    void SetUp() override {
        koren = test::TestovaciDomov::aktualni().novaSlozka("start");
        for (const char* s : {"home", "podpora", "knihovna"}) {
            QDir(koren).mkpath(s);
        }
        // The random part of the name gives each test a domain without stored keys. The clean
        // installation relies on it: one leftover key would make the report speak of stored
        // settings.
        domena = DomenaNastaveni::otevri("test.start." +
                                         QUuid::createUuid().toString(QUuid::WithoutBraces));
        prostredi = test::prostrediKlienta();
        prostredi.insert("HOME", koren + "/home");
        prostredi.insert("KVELO_NASTAVENI", domena->nazev());
        prostredi.insert("KVELO_PODPORA", koren + "/podpora");
        prostredi.insert("KVELO_KNIHOVNA", koren + "/knihovna");
        // The settings domains of the kvelo process lie in the test's folder.
        prostredi.insert("XDG_CONFIG_HOME", QDir(DomenaNastaveni::slozka() + "/..").absolutePath());
        // Both captures granted, whether or not a sound server runs here.
        prostredi.insert("KVELO_TEST_POVOLENI", "mikrofon=povoleno");
    }

    QStringList radky() {
        const test::Beh b = test::spustKvelo({"--co-pri-startu"}, prostredi);
        EXPECT_EQ(b.kod, 0) << b.err.toStdString();
        EXPECT_FALSE(b.out.endsWith("\n\n"));
        // Just one line end is cut before splitting. Without the cut, two lines would come back as
        // three items, the last one empty, and the count in the clean-installation test would be
        // one too high. The check above makes sure that one cut is enough.
        return QString::fromUtf8(b.out).chopped(1).split('\n');
    }

    QString koren;
    std::unique_ptr<DomenaNastaveni> domena;
    QProcessEnvironment prostredi;
};

// A clean installation: every line as the report words it, one per default
// model, and nothing written anywhere.
TEST_F(CoPriStartu, CistaInstalace) {
    const auto predtim = obsahSlozky(test::TestovaciDomov::aktualni().koren());
    const QStringList r = radky();
    QStringList ocekavane{
        "Instalace: čistá (první start této verze; nastavení ne, nahrávky ne, přepisy ne)",
        "Pojmenování v\u00A0cloudu: vypne se, chybí souhlas (souhlas neuloženo, přepínač "
        "neuloženo; "
        "nastavení z\u00A0doby před průvodcem ne, značka instalace ne)",
        "Text přepisu po startu do cloudu: nesmí",
        "Průvodce: otevře se sám (1. z\u00A02 automatických otevření)"};
    for (const ModelWhisper& m : ModelWhisper::vychozi()) {
        ocekavane.append("Model " + m.soubor + ": stáhne se (" + Format::velikost(m.velikost) +
                         "), nahrávky mezitím čekají na přepis");
    }
    ocekavane +=
        {"Soubor modelu pro přepis teď: " + koren +
             "/podpora/modely/ggml-large-v3-turbo-q5_0.bin (zatím není)",
         "whisper-cli",
         "AI přes MCP: smí číst, přejmenovat a\u00A0přesunout (jako dosud)",
         "Identita: balíček com.kvelo.mac.test, produkční ID com.kvelo.mac, testovací běh",
         "Migrace ze starého ID: neproběhla (není co převádět)",
         "Stará položka spouštění po přihlášení: není",
         "Složka přepisů: neuložená, při startu se rozhodne (Kvelo ve složce dokumentů)",
         "Slovník: prázdný, projektů v\u00A0souboru: 0",
         "Spouštět po přihlášení: volba nerozhodnuto (při startu se zapne), stav vypnuto",
         "Povolení: mikrofon povoleno, zvuk počítače povoleno, oznámení nezjištěno",
         "Výzva při startu: ne",
         "Důležité hlášky: oznámením",
         "Knihovna při startu: čte se (testovací KVELO_KNIHOVNA); u\u00A0zákazníka by se nečetla "
         "ani "
         "nezakládala (výchozí Dokumenty › Kvelo před prvním zápisem, žádný dotaz při startu)",
         "Aktualizace: v\u00A0tomhle sestavení nejsou"};
    // 18 is the 4 lines before the models and the 14 after them, so two default models would make
    // 20. The test must stop here on a difference, because the loop reads ocekavane at each index
    // of r.
    ASSERT_EQ(r.size(), 18 + ModelWhisper::vychozi().size());
    for (qsizetype i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(i);
        // This entry is only a placeholder: the full path depends on where the build lies, so just
        // the absolute start and the wording at the end are compared.
        if (ocekavane[i] == "whisper-cli") {
            EXPECT_TRUE(r[i].startsWith("whisper-cli: /") &&
                        r[i].endsWith("/whisper-cli (přibalený, prošel rychlou kontrolou)"))
                << r[i].toStdString();
        } else {
            EXPECT_EQ(r[i], ocekavane[i]);
        }
    }
    EXPECT_EQ(obsahSlozky(test::TestovaciDomov::aktualni().koren()), predtim);
}

// Settings that change single lines of the report.
TEST_F(CoPriStartu, RadkyPodleNastaveni) {
    // A case holds the settings to store, the value of KVELO_TEST_POVOLENI and one line the report
    // must then contain. Some cases fix small rules: an empty slozkaPrepisu is reported as stored,
    // not as absent, and of the four pieces between the commas of "a, ,b," three count as
    // dictionary entries.
    const struct {
        const char* nazev;
        QList<QPair<QString, QJsonValue>> nastaveni;
        const char* povoleni;
        QString radek;
    } pripady[] = {
        {"tři otevření, čistá",
         {{"pruvodceAutomatickyOtevren", 3}, {"pruvodceStavajiciInstalace", false}},
         "",
         "Průvodce: sám se neotevře, v\u00A0nabídce v\u00A0panelu je řádek „Dokončit nastavení“"},
        {"stávající bez značky",
         {{"vzhled", "tmavy"}},
         "",
         "Průvodce: sám se neotevře a\u00A0nic nepřipomíná, v\u00A0nabídce v\u00A0panelu zůstává "
         "položka "
         "„Průvodce prvním spuštěním…“"},
        {"dokončený",
         {{"pruvodceDokoncen", true}, {"vzhled", "tmavy"}},
         "",
         "Průvodce: dokončený, neotevře se (jde otevřít z\u00A0nabídky)"},
        {"rozhodnuto dřív",
         {{"pruvodceStavajiciInstalace", true}},
         "",
         "Instalace: stávající (rozhodnuto dřív)"},
        {"slovník", {{"slovnik", "a, ,b,"}}, "", "Slovník: 3 výrazů, projektů v\u00A0souboru: 0"},
        {"prázdná složka", {{"slozkaPrepisu", ""}}, "", "Složka přepisů: uložená:  ()"},
        {"jen číst", {{"aiJenCist", true}}, "", "AI přes MCP: smí jen číst"},
        {"přepínač zapnutý",
         {{"pojmenovatPresClaude", true}},
         "",
         "Pojmenování v\u00A0cloudu: přepínač byl ručně zapnutý, převezme se jako souhlas (zdroj "
         "migrace)"},
        {"souhlas s claude",
         {{"pojmenovaniVCloudu", true}, {"pojmenovatPresClaude", true}},
         "",
         "Text přepisu po startu do cloudu: smí (jako dosud)"},
        {"souhlas bez claude",
         {{"pojmenovaniVCloudu", true}, {"pojmenovatPresClaude", false}},
         "",
         "Text přepisu po startu do cloudu: nesmí"},
        {"spouštění vypnuté",
         {{"spoustetPoPrihlaseni", false}},
         "",
         "Spouštět po přihlášení: volba vypnuto, stav vypnuto"},
        {"chybí mikrofon",
         {{"pruvodceDokoncen", true}},
         "mikrofon=zamitnuto,oznameni=zamitnuto",
         "Výzva při startu: ANO (ikona v\u00A0panelu, oznámení, okno): „Kvelo nemá povolení k\u00A0"
         "nahrávání“. Chybí přístup k\u00A0mikrofonu. Bez něj by v\u00A0nahrávce chyběl tvůj "
         "hlas."},
        {"zavřený průvodce",
         {{"pruvodceAutomatickyOtevren", 1}},
         "zvuk=zamitnuto",
         "Výzva při startu: ANO, jen v\u00A0panelu (průvodce je zavřený bez dokončení): Kvelo nemá "
         "povolení ke zvuku počítače. Dokud ho nedostane, schůzky se nenahrají celé."},
        {"bez zvukového serveru, průvodce ještě neproběhl",
         {},
         "mikrofon=nezjisteno,server=nebezi",
         "Výzva při startu: ANO, jen v\u00A0panelu (průvodce ještě neproběhl): " +
             HlaskyPovoleni::serverNebezi()},
        {"bez zvukového serveru, zavřený průvodce",
         {{"pruvodceAutomatickyOtevren", 1}},
         "mikrofon=nezjisteno,server=nebezi",
         "Výzva při startu: ANO, jen v\u00A0panelu (průvodce je zavřený bez dokončení): " +
             HlaskyPovoleni::serverNebezi()},
        {"oznámení",
         {},
         "oznameni=zamitnuto,zvuk=nelze",
         "Důležité hlášky: vlastním panelem (oznámení nejsou povolená)"},
        {"zvuk nelze",
         {},
         "zvuk=nelze,oznameni=ceka",
         "Povolení: mikrofon povoleno, zvuk počítače nelze zjistit, oznámení ceka"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        domena->zapis(p.nastaveni);
        // Replaces the previous value even when the new one is empty; otherwise the refusals of
        // one case would carry over to the next.
        prostredi.insert("KVELO_TEST_POVOLENI", p.povoleni);
        const QStringList r = radky();
        EXPECT_TRUE(r.contains(p.radek)) << r.join('\n').toStdString();
        // The cases share one domain. Without this removal, pruvodceDokoncen from "chybí mikrofon"
        // would still be stored in "zavřený průvodce", and that guide would no longer count as
        // closed without being finished.
        for (const auto& [klic, hodnota] : p.nastaveni) {
            domena->odeber(klic);
        }
    }
}

TEST_F(CoPriStartu, StaryAgentSeJenOhlasi) {
    const QString soubor = prostredi.value("XDG_CONFIG_HOME") + "/autostart/cz.dilna.kvelo.desktop";
    QDir().mkpath(QFileInfo(soubor).path());
    QFile f(soubor);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(radky().contains("Stará položka spouštění po přihlášení: existuje (" + soubor +
                                 "), při startu se odstraní"));
    EXPECT_TRUE(QFileInfo::exists(soubor));
    // The configuration folder is shared with the other tests of this fixture. A file left here
    // would appear in the clean-installation report, which expects no old entry.
    QFile::remove(soubor);
}

// The migration from a former domain with two keys: the dry run tells and
// touches nothing; the first start moves the keys and marks the domain; a
// second start writes nothing.
TEST_F(CoPriStartu, MigraceZeStareDomeny) {
    auto stara =
        DomenaNastaveni::otevri("test.stara." + QUuid::createUuid().toString(QUuid::WithoutBraces));
    stara->zapis({{"odpocetSekund", 20}, {"rezim", "odpocet"}});
    prostredi.insert("KVELO_MIGRACE_Z", stara->nazev());
    const QJsonObject predtim = domena->obsah();
    EXPECT_TRUE(radky().contains("Migrace ze starého ID: při startu se převezme 2 klíčů z " +
                                 stara->nazev() + " a výslovně se doplní slozkaPrepisu"));
    EXPECT_EQ(domena->obsah(), predtim);
    // The fixture has stored nothing in domena yet, so the missing file shows that the dry run did
    // not even create an empty one.
    EXPECT_FALSE(QFile::exists(domena->soubor()));

    // Opened before the first migration. nove() still holds that migration's line when it is read
    // the second time, so the repeated count of 1 means that the second migration logged no
    // further takeover.
    const test::TestovaciLog log;
    MigraceNastaveni::proved(stara->nazev(), *domena, false);
    EXPECT_EQ(domena->celeCislo("odpocetSekund"), 20);
    EXPECT_EQ(domena->text("rezim"), "odpocet");
    const auto znacka = domena->text(MigraceNastaveni::klicHotovo());
    ASSERT_TRUE(znacka);
    EXPECT_EQ(log.nove().count("Migrace: nastavení převzato z "), 1);

    QFile soubor(domena->soubor());
    ASSERT_TRUE(soubor.open(QIODevice::ReadOnly));
    const QByteArray poPrvnim = soubor.readAll();
    soubor.close();
    MigraceNastaveni::proved(stara->nazev(), *domena, false);
    ASSERT_TRUE(soubor.open(QIODevice::ReadOnly));
    EXPECT_EQ(soubor.readAll(), poPrvnim);
    EXPECT_EQ(log.nove().count("Migrace: nastavení převzato z "), 1);
    // The report now quotes the stored mark, although the former domain still exists and
    // KVELO_MIGRACE_Z still names it: a finished migration wins over keys that could be moved.
    EXPECT_TRUE(radky().contains("Migrace ze starého ID: proběhla (" + *znacka + ")"));
    QFile::remove(stara->soubor());
}

// The step at start follows from the stored consent, the stored switch and whether the
// installation is an existing one. A stored true needs no step; a stored false needs one only when
// the switch is not already off. Without a stored consent the switch decides: on is taken over as
// consent, off stays. Only when neither is stored does the installation matter: an existing one
// takes over the default, a clean one switches naming off. An absent value is therefore not the
// same as false.
TEST(SouhlasPriStartu, Tabulka) {
    using K = PruvodceSouhlasCloud::Krok;
    const struct {
        std::optional<bool> souhlas, prepinac;
        bool stavajici;
        K krok;
    } pripady[] = {
        {true, false, false, K::nic},
        {true, std::nullopt, true, K::nic},
        {false, true, false, K::vypnoutPojmenovani},
        {false, std::nullopt, true, K::vypnoutPojmenovani},
        {false, false, true, K::nic},
        {std::nullopt, true, false, K::prevzitSouhlas},
        {std::nullopt, false, true, K::nic},
        {std::nullopt, std::nullopt, true, K::prevzitVychozi},
        {std::nullopt, std::nullopt, false, K::vypnoutPojmenovani},
    };
    for (const auto& p : pripady) {
        EXPECT_EQ(PruvodceSouhlasCloud::priStartu(p.souhlas, p.prepinac, p.stavajici), p.krok);
    }
    EXPECT_TRUE(PruvodceSouhlasCloud::smiMigrovatVychozi(true, true, false));
    EXPECT_FALSE(PruvodceSouhlasCloud::smiMigrovatVychozi(true, true, true));
    EXPECT_FALSE(PruvodceSouhlasCloud::smiMigrovatVychozi(false, true, false));
}

// The installation marker: its keys sorted, two spaces in, a space either
// side of each colon, the first start in UTC to the second, the consent only
// when it is known.
TEST(ZnackaInstalace, Obsah) {
    // The zone is one hour ahead of UTC, so 09:15:00.480 must become 08:15:00Z; local time or kept
    // milliseconds would both show.
    const QDateTime ted(QDate(2026, 1, 31), QTime(9, 15, 0, 480), QTimeZone(3600));
    EXPECT_EQ(PruvodceInstalace::obsahZnacky(false, std::nullopt, ted),
              QByteArray("{\n"
                         "  \"prvniStart\" : \"2026-01-31T08:15:00Z\",\n"
                         "  \"stavajiciInstalace\" : false,\n"
                         "  \"verzePruvodce\" : 1\n"
                         "}"));
    EXPECT_EQ(PruvodceInstalace::obsahZnacky(true, true, ted),
              QByteArray("{\n"
                         "  \"pojmenovaniVCloudu\" : true,\n"
                         "  \"prvniStart\" : \"2026-01-31T08:15:00Z\",\n"
                         "  \"stavajiciInstalace\" : true,\n"
                         "  \"verzePruvodce\" : 1\n"
                         "}"));
}

// The consent at start on a clean installation: nothing stored switches
// cloud naming off and stores no consent; a switch an earlier version stored
// on becomes consent ("migrace"). Either way the marker is written, once.
// After the start the user's changes of the switch are stored as consent
// ("nastaveni"), and a revocation keeps its own source.
TEST(SouhlasPriStartu, PrevzetiZnackaASledovaniPrepinace) {
    DomenaNastaveni& d = Nastaveni::domena();
    const auto zdroj = [&d] { return d.text(KliceNastaveni::pruvodce::pojmenovaniVCloudZdroj); };
    const struct {
        std::optional<bool> prepinac;
        std::optional<bool> souhlas;
        std::optional<QString> zdroj;
        bool prepinacPote;
    } pripady[] = {
        {std::nullopt, std::nullopt, std::nullopt, false},
        {true, true, QStringLiteral("migrace"), true},
    };
    // The case with the switch on has to stay last: the checks after the loop start from its
    // stored consent, its switch and its marker.
    for (const auto& p : pripady) {
        for (const QString& k :
             {KliceNastaveni::pojmenovatPresClaude, KliceNastaveni::pruvodce::pojmenovaniVCloudu,
              KliceNastaveni::pruvodce::pojmenovaniVCloudDatum,
              KliceNastaveni::pruvodce::pojmenovaniVCloudZdroj}) {
            // The domain outlives a single case and is shared with other tests. A consent stored
            // earlier would be respected instead of being decided anew.
            d.odeber(k);
        }
        QFile::remove(PruvodceInstalace::znacka());
        if (p.prepinac) {
            d.nastavLogickou(KliceNastaveni::pojmenovatPresClaude, *p.prepinac);
        }
        PruvodceSouhlas::priStartu(false);
        EXPECT_EQ(PruvodceSouhlas::ulozenySouhlas(), p.souhlas);
        EXPECT_EQ(zdroj(), p.zdroj);
        EXPECT_EQ(d.logicka(KliceNastaveni::pojmenovatPresClaude), p.prepinacPote);
        EXPECT_TRUE(PruvodceInstalace::znackaExistuje());
    }
    // The second start gets true where the first got false, so equal bytes show that the existing
    // marker was kept and not written again from the new input.
    const QByteArray znacka = test::prectiSoubor(PruvodceInstalace::znacka());
    PruvodceSouhlas::priStartu(true);
    EXPECT_EQ(test::prectiSoubor(PruvodceInstalace::znacka()), znacka);

    // The change goes through Nastaveni::shared() instead of d, and the consent has to follow it
    // with no further call to PruvodceSouhlas.
    Nastaveni::shared().zapis(PolozkyNastaveni::pojmenovatPresClaude, false);
    EXPECT_EQ(PruvodceSouhlas::ulozenySouhlas(), false);
    EXPECT_EQ(zdroj(), QStringLiteral("nastaveni"));
    // The consent is already false here, yet the source named by the caller must still replace
    // "nastaveni".
    PruvodceSouhlas::odvolej(QStringLiteral("novy-zpracovatel"));
    EXPECT_EQ(zdroj(), QStringLiteral("novy-zpracovatel"));
    Nastaveni::shared().zapis(PolozkyNastaveni::pojmenovatPresClaude, true);
    EXPECT_EQ(PruvodceSouhlas::ulozenySouhlas(), true);
    EXPECT_EQ(zdroj(), QStringLiteral("nastaveni"));
}

// Parsing starts with microphone and computer sound granted and notifications unknown, and a valid
// entry sets one field; the table lists the fields in this order. Spaces and tabs round a name or
// value do not matter, but case does: "Mikrofon" is passed over. So are parts without a name or an
// equals sign, and unknown values: "zvuk=zamitnuto,zvuk=jine" stays at zamitnuto. The value nelze
// is a known one and clears the field, so it differs from granted.
TEST(KontrolaPovoleni, TextPrepisuStavu) {
    using P = PruvodcePovoleni;
    using KontrolaPovoleni::Stav;
    const struct {
        const char* text;
        Stav stav;
    } pripady[] = {
        {"mikrofon=nezjisteno,zvuk=zamitnuto", {P::nezjisteno, P::zamitnuto, std::nullopt}},
        {"mikrofon=povoleno", {}},
        {"zvuk=nelze", {P::povoleno, std::nullopt, std::nullopt}},
        {" mikrofon =\tceka , oznameni=zamitnuto", {P::ceka, P::povoleno, P::zamitnuto}},
        {"Mikrofon=zamitnuto,=,,bez,zvuk=zamitnuto,zvuk=jine", {P::povoleno, P::zamitnuto, {}}},
        {"", {}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.text);
        EXPECT_EQ(KontrolaPovoleni::zTextu(p.text), p.stav);
    }
    EXPECT_EQ(
        KontrolaPovoleni::zTextu("mikrofon=ceka,zvuk=zamitnuto").chybi(),
        (QList<PruvodceOpravneni>{PruvodceOpravneni::mikrofon, PruvodceOpravneni::zvukSystemu}));
    // The last argument brings up the wording about an update. With it the prompt appears in full
    // although the third argument, the finished guide, is false.
    const auto vyzva = KontrolaPovoleni::vyhodnot(
        KontrolaPovoleni::zTextu("mikrofon=zamitnuto,zvuk=zamitnuto"), false, false, true);
    ASSERT_TRUE(vyzva);
    EXPECT_EQ(vyzva->titulek, "Kvelo potřebuje znovu povolení");
    EXPECT_EQ(vyzva->text,
              "Po aktualizaci Kvelo znovu ověřuje přístup k\u00A0mikrofonu a\u00A0ke "
              "zvuku počítače. Bez nich by nahrávka byla prázdná.");
    EXPECT_FALSE(vyzva->jenLista);
    // With the guide unfinished and no update, a refused microphone gives no prompt. A stopped
    // sound server is treated differently, as the next test shows.
    EXPECT_FALSE(KontrolaPovoleni::vyhodnot(KontrolaPovoleni::zTextu("mikrofon=zamitnuto"), false,
                                            false, false));
}

// Without a sound server nothing was refused: every text says that the
// server does not run and what to start, even while the guide is still
// open (only in the tray then), and no permission window is offered.
TEST(VyzvaPovoleni, BezZvukovehoServeruNeviniPovoleni) {
    // The microphone is nezjisteno, so nothing in this state says refused; the stopped server
    // alone has to bring up the prompt.
    const KontrolaPovoleni::Stav stav =
        KontrolaPovoleni::zTextu("mikrofon=nezjisteno,server=nebezi");
    ASSERT_TRUE(stav.serverNebezi);
    for (const bool dokoncen : {false, true}) {
        SCOPED_TRACE(dokoncen);
        const auto vyzva = KontrolaPovoleni::vyhodnot(stav, false, dokoncen, false);
        ASSERT_TRUE(vyzva);
        EXPECT_TRUE(vyzva->serverNebezi);
        EXPECT_EQ(vyzva->titulek, "Zvukový server neběží");
        for (const QString& text : {vyzva->text, vyzva->kratce}) {
            EXPECT_EQ(text, HlaskyPovoleni::serverNebezi());
            EXPECT_FALSE(text.contains("povolen")) << text.toStdString();
        }
        EXPECT_EQ(vyzva->jenLista, !dokoncen);
    }
}

}  // namespace
}  // namespace kvelo
