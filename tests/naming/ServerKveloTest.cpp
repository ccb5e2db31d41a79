/*
 * Exercises ServerKvelo in three layers: telo turns a naming request into the JSON body, vyhodnot
 * turns a server answer into an outcome, and pojmenuj joins the two around a connection. The first
 * two are called as static functions with table-driven cases, so they need neither clock nor
 * connection. The pojmenuj tests swap the network for a scripted queue and steer a test clock. The
 * pause after an exhausted limit lives in the shared settings, which is why one provider sees what
 * another stored and why the fixture and the loops have to clear it.
 */
#include "naming/ServerKvelo.h"

#include "TestovaciHodiny.h"
#include "core/KliceNastaveni.h"
#include "core/Nastaveni.h"

#include <QJsonArray>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <deque>

namespace kvelo {
namespace {

using V = VysledekPojmenovani;

// The description is derived from the name, "popis Tarify" for "Tarify", so an expected body can
// be written out by hand.
Projekt projekt(const QString& nazev, QStringList slova = {}) {
    return {nazev,
            QStringLiteral("popis ") + nazev,
            std::move(slova),
            QStringLiteral("#4D9BFF"),
            std::nullopt,
            false,
            false};
}

// The baseline that tests compare with or change in one place. It returns a new value on each
// call, so a change made in one case can't leak into the next. Several values are picked to make a
// conversion visible rather than to be typical.
PozadavekPojmenovani pozadavek() {
    PozadavekPojmenovani p;
    p.text = QStringLiteral("Já: Probereme tarify.");
    // The unassigned project is included on purpose: the body must leave it out, which a list
    // without it could not show.
    p.projekty = {projekt(QStringLiteral("Tarify"), {QStringLiteral("ceník")}),
                  projekt(Projekt::nezarazeno)};
    p.aplikace = QStringLiteral("Zoom");
    p.zdroj = QStringLiteral("mac");
    // The 59 seconds tell cutting from rounding: the body must say 14:30, not 14:31.
    p.datum = QDateTime(QDate(2026, 11, 18), QTime(14, 30, 59));
    // Half a second over, so the whole number in the body shows the rounding: 1832.5 becomes 1833.
    p.delka = 1832.5;
    p.jazyk = QStringLiteral("cs");
    p.nedavne = {{QStringLiteral("Tarify"), {QStringLiteral("ceník")}}};
    return p;
}

OdpovedServeru odpoved(int http, QJsonObject json = {}, std::optional<double> retry = {}) {
    return {http, std::move(json), retry};
}

// Builds the error shape {"chyba": {"kod": ..., "detail": {...}}}. Without a detail the key is
// absent, not null. The retry time travels beside the JSON, not inside it.
OdpovedServeru chyba(int http, const QString& kod, std::optional<QJsonObject> detail = {},
                     std::optional<double> retry = {}) {
    QJsonObject vnitrek{{QStringLiteral("kod"), kod}};
    if (detail) {
        vnitrek.insert(QStringLiteral("detail"), *detail);
    }
    return odpoved(http, {{QStringLiteral("chyba"), vnitrek}}, retry);
}

// A scripted stand-in for the network: answers queued per path, every call
// logged with its body.
class NahradniSpojeni final : public SpojeniSeServerem {
public:
    // The call is logged before the queue is looked at, so a call that gets no answer still
    // counts. An empty queue gives nullopt, the same value as an unreachable server. Answers leave
    // in the order they were pushed, whatever the path.
    std::optional<OdpovedServeru> posli(const QString& cesta, const QJsonObject& telo,
                                        double limit) override {
        volani.push_back({cesta, telo, limit});
        if (odpovedi.empty()) {
            return std::nullopt;
        }
        // Copied before the pop, because front() returns a reference to an element that
        // pop_front() destroys.
        OdpovedServeru prvni = odpovedi.front();
        odpovedi.pop_front();
        return prvni;
    }

    struct Volani {
        QString cesta;
        QJsonObject telo;
        double limit;
    };
    std::vector<Volani> volani;
    std::deque<OdpovedServeru> odpovedi;
};

TEST(ServerKveloTest, BodyCarriesTheSevenKeysOfTheWireFormat) {
    const QJsonObject telo = ServerKvelo::telo(pozadavek());
    // QJsonObject returns its keys sorted, so the expected list is alphabetical. Comparing the
    // whole list also catches a key that was added, not just one that is gone.
    EXPECT_EQ(telo.keys(), (QStringList{"aplikace", "delka_s", "jazyk", "prepis", "projekty",
                                        "zacatek", "zdroj"}));
    EXPECT_EQ(telo.value("jazyk").toString(), "cs");
    EXPECT_EQ(telo.value("prepis").toString(), pozadavek().text);
    EXPECT_EQ(telo.value("delka_s").toDouble(), 1833);
    EXPECT_EQ(telo.value("zacatek").toString(), "2026-11-18T14:30");
    EXPECT_EQ(telo.value("zdroj").toString(), "mac");
    EXPECT_EQ(telo.value("aplikace").toString(), "Zoom");
    const QJsonArray projekty = telo.value("projekty").toArray();
    // Fatal, because the next check reads element 0.
    ASSERT_EQ(projekty.size(), 1) << "Nezařazeno is never offered";
    EXPECT_EQ(projekty.at(0).toObject(), (QJsonObject{{"nazev", "Tarify"},
                                                      {"popis", "popis Tarify"},
                                                      {"klicova_slova", QJsonArray{"ceník"}},
                                                      {"nedavne_hovory", QJsonArray{"ceník"}}}));
}

// Each case changes a fresh request and checks a single key of the body, so a failure points at
// one rule. Values outside what the service knows fall back to a default instead of being passed
// on: "plaud" becomes "mac", "fr" becomes "cs", and a length of 0.4 s or NaN becomes 1.
TEST(ServerKveloTest, BodyNormalisesUnknownValues) {
    struct Pripad {
        const char* nazev;
        std::function<void(PozadavekPojmenovani&)> zmena;
        QString klic;
        // A missing key reads as Undefined, which differs from Null, so the case expecting Null
        // also demands that the key is present.
        QJsonValue ocekavano;
    };
    const QString dlouhyNazev(70, QLatin1Char('x'));
    const std::vector<Pripad> pripady = {
        {"unknown source", [](auto& p) { p.zdroj = "plaud"; }, "zdroj", "mac"},
        {"unsupported language", [](auto& p) { p.jazyk = "fr"; }, "jazyk", "cs"},
        {"auto is no language", [](auto& p) { p.jazyk = "auto"; }, "jazyk", "cs"},
        {"short call", [](auto& p) { p.delka = 0.4; }, "delka_s", 1},
        {"length not a number", [](auto& p) { p.delka = std::nan(""); }, "delka_s", 1},
        {"no application nor meeting",
         [](auto& p) {
             p.aplikace = "  ";
             p.nazevSchuzky.reset();
         },
         "aplikace", QJsonValue::Null},
        {"application and meeting cut to 60",
         [&](auto& p) {
             // The limit of 60 holds for the joined text: "Meet: " takes 6 characters, which
             // leaves 54 of the 70 in the meeting's name.
             p.aplikace = "Meet";
             p.nazevSchuzky = dlouhyNazev;
         },
         "aplikace", QStringLiteral("Meet: ") + dlouhyNazev.left(54)},
        {"project without recent topics", [](auto& p) { p.nedavne.clear(); }, "projekty",
         QJsonArray{QJsonObject{{"nazev", "Tarify"},
                                {"popis", "popis Tarify"},
                                {"klicova_slova", QJsonArray{"ceník"}},
                                {"nedavne_hovory", QJsonArray{}}}}},
    };
    for (const Pripad& pripad : pripady) {
        SCOPED_TRACE(pripad.nazev);
        PozadavekPojmenovani p = pozadavek();
        pripad.zmena(p);
        EXPECT_EQ(ServerKvelo::telo(p).value(pripad.klic), pripad.ocekavano);
    }
}

// Sorts answers into three kinds: ok carries a name, pozdeji means try again later, offline means
// do without the server. The status alone does not decide: 429 is pozdeji for too many requests
// but offline for the used-up monthly limit. Without a known code, 504 gives pozdeji and 400 gives
// offline, both with the status in the reason.
TEST(ServerKveloTest, AnswersBecomeOutcomes) {
    const QStringList nabidnute{QStringLiteral("Tarify")};
    struct Pripad {
        const char* nazev;
        // nullopt is no answer at all and leads to pozdeji. An answer of 200 with an empty object
        // is an answer without a title and leads to offline.
        std::optional<OdpovedServeru> odpoved;
        V ocekavano;
    };
    // Both texts are longer than their limits, 150 against 100 and 400 against 300. The cut here
    // is plain, with no ellipsis added.
    const QString dlouhy(150, QLatin1Char('a'));
    const QString dlouhyPopis(400, QLatin1Char('b'));
    const std::vector<Pripad> pripady = {
        {"no answer", std::nullopt, V::pozdeji("server neodpovídá, nejspíš bez sítě")},
        {"named",
         odpoved(
             200,
             {{"nazev", "Porada:\u0007tarify"}, {"projekt", "Tarify"}, {"popis", " Domluva. "}}),
         V::ok({"Tarify", "Porada: tarify", QStringLiteral("Domluva.")})},
        {"project not offered", odpoved(200, {{"nazev", "X"}, {"projekt", "Jiný"}}),
         V::ok({Projekt::nezarazeno, "X", std::nullopt})},
        {"project null", odpoved(200, {{"nazev", "X"}, {"projekt", QJsonValue::Null}}),
         V::ok({Projekt::nezarazeno, "X", std::nullopt})},
        {"long title and description are cut",
         odpoved(200, {{"nazev", dlouhy}, {"popis", dlouhyPopis}}),
         V::ok({Projekt::nezarazeno, dlouhy.left(100), dlouhyPopis.left(300)})},
        {"title of spaces", odpoved(200, {{"nazev", "  "}}),
         V::offline("server vrátil odpověď bez názvu")},
        {"body not an object", odpoved(200), V::offline("server vrátil odpověď bez názvu")},
        {"refused by the model", chyba(422, "ODMITNUTO_MODELEM"),
         V::offline("model přepis odmítl pojmenovat")},
        {"unreadable", chyba(502, "NECITELNA_ODPOVED"),
         V::offline("model vrátil nečitelnou odpověď")},
        {"rate limiter", chyba(429, "PRILIS_MNOHO_POZADAVKU", {}, 60),
         V::pozdeji("moc požadavků za sebou", 60)},
        {"switched off", chyba(503, "SLUZBA_VYPNUTA", {}, 120),
         V::pozdeji("pojmenování je na serveru dočasně vypnuté", 120)},
        {"unavailable", chyba(503, "SLUZBA_NEDOSTUPNA"),
         V::pozdeji("služba je dočasně nedostupná")},
        {"gateway time-out", odpoved(504), V::pozdeji("chyba serveru (504)")},
        {"not found with a code", chyba(404, "NENALEZENO"),
         V::offline("server požadavek odmítl (404 NENALEZENO)")},
        {"bad request without a code", odpoved(400), V::offline("server požadavek odmítl (400)")},
        {"fair-use limit of calls", chyba(429, "FEROVY_LIMIT", QJsonObject{{"duvod", "volani"}}),
         V::offline("vyčerpaný měsíční limit pojmenování (počet přepisů)",
                    QStringLiteral("Tenhle měsíc je limit pojmenování v\u00A0cloudu vyčerpaný. "
                                   "Přepisy dostanou název podle schůzky nebo času."))},
    };
    for (const Pripad& pripad : pripady) {
        SCOPED_TRACE(pripad.nazev);
        EXPECT_EQ(ServerKvelo::vyhodnot(pripad.odpoved, nabidnute), pripad.ocekavano);
    }
}

TEST(ServerKveloTest, FairUseLimitNamesTheResetDayAndConcernsEveryWaitingTranscript) {
    const V vysledek = ServerKvelo::vyhodnot(
        chyba(429, "FEROVY_LIMIT",
              QJsonObject{{"duvod", "hodiny"}, {"pristi_reset", "2026-12-01T00:00:00.000Z"}}),
        {});
    EXPECT_EQ(vysledek.duvod, "vyčerpaný měsíční limit pojmenování (hodiny)");
    // The message shows the reset in local time, so the expected day is converted too. West of
    // UTC, midnight on 1 December is still 30 November, and a fixed date would fail there.
    EXPECT_TRUE(vysledek.zprava->contains(
        QStringLiteral(" do ") + QDateTime(QDate(2026, 12, 1), QTime(0, 0), QTimeZone::utc())
                                     .toLocalTime()
                                     .toString("d. M. yyyy")));
    // The question is answered from the reason text alone, so changing the wording of a reason can
    // change its result. A used-up limit stops every waiting transcript, while a refusal or an
    // unreadable answer belongs to one.
    EXPECT_TRUE(ServerKvelo::tykaSeVsech(vysledek.duvod));
    EXPECT_FALSE(ServerKvelo::tykaSeVsech("model přepis odmítl pojmenovat"));
    EXPECT_FALSE(ServerKvelo::tykaSeVsech("model vrátil nečitelnou odpověď"));
}

// The order of the members matters: spojeni and souhlas are initialised before server, which is
// built from the one and reads the other. The test and the provider share one connection, so
// answers can be queued and calls counted from outside.
class ServerKveloPojmenujTest : public ::testing::Test {
protected:
    // Members are built before SetUp runs, so server already exists when the pause is removed
    // here. The removal in TearDown clears the setting before the next test builds its own server.
    void SetUp() override { Nastaveni::domena().odeber(KliceNastaveni::pojmenovaniPauzaDo); }
    void TearDown() override { Nastaveni::domena().odeber(KliceNastaveni::pojmenovaniPauzaDo); }

    test::TestovaciHodiny hodiny{
        QDateTime(QDate(2026, 11, 18), QTime(11, 6, 40), QTimeZone::utc())};
    std::shared_ptr<NahradniSpojeni> spojeni = std::make_shared<NahradniSpojeni>();
    bool souhlas = true;
    // Consent is read through the captured this whenever the provider asks, so a test can withdraw
    // it after the provider was built.
    ServerKvelo server{spojeni, [this] { return souhlas; }};
};

TEST_F(ServerKveloPojmenujTest, SendsTheBodyWithTheLimitAndReadsTheAnswer) {
    spojeni->odpovedi.push_back(odpoved(200, {{"nazev", "Porada: tarify"}, {"projekt", "Tarify"}}));
    const V vysledek = server.pojmenuj(pozadavek());
    EXPECT_EQ(vysledek, V::ok({"Tarify", "Porada: tarify", std::nullopt}));
    ASSERT_EQ(spojeni->volani.size(), 1u);
    EXPECT_EQ(spojeni->volani[0].cesta, "pojmenuj");
    EXPECT_EQ(spojeni->volani[0].telo, ServerKvelo::telo(pozadavek()));
    EXPECT_EQ(spojeni->volani[0].limit, 45);
    // The queue is empty by now and the outcome is ignored. Only the limit handed to the
    // connection matters: 45 when none is given, otherwise the caller's value.
    server.pojmenuj(pozadavek(), 120);
    EXPECT_EQ(spojeni->volani[1].limit, 120);
}

TEST_F(ServerKveloPojmenujTest, WithoutConsentOrConnectionNothingIsSent) {
    souhlas = false;
    EXPECT_EQ(server.pojmenuj(pozadavek()), V::offline("pojmenování v cloudu je vypnuté"));
    EXPECT_TRUE(spojeni->volani.empty());

    // Consent is granted here, so the missing connection is the only possible reason for the
    // outcome.
    ServerKvelo bezSpojeni{nullptr, [] { return true; }};
    EXPECT_EQ(bezSpojeni.pojmenuj(pozadavek()),
              V::offline("tohle sestavení nemá spojení se serverem"));
}

TEST_F(ServerKveloPojmenujTest, FairUseLimitPausesTheServiceUntilItsResetAcrossProviders) {
    // 432000 s are 5 days, which gives 23 November 11:06:40 UTC. That lies before the turn of the
    // month, so the pause is kept exactly as sent.
    const QDateTime reset = hodiny.ted().addSecs(432000);
    spojeni->odpovedi.push_back(
        chyba(429, "FEROVY_LIMIT", QJsonObject{{"pristi_reset", reset.toString(Qt::ISODate)}}));
    server.pojmenuj(pozadavek());
    EXPECT_EQ(server.pauzaDo(), reset);
    EXPECT_EQ(Nastaveni::domena().datum(KliceNastaveni::pojmenovaniPauzaDo), reset);

    // A provider built later for the next transcript keeps the pause.
    ServerKvelo dalsi{spojeni, [] { return true; }};
    // No answer is queued, so a call slipping through would end as pozdeji and raise the count.
    // The outcome during a pause carries a reason but no message for the user.
    const V behemPauzy = dalsi.pojmenuj(pozadavek());
    EXPECT_EQ(behemPauzy.druh, V::Druh::offline);
    EXPECT_EQ(behemPauzy.zprava, std::nullopt);
    EXPECT_TRUE(behemPauzy.duvod.startsWith(ServerKvelo::duvodLimit + ", do "));
    EXPECT_TRUE(behemPauzy.duvod.endsWith(" se server nevolá"));
    EXPECT_EQ(spojeni->volani.size(), 1u);

    // 518400 s are 6 days, one day past the reset.
    hodiny.posun(518400);
    // A 400 gives offline just as the pause does, so the kind cannot tell them apart. The call
    // count of 2 proves that the service was asked.
    spojeni->odpovedi.push_back(odpoved(400));
    EXPECT_EQ(dalsi.pojmenuj(pozadavek()).druh, V::Druh::offline);
    EXPECT_EQ(spojeni->volani.size(), 2u) << "after the reset the service is called again";
}

// The limit is monthly, so no answer pauses the service past the start of the
// next month (UTC), and a reset already past pauses nothing: one damaged or
// hostile answer must not switch naming off for good.
TEST_F(ServerKveloPojmenujTest, FairUsePauseEndsByTheNextMonthAndNeverLiesInThePast) {
    const QDateTime pristiMesic(QDate(2026, 12, 1), QTime(0, 0), QTimeZone::utc());
    struct Pripad {
        const char* nazev;
        QString reset;
        std::optional<QDateTime> pauza;
    };
    // The clock stands at 18 November 11:06:40 UTC. A reset equal to that moment already counts as
    // past, so a pause has to lie strictly in the future.
    const std::vector<Pripad> pripady = {
        {"reset within the month", "2026-11-23T11:06:40Z",
         QDateTime(QDate(2026, 11, 23), QTime(11, 6, 40), QTimeZone::utc())},
        {"reset at the turn of the month", "2026-12-01T00:00:00.000Z", pristiMesic},
        {"year 9999", "9999-12-31T23:59:59Z", pristiMesic},
        {"a month after the next one", "2027-01-01T00:00:00Z", pristiMesic},
        {"reset yesterday", "2026-11-17T11:06:40Z", std::nullopt},
        {"reset this very moment", "2026-11-18T11:06:40Z", std::nullopt},
    };
    for (const Pripad& pripad : pripady) {
        SCOPED_TRACE(pripad.nazev);
        // Each case may store a pause, which would silence the first provider of the next case.
        Nastaveni::domena().odeber(KliceNastaveni::pojmenovaniPauzaDo);
        // Hides the fixture's connection, so the queue and the call count start from zero in each
        // case.
        auto spojeni = std::make_shared<NahradniSpojeni>();
        spojeni->odpovedi.push_back(
            chyba(429, "FEROVY_LIMIT", QJsonObject{{"pristi_reset", pripad.reset}}));
        // Taken only when nothing pauses the service; otherwise it stays in the queue and the
        // count stays at 1.
        spojeni->odpovedi.push_back(odpoved(200, {{"nazev", "Porada"}}));
        ServerKvelo prvni{spojeni, [] { return true; }};
        EXPECT_EQ(prvni.pojmenuj(pozadavek()).druh, V::Druh::offline);
        EXPECT_EQ(prvni.pauzaDo(), pripad.pauza);
        EXPECT_EQ(Nastaveni::domena().datum(KliceNastaveni::pojmenovaniPauzaDo), pripad.pauza);

        // The next transcript asks the service only when nothing pauses it.
        ServerKvelo dalsi{spojeni, [] { return true; }};
        EXPECT_EQ(dalsi.pojmenuj(pozadavek()).druh, pripad.pauza ? V::Druh::offline : V::Druh::ok);
        EXPECT_EQ(spojeni->volani.size(), pripad.pauza ? 1u : 2u);
    }
}

// A pause stored before it was bounded (or in a damaged settings file) ends
// by the next month as well, for the provider that read it and for every
// provider built after the turn of the month: the bound is stored, so it
// does not move on with each month.
TEST_F(ServerKveloPojmenujTest, AStoredPauseBeyondTheNextMonthEndsThere) {
    const QDateTime pristiMesic(QDate(2026, 12, 1), QTime(0, 0), QTimeZone::utc());
    // Written straight to the settings, past the bound that applies to a pause taken from an
    // answer.
    Nastaveni::domena().nastavDatum(
        KliceNastaveni::pojmenovaniPauzaDo,
        QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), QTimeZone::utc()));
    ServerKvelo dalsi{spojeni, [] { return true; }};
    EXPECT_EQ(dalsi.pauzaDo(), pristiMesic);
    EXPECT_EQ(Nastaveni::domena().datum(KliceNastaveni::pojmenovaniPauzaDo), pristiMesic);
    // Within the month a later provider keeps the same pause.
    EXPECT_EQ(ServerKvelo(spojeni, [] { return true; }).pauzaDo(), pristiMesic);

    // One second past the stored bound, so a provider that bounded the pause anew from the current
    // month would now wait until January.
    hodiny.nastavTed(QDateTime(QDate(2026, 12, 1), QTime(0, 0, 1), QTimeZone::utc()));
    spojeni->odpovedi.push_back(odpoved(200, {{"nazev", "Porada"}}));
    EXPECT_EQ(dalsi.pojmenuj(pozadavek()).druh, V::Druh::ok);

    // The next transcript of the new month gets a provider of its own.
    ServerKvelo vProsinci{spojeni, [] { return true; }};
    EXPECT_EQ(vProsinci.pauzaDo(), std::nullopt);
    spojeni->odpovedi.push_back(odpoved(200, {{"nazev", "Porada"}}));
    EXPECT_EQ(vProsinci.pojmenuj(pozadavek()).druh, V::Druh::ok);
    EXPECT_EQ(spojeni->volani.size(), 2u);
}

}  // namespace
}  // namespace kvelo
