#include "PomocnyProces.h"
#include "TestovaciDomov.h"
#include "core/Cesty.h"
#include "core/Nastaveni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

std::unique_ptr<DomenaNastaveni> novaDomena() {
    return DomenaNastaveni::otevri("test.nastaveni." +
                                   QUuid::createUuid().toString(QUuid::WithoutBraces));
}

TEST(Nastaveni, EmptyDomainGivesTheDefaultsAndStaysEmpty) {
    const auto d = novaDomena();
    const Nastaveni n(*d);
    EXPECT_EQ(n.rezim(), RezimDetekce::zeptat);
    EXPECT_EQ(n.odpocetSekund(), 15);
    EXPECT_EQ(n.slozkaPrepisu(), test::TestovaciDomov::aktualni().domov() + "/Documents/Kvelo");
    EXPECT_EQ(n.slovnik(), "");
    EXPECT_EQ(n.uchovatAudioDni(), 60);
    EXPECT_FALSE(n.pojmenovatPresClaude());
    EXPECT_FALSE(n.aiJenCist());
    EXPECT_EQ(n.modelClaude(), "haiku");
    EXPECT_EQ(n.urovenPojmenovani(), "server");
    EXPECT_EQ(n.jazykPrepisu(), "cs");
    EXPECT_FALSE(n.slovnikCelouSchuzku());
    EXPECT_FALSE(n.slovnikPodleProjektu());
    EXPECT_TRUE(n.vzdyNahravat().isEmpty());
    EXPECT_TRUE(n.nikdyNenabizet().isEmpty());
    EXPECT_EQ(n.vzhled(), Vzhled::system);
    EXPECT_FALSE(QFile::exists(d->soubor())) << "reading writes nothing";
}

// Values of another kind, or texts that are not a raw value, read as missing.
TEST(Nastaveni, DamagedOrForeignValuesGiveTheDefault) {
    const struct {
        const char* klic;
        QJsonValue hodnota;
        std::function<bool(const Nastaveni&)> plati;
    } pripady[] = {
        {"odpocetSekund", "20", [](const Nastaveni& n) { return n.odpocetSekund() == 15; }},
        {"odpocetSekund", 20.5, [](const Nastaveni& n) { return n.odpocetSekund() == 15; }},
        {"odpocetSekund", 1e12, [](const Nastaveni& n) { return n.odpocetSekund() == 15; }},
        {"odpocetSekund", 20, [](const Nastaveni& n) { return n.odpocetSekund() == 20; }},
        {"uchovatAudioDni", true, [](const Nastaveni& n) { return n.uchovatAudioDni() == 60; }},
        {"uchovatAudioDni", -1, [](const Nastaveni& n) { return n.uchovatAudioDni() == -1; }},
        {"rezim", "Zeptat", [](const Nastaveni& n) { return n.rezim() == RezimDetekce::zeptat; }},
        {"rezim", QString::fromUtf8("odpočet"),
         [](const Nastaveni& n) { return n.rezim() == RezimDetekce::zeptat; }},
        {"rezim", "odpocet", [](const Nastaveni& n) { return n.rezim() == RezimDetekce::odpocet; }},
        {"rezim", 2, [](const Nastaveni& n) { return n.rezim() == RezimDetekce::zeptat; }},
        {"vzhled", "system", [](const Nastaveni& n) { return n.vzhled() == Vzhled::system; }},
        {"vzhled", "dark", [](const Nastaveni& n) { return n.vzhled() == Vzhled::system; }},
        {"vzhled", "tmavy", [](const Nastaveni& n) { return n.vzhled() == Vzhled::tmavy; }},
        {"aiJenCist", "true", [](const Nastaveni& n) { return !n.aiJenCist(); }},
        {"aiJenCist", 1, [](const Nastaveni& n) { return !n.aiJenCist(); }},
        {"slovnik", 42, [](const Nastaveni& n) { return n.slovnik().isEmpty(); }},
        {"vzdyNahravat", QJsonArray{"com.a", 1},
         [](const Nastaveni& n) { return n.vzdyNahravat().isEmpty(); }},
        {"nikdyNenabizet", "com.a",
         [](const Nastaveni& n) { return n.nikdyNenabizet().isEmpty(); }},
        {"slozkaPrepisu", QJsonValue(),
         [](const Nastaveni& n) { return n.slozkaPrepisu() == Cesty::vychoziPrepisy(); }},
        {"urovenPojmenovani", "claude",
         [](const Nastaveni& n) { return n.urovenPojmenovani() == "claude"; }},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(
            std::string(p.klic) + " = " +
            QJsonDocument(QJsonArray{p.hodnota}).toJson(QJsonDocument::Compact).toStdString());
        const auto d = novaDomena();
        d->zapis({{p.klic, p.hodnota}});
        EXPECT_TRUE(p.plati(Nastaveni(*d)));
        EXPECT_EQ(d->obsah().value(p.klic), p.hodnota) << "nothing is repaired";
    }
}

TEST(Nastaveni, NamingProviderDefault) {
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
    EXPECT_EQ(Nastaveni(*d).urovenPojmenovani(), "server");
}

TEST(Nastaveni, EveryAssignmentWritesTheKeyInItsKindAndAnnounces) {
    const auto d = novaDomena();
    Nastaveni n(*d);
    QList<int> odpocet;
    QObject::connect(&n, &Nastaveni::odpocetSekundChanged, [&](int h) { odpocet.append(h); });
    n.setOdpocetSekund(20);
    n.setOdpocetSekund(20);
    EXPECT_EQ(odpocet, (QList<int>{20, 20})) << "also an assignment of the same value";
    n.setRezim(RezimDetekce::automaticky);
    n.setAiJenCist(true);
    n.setNikdyNenabizet({"com.a", "com.b"});
    n.setSlozkaPrepisu("/tmp/p");

    const auto znovu = DomenaNastaveni::otevri(d->nazev());
    EXPECT_EQ(znovu->celeCislo("odpocetSekund"), 20);
    EXPECT_EQ(znovu->text("rezim"), "automaticky");
    EXPECT_EQ(znovu->logicka("aiJenCist"), true);
    EXPECT_EQ(znovu->texty("nikdyNenabizet"), (QStringList{"com.a", "com.b"}));
    const Nastaveni precteno(*znovu);
    EXPECT_EQ(precteno.rezim(), RezimDetekce::automaticky);
    EXPECT_EQ(precteno.slozkaPrepisu(), "/tmp/p");
}

TEST(Nastaveni, AppearanceIsAppliedFromTheEventLoopOnEveryAssignment) {
    const auto d = novaDomena();
    Nastaveni n(*d);
    QList<Vzhled> pouzito;
    QObject::connect(&n, &Nastaveni::pouzitVzhled, [&](Vzhled v) { pouzito.append(v); });
    n.setVzhled(Vzhled::tmavy);
    n.setVzhled(Vzhled::tmavy);
    EXPECT_TRUE(pouzito.isEmpty()) << "applied later, not inside the setter";
    QCoreApplication::processEvents();
    EXPECT_EQ(pouzito, (QList<Vzhled>{Vzhled::tmavy, Vzhled::tmavy}));
    EXPECT_EQ(d->text("vzhled"), "tmavy");
}

TEST(Nastaveni, SharedInstanceUsesTheRedirectedDomain) {
    EXPECT_EQ(Nastaveni::domena().nazev(), qEnvironmentVariable("KVELO_NASTAVENI"));
    EXPECT_EQ(&Nastaveni::shared(), &Nastaveni::shared());
    EXPECT_EQ(Cesty::prepisy(), test::TestovaciDomov::aktualni().knihovna());
}

TEST(Nastaveni, LabelsAndRawValues) {
    EXPECT_EQ(popis(RezimDetekce::odpocet), QString::fromUtf8("Nabídnout a po odpočtu nahrát"));
    EXPECT_EQ(popis(Vzhled::svetly), QString::fromUtf8("Světlý"));
    for (const RezimDetekce r : vsechnyRezimyDetekce()) {
        EXPECT_EQ(rezimZTextu(textRezimu(r)), r);
    }
    for (const Vzhled v : vsechnyVzhledy()) {
        EXPECT_EQ(vzhledZTextu(textVzhledu(v)), v);
    }
}

// The domain is chosen once per process, so each case is a fresh process.
TEST(Nastaveni, DomainChoiceIgnoresTheApplicationsOwnNamesAndUnsafeNames) {
    const struct {
        const char* presmerovani;
        const char* domena;
    } pripady[] = {
        {"com.kvelo.mac", "com.kvelo.mac"},   // the production name: ignored
        {"cz.dilna.kvelo", "com.kvelo.mac"},  // the earlier name: ignored
        {"../../etc/x", "com.kvelo.mac"},     // not a plain name: cannot be opened
        {"", "com.kvelo.mac"},
        {"test.jina", "test.jina"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.presmerovani);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KVELO_NASTAVENI", p.presmerovani);
        EXPECT_EQ(test::hodnoty(test::pomocnik({"domena"}, env))["domena"], p.domena);
    }
}

}  // namespace
}  // namespace kvelo
