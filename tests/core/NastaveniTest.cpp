/*
 * Checks that each setting is read and written through its declaration in PolozkyNastaveni, which
 * ties a key to a type and a default. A Nastaveni object is built on a domain: cti() returns the
 * stored value or the default, while zapis() stores the value and announces the change. Most tests
 * open a domain of their own under a random name, so they share no stored state. The choice of
 * domain is made once per process, so those cases start the helper program with a changed
 * environment and look at what it prints or how it ends.
 */
#include "PomocnyProces.h"
#include "TestovaciDomov.h"
#include "core/Cesty.h"
#include "core/Nastaveni.h"
#include "core/PodobaNastaveni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// The random suffix gives each call an empty domain, so neither an earlier run nor another test
// can supply a value.
std::unique_ptr<DomenaNastaveni> novaDomena() {
    return DomenaNastaveni::otevri("test.nastaveni." +
                                   QUuid::createUuid().toString(QUuid::WithoutBraces));
}

TEST(Nastaveni, EmptyDomainGivesTheDefaultsAndStaysEmpty) {
    const auto d = novaDomena();
    const Nastaveni n(*d);
    EXPECT_EQ(n.cti(PolozkyNastaveni::rezim), RezimDetekce::zeptat);
    EXPECT_EQ(n.cti(PolozkyNastaveni::odpocetSekund), 15);
    // This default is computed from the home folder, so it is compared with the test home and not
    // with a fixed path.
    EXPECT_EQ(n.cti(PolozkyNastaveni::slozkaPrepisu),
              test::TestovaciDomov::aktualni().domov() + "/Documents/Kvelo");
    EXPECT_EQ(n.cti(PolozkyNastaveni::slovnik), "");
    EXPECT_EQ(n.cti(PolozkyNastaveni::uchovatAudioDni), 60);
    EXPECT_FALSE(n.cti(PolozkyNastaveni::pojmenovatPresClaude));
    EXPECT_FALSE(n.cti(PolozkyNastaveni::aiJenCist));
    EXPECT_EQ(n.cti(PolozkyNastaveni::modelClaude), "haiku");
    EXPECT_EQ(n.cti(PolozkyNastaveni::urovenPojmenovani), "server");
    EXPECT_EQ(n.cti(PolozkyNastaveni::jazykPrepisu), "cs");
    EXPECT_FALSE(n.cti(PolozkyNastaveni::slovnikCelouSchuzku));
    EXPECT_FALSE(n.cti(PolozkyNastaveni::slovnikPodleProjektu));
    EXPECT_TRUE(n.cti(PolozkyNastaveni::vzdyNahravat).isEmpty());
    EXPECT_TRUE(n.cti(PolozkyNastaveni::nikdyNenabizet).isEmpty());
    EXPECT_EQ(n.cti(PolozkyNastaveni::vzhled), Vzhled::system);
    EXPECT_FALSE(QFile::exists(d->soubor())) << "reading writes nothing";
}

// Values of another kind, or texts that are not a raw value, read as missing.
TEST(Nastaveni, DamagedOrForeignValuesGiveTheDefault) {
    // Each row stores one raw JSON value under a key and says what reading must then give. A
    // number must be whole and fit an int: 20 is read as 20, while 20.5 and 1e12 fall back to 15.
    // The range is otherwise open, as -1 days is kept. Enum texts must match exactly, so "Zeptat"
    // is not a mode, and one wrong element makes a whole list read as missing.
    const struct {
        const char* klic;
        QJsonValue hodnota;
        // A predicate instead of an expected value, because the settings in the table have
        // different types.
        std::function<bool(const Nastaveni&)> plati;
    } pripady[] = {
        {"odpocetSekund", "20",
         [](const Nastaveni& n) { return n.cti(PolozkyNastaveni::odpocetSekund) == 15; }},
        {"odpocetSekund", 20.5,
         [](const Nastaveni& n) { return n.cti(PolozkyNastaveni::odpocetSekund) == 15; }},
        {"odpocetSekund", 1e12,
         [](const Nastaveni& n) { return n.cti(PolozkyNastaveni::odpocetSekund) == 15; }},
        {"odpocetSekund", 20,
         [](const Nastaveni& n) { return n.cti(PolozkyNastaveni::odpocetSekund) == 20; }},
        {"uchovatAudioDni", true,
         [](const Nastaveni& n) { return n.cti(PolozkyNastaveni::uchovatAudioDni) == 60; }},
        {"uchovatAudioDni", -1,
         [](const Nastaveni& n) { return n.cti(PolozkyNastaveni::uchovatAudioDni) == -1; }},
        {"rezim", "Zeptat",
         [](const Nastaveni& n) { return n.cti(PolozkyNastaveni::rezim) == RezimDetekce::zeptat; }},
        {"rezim", QString::fromUtf8("odpočet"),
         [](const Nastaveni& n) { return n.cti(PolozkyNastaveni::rezim) == RezimDetekce::zeptat; }},
        {"rezim", "odpocet",
         [](const Nastaveni& n) {
             // The one stored mode here that differs from the default, so it proves that the other
             // rows fail for their values and not for the key.
             return n.cti(PolozkyNastaveni::rezim) == RezimDetekce::odpocet;
         }},
        {"rezim", 2,
         [](const Nastaveni& n) { return n.cti(PolozkyNastaveni::rezim) == RezimDetekce::zeptat; }},
        {"vzhled", "system",
         [](const Nastaveni& n) { return n.cti(PolozkyNastaveni::vzhled) == Vzhled::system; }},
        {"vzhled", "dark",
         [](const Nastaveni& n) { return n.cti(PolozkyNastaveni::vzhled) == Vzhled::system; }},
        {"vzhled", "tmavy",
         [](const Nastaveni& n) { return n.cti(PolozkyNastaveni::vzhled) == Vzhled::tmavy; }},
        {"aiJenCist", "true",
         [](const Nastaveni& n) { return !n.cti(PolozkyNastaveni::aiJenCist); }},
        {"aiJenCist", 1, [](const Nastaveni& n) { return !n.cti(PolozkyNastaveni::aiJenCist); }},
        {"slovnik", 42,
         [](const Nastaveni& n) { return n.cti(PolozkyNastaveni::slovnik).isEmpty(); }},
        {"vzdyNahravat", QJsonArray{"com.a", 1},
         [](const Nastaveni& n) { return n.cti(PolozkyNastaveni::vzdyNahravat).isEmpty(); }},
        {"nikdyNenabizet", "com.a",
         [](const Nastaveni& n) { return n.cti(PolozkyNastaveni::nikdyNenabizet).isEmpty(); }},
        {"slozkaPrepisu", QJsonValue(),
         [](const Nastaveni& n) {
             // A stored null counts as missing too, so the computed default applies.
             return n.cti(PolozkyNastaveni::slozkaPrepisu) == Cesty::vychoziPrepisy();
         }},
        {"urovenPojmenovani", "claude",
         [](const Nastaveni& n) { return n.cti(PolozkyNastaveni::urovenPojmenovani) == "claude"; }},
    };
    for (const auto& p : pripady) {
        // The value is wrapped in an array because a QJsonDocument takes only an array or an
        // object at its top level.
        SCOPED_TRACE(
            std::string(p.klic) + " = " +
            QJsonDocument(QJsonArray{p.hodnota}).toJson(QJsonDocument::Compact).toStdString());
        const auto d = novaDomena();
        d->zapis({{p.klic, p.hodnota}});
        EXPECT_TRUE(p.plati(Nastaveni(*d)));
        // For the null row this also tells a kept null from a removed key, which would read as
        // undefined.
        EXPECT_EQ(d->obsah().value(p.klic), p.hodnota) << "nothing is repaired";
    }
}

// Code in another process reads a setting from the domain through its
// declaration: it sees what another writer stored after the settings object
// was made, and a value of another kind reads as missing, so as the default.
TEST(Nastaveni, ReadingFromTheDomainSeesAnotherWriterAndItsDeclaration) {
    const auto d = novaDomena();
    const Nastaveni n(*d);
    // ulozenoVDomene() reports a missing value as nullopt, while ctiZDomeny() puts the declared
    // default in its place.
    EXPECT_EQ(ulozenoVDomene(*d, PolozkyNastaveni::aiJenCist), std::nullopt);
    EXPECT_FALSE(ctiZDomeny(*d, PolozkyNastaveni::aiJenCist));

    // A second handle on the same name plays the other writer. The first handle must see its
    // changes without being opened again.
    const auto jiny = DomenaNastaveni::otevri(d->nazev());
    jiny->nastavLogickou(QStringLiteral("aiJenCist"), true);
    // A number under a text key: the declaration decides the expected kind, so both functions
    // below must treat it as missing.
    jiny->nastavCeleCislo(QStringLiteral("jazykPrepisu"), 5);
    EXPECT_EQ(ulozenoVDomene(*d, PolozkyNastaveni::aiJenCist), true);
    EXPECT_TRUE(ctiZDomeny(*d, PolozkyNastaveni::aiJenCist));
    EXPECT_FALSE(n.cti(PolozkyNastaveni::aiJenCist)) << "the object keeps what it read";
    EXPECT_EQ(ulozenoVDomene(*d, PolozkyNastaveni::jazykPrepisu), std::nullopt);
    EXPECT_EQ(ctiZDomeny(*d, PolozkyNastaveni::jazykPrepisu), QStringLiteral("cs"));
}

// For each kind of setting: a value to assign, the exact JSON the domain file
// must keep for it, and a stored value of another kind.
struct Ukazka {
    // A QVariant can carry each of the setting types, so one struct serves them all; the test
    // takes the value out again as T.
    QVariant hodnota;
    QJsonValue ulozeno;
    // Written straight to the domain, past the typed setter, which could not store it.
    QJsonValue jinehoDruhu;
};

// Picks the sample by the setting's type at compile time. Each value differs from the defaults of
// the settings of that type, for example 35 against 15 and 60, so a lost write cannot pass as a
// successful one.
template <typename T>
Ukazka ukazka() {
    if constexpr (std::is_same_v<T, int>) {
        return {35, 35, "35"};
    } else if constexpr (std::is_same_v<T, bool>) {
        return {true, true, 1};
    } else if constexpr (std::is_same_v<T, QString>) {
        // The accent, comma and quotes show that the text survives JSON escaping and encoding.
        return {QString::fromUtf8("Jméno, \"firma\""), QString::fromUtf8("Jméno, \"firma\""), 42};
    } else if constexpr (std::is_same_v<T, QStringList>) {
        return {QStringList{"com.a", "us.zoom.xos"}, QJsonArray{"com.a", "us.zoom.xos"}, "com.a"};
    } else if constexpr (std::is_same_v<T, RezimDetekce>) {
        // Enums are stored as their text, so here a number is the foreign kind.
        return {QVariant::fromValue(RezimDetekce::automaticky), "automaticky", 2};
    } else {
        // A setting of a new type stops the build here until it gets a sample of its own.
        static_assert(std::is_same_v<T, Vzhled>);
        return {QVariant::fromValue(Vzhled::tmavy), "tmavy", true};
    }
}

// Reads the file itself, without going through the domain class. A file that cannot be opened or
// parsed gives an empty object, which then fails the comparison with the expected key.
QJsonObject obsahSouboru(const DomenaNastaveni& d) {
    QFile soubor(d.soubor());
    if (!soubor.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QJsonDocument::fromJson(soubor.readAll()).object();
}

TEST(Nastaveni, EverySettingRoundTripsThroughTheDomainFileInItsStoredForm) {
    QStringList klice;
    // A templated lambda, so that T comes from the declaration and selects both the sample and the
    // type to compare.
    const auto over = [&]<typename T>(const Polozka<T>& polozka) {
        const QString& klic = polozka.klic;
        SCOPED_TRACE(klic.toStdString());
        klice.append(klic);
        const Ukazka u = ukazka<T>();
        const T hodnota = u.hodnota.template value<T>();

        const auto d = novaDomena();
        // The default is read while the domain is still empty, to be compared later with what a
        // value of a foreign kind gives.
        const T vychozi = Nastaveni(*d).cti(polozka);
        Nastaveni(*d).zapis(polozka, hodnota);
        EXPECT_EQ(obsahSouboru(*d), (QJsonObject{{klic, u.ulozeno}})) << "its key alone, as is";
        // A new handle makes the value come from storage. The temporary handle lives until the end
        // of the whole expression, so the settings object can still use it during the read.
        EXPECT_EQ(Nastaveni(*DomenaNastaveni::otevri(d->nazev())).cti(polozka), hodnota);

        d->zapis({{klic, u.jinehoDruhu}});
        EXPECT_EQ(Nastaveni(*d).cti(polozka), vychozi) << "another kind reads as missing";
        EXPECT_EQ(obsahSouboru(*d).value(klic), u.jinehoDruhu) << "nothing is repaired";
    };
    // Unpacks the tuple of pointers and visits each declaration. The comma fold runs from left to
    // right, so klice ends up in declaration order, which the comparison below relies on.
    std::apply([&](const auto*... polozka) { (over(*polozka), ...); }, PolozkyNastaveni::vsechny);
    // The keys are what other processes read: every one of them, spelled as ever.
    EXPECT_EQ(klice,
              (QStringList{"rezim", "odpocetSekund", "slozkaPrepisu", "slovnik", "uchovatAudioDni",
                           "pojmenovatPresClaude", "aiJenCist", "modelClaude", "urovenPojmenovani",
                           "jazykPrepisu", "slovnikCelouSchuzku", "slovnikPodleProjektu",
                           "vzdyNahravat", "nikdyNenabizet", "vzhled"}));
}

TEST(Nastaveni, NamingProviderDefault) {
    // The result is "claude" only when the switch is stored as true and the program is present; a
    // switch that was never stored counts like one that is off.
    const struct {
        std::optional<bool> prepinac;
        bool claudeVMacu;
        const char* uroven;
    } pripady[] = {
        {true, true, "claude"},
        {true, false, "server"},
        {false, true, "server"},
        {std::nullopt, true, "server"},
    };
    for (const auto& p : pripady) {
        EXPECT_EQ(vychoziUrovenPojmenovani(p.prepinac, p.claudeVMacu), p.uroven);
    }
    // Consent stored but no claude program in the test home.
    const auto d = novaDomena();
    d->nastavLogickou("pojmenovatPresClaude", true);
    EXPECT_EQ(Nastaveni(*d).cti(PolozkyNastaveni::urovenPojmenovani), "server");
}

TEST(Nastaveni, EveryAssignmentWritesTheKeyInItsKindAndAnnounces) {
    const auto d = novaDomena();
    Nastaveni n(*d);
    QStringList zmeny;
    QObject::connect(&n, &Nastaveni::zmeneno, [&](const QString& klic) { zmeny.append(klic); });
    QList<int> odpocet;
    // sleduj() passes on the value of one setting, whereas the zmeneno signal above carries the
    // key of whichever setting was assigned.
    n.sleduj(PolozkyNastaveni::odpocetSekund, &n, [&](int h) { odpocet.append(h); });
    n.zapis(PolozkyNastaveni::odpocetSekund, 20);
    n.zapis(PolozkyNastaveni::odpocetSekund, 20);
    EXPECT_EQ(odpocet, (QList<int>{20, 20})) << "also an assignment of the same value";
    n.zapis(PolozkyNastaveni::rezim, RezimDetekce::automaticky);
    n.zapis(PolozkyNastaveni::aiJenCist, true);
    n.zapis(PolozkyNastaveni::nikdyNenabizet, {"com.a", "com.b"});
    n.zapis(PolozkyNastaveni::slozkaPrepisu, "/tmp/p");
    // The repeated assignment of 20 has its own entry, so announcements are neither merged nor
    // skipped for an unchanged value.
    EXPECT_EQ(zmeny, (QStringList{"odpocetSekund", "odpocetSekund", "rezim", "aiJenCist",
                                  "nikdyNenabizet", "slozkaPrepisu"}));
    EXPECT_EQ(odpocet.size(), 2) << "only its own setting's assignments";

    // Reading through a new handle shows the stored kinds: the mode as text, the switch as a
    // boolean and the list as texts.
    const auto znovu = DomenaNastaveni::otevri(d->nazev());
    EXPECT_EQ(znovu->celeCislo("odpocetSekund"), 20);
    EXPECT_EQ(znovu->text("rezim"), "automaticky");
    EXPECT_EQ(znovu->logicka("aiJenCist"), true);
    EXPECT_EQ(znovu->texty("nikdyNenabizet"), (QStringList{"com.a", "com.b"}));
    const Nastaveni precteno(*znovu);
    EXPECT_EQ(precteno.cti(PolozkyNastaveni::rezim), RezimDetekce::automaticky);
    EXPECT_EQ(precteno.cti(PolozkyNastaveni::slozkaPrepisu), "/tmp/p");
}

TEST(Nastaveni, AppearanceIsAppliedFromTheEventLoopOnEveryAssignment) {
    const auto d = novaDomena();
    Nastaveni n(*d);
    QList<Vzhled> pouzito;
    QObject::connect(&n, &Nastaveni::pouzitVzhled, [&](Vzhled v) { pouzito.append(v); });
    n.zapis(PolozkyNastaveni::vzhled, Vzhled::tmavy);
    n.zapis(PolozkyNastaveni::vzhled, Vzhled::tmavy);
    EXPECT_TRUE(pouzito.isEmpty()) << "applied later, not inside the setter";
    // Delivers what the two assignments left waiting. Both arrive, although the second one changed
    // nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(pouzito, (QList<Vzhled>{Vzhled::tmavy, Vzhled::tmavy}));
    EXPECT_EQ(d->text("vzhled"), "tmavy");
}

TEST(Nastaveni, SharedInstanceUsesTheRedirectedDomain) {
    // Holds only if the test process itself runs with KVELO_NASTAVENI set to a name that the
    // settings accept.
    EXPECT_EQ(Nastaveni::domena().nazev(), qEnvironmentVariable("KVELO_NASTAVENI"));
    // Compares addresses, so two equal but separate objects would fail.
    EXPECT_EQ(&Nastaveni::shared(), &Nastaveni::shared());
    EXPECT_EQ(Cesty::prepisy(), test::TestovaciDomov::aktualni().knihovna());
}

TEST(Nastaveni, LabelsAndRawValues) {
    EXPECT_EQ(popis(RezimDetekce::odpocet),
              QString::fromUtf8("Nabídnout a\u00A0po odpočtu nahrát"));
    EXPECT_EQ(popis(Vzhled::svetly), QString::fromUtf8("Světlý"));
    // Going to text and back also shows that no two listed values share a text, since one of them
    // would then come back as the other.
    for (const RezimDetekce r : vsechnyRezimyDetekce()) {
        EXPECT_EQ(rezimZTextu(textRezimu(r)), r);
    }
    for (const Vzhled v : vsechnyVzhledy()) {
        EXPECT_EQ(vzhledZTextu(textVzhledu(v)), v);
    }
}

// The domain is chosen once per process, so each case is a fresh process.
TEST(Nastaveni, DomainChoiceIgnoresTheApplicationsOwnNames) {
    const struct {
        const char* presmerovani;
        const char* domena;
    } pripady[] = {
        {"com.kvelo.mac", "com.kvelo.mac"},   // the production name: ignored
        {"cz.dilna.kvelo", "com.kvelo.mac"},  // the earlier name: ignored
        {"", "com.kvelo.mac"},
        {"test.jina", "test.jina"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.presmerovani);
        // The copy already carries the test's own redirection; insert() replaces it for the helper
        // alone.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KVELO_NASTAVENI", p.presmerovani);
        EXPECT_EQ(test::hodnoty(test::pomocnik({"domena"}, env))["domena"], p.domena);
    }
}

// A redirection that opens no domain (a file path, a name with a slash)
// ends the process the first time a setting is asked for: the real domain
// never stands in for it, and its file stays byte for byte as it was.
TEST(Nastaveni, ARedirectionThatOpensNoDomainEndsTheProcessAndLeavesTheRealOne) {
    // A configuration folder of its own, so the listing at the end can demand exactly one file.
    const QString konfigurace = test::TestovaciDomov::aktualni().novaSlozka("konfigurace-cesta");
    // The file of the real domain as the helper would find it, with XDG_CONFIG_HOME pointing at
    // this folder.
    const QString skutecna = konfigurace + QStringLiteral("/kvelo/com.kvelo.mac.json");
    const QByteArray puvodni = R"({"testSpousteniZapnuto": false})";
    ASSERT_TRUE(QDir().mkpath(konfigurace + QStringLiteral("/kvelo")));
    {
        // The inner block closes the file, so its contents are on disk before the first helper
        // starts.
        QFile f(skutecna);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(puvodni);
    }
    // An absolute path, a relative path with slashes, and a name refused just for its accented
    // letter.
    for (const QString& presmerovani :
         {QString(konfigurace + QStringLiteral("/nastaveni.ini")), QStringLiteral("../../etc/x"),
          QStringLiteral("nastavení")}) {
        SCOPED_TRACE(presmerovani.toStdString());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", konfigurace);
        env.insert("KVELO_NASTAVENI", presmerovani);
        const auto proces = test::spustPomocnika({"domena"}, env);
        ASSERT_TRUE(proces->waitForFinished(60000));
        // The helper also returns 2 for wrong arguments, so the error text below is needed to tell
        // the two endings apart.
        EXPECT_EQ(proces->exitCode(), 2);
        // The helper prints its first line only after Nastaveni::domena() has returned, so empty
        // output shows that the process ended inside that call.
        EXPECT_EQ(proces->readAllStandardOutput(), QByteArray());
        EXPECT_EQ(QString::fromUtf8(proces->readAllStandardError()),
                  QStringLiteral("Kvelo: KVELO_NASTAVENI musí být název domény nastavení "
                                 "z\u00A0písmen, číslic, „.“, „-“ a\u00A0„_“, ne „") +
                      presmerovani +
                      QStringLiteral("“: s\u00A0ním by se sáhlo na skutečné nastavení.\n"));
        QFile f(skutecna);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), puvodni);
        // Hidden files are listed too, so a leftover dot file would be noticed as well as a new
        // domain.
        EXPECT_EQ(
            QDir(konfigurace + QStringLiteral("/kvelo")).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("com.kvelo.mac.json")});
    }
}

}  // namespace
}  // namespace kvelo
