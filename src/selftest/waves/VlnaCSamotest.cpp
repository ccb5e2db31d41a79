/*
 * Checks the naming client from its request body to its handling of the service's answers, and
 * runs wave C as a whole. Small builders make a request, a good answer and error answers. The
 * groups pass them to ServerKvelo's static functions, or to a client on a scripted connection with
 * a settable clock and consent. samotestVlnyC() hands one Kontroly to the naming, language and
 * compatibility groups and returns the failures gathered in it. Times derive from the fixed
 * instant okamzik(), so results do not depend on the day of the run.
 */
#include "selftest/waves/VlnaCSamotest.h"

#include "naming/Pojmenovani.h"
#include "naming/ServerKvelo.h"
#include "naming/UrovenPojmenovani.h"
#include "selftest/waves/FalesneSpojeni.h"
#include "store/Projekt.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <memory>

namespace kvelo {

namespace VlnaC {

namespace {

const QString projektA = QStringLiteral("UST");
// The two spaces are intended: teloOdpovedi() puts a zero-width space before an ordinary one, and
// cleaning turns the first into a space without merging the two.
const QString nazevPoCisteni = QStringLiteral("Porada: tarify  a ceny");

OdpovedServeru odpoved(int http, const QJsonObject& json,
                       std::optional<double> retry = std::nullopt) {
    return {http, json, retry};
}

// Wraps the code in the service's error envelope, an object under the key chyba. The detail key is
// left out entirely when none is given, and retry travels beside the body, not in it.
OdpovedServeru chyba(int http, const QString& kod,
                     const std::optional<QJsonObject>& detail = std::nullopt,
                     std::optional<double> retry = std::nullopt) {
    QJsonObject vnitrni{{QStringLiteral("kod"), kod},
                        {QStringLiteral("zprava"), QStringLiteral("test")},
                        {QStringLiteral("id_pozadavku"), QStringLiteral("x")}};
    if (detail) {
        vnitrni.insert(QStringLiteral("detail"), *detail);
    }
    return {http, QJsonObject{{QStringLiteral("chyba"), vnitrni}}, retry};
}

// Qt::ISODate writes whole seconds. The instants used here have no fraction, so a date sent
// through this text compares equal after parsing.
QString iso(const QDateTime& datum) {
    return datum.toUTC().toString(Qt::ISODate);
}

// Chosen so that the body has something to change: a fractional length, a title too long for its
// field, and a catalogue that includes the catch-all project, which must not be sent.
PozadavekPojmenovani pozadavek() {
    const Projekt a{projektA,
                    QStringLiteral("Telefonní ústředna"),
                    {QStringLiteral("ústředna")},
                    QStringLiteral("#000000")};
    const Projekt vse{Projekt::nezarazeno, {}, {}, QStringLiteral("#000000")};
    PozadavekPojmenovani r;
    r.text = QStringLiteral("Já: Dobrý den.");
    r.projekty = {a, vse};
    r.aplikace = QStringLiteral("Google Chrome");
    r.nazevSchuzky =
        QStringLiteral("Týdenní porada s velmi dlouhým názvem, který se nevejde do šedesáti znaků");
    r.zdroj = QStringLiteral("mac");
    r.datum = okamzik();
    r.delka = 754.4;
    r.jazyk = QStringLiteral("sk");
    r.nedavne.insert(projektA, {QStringLiteral("Tarify")});
    return r;
}

// A complete 200 answer. The name carries a zero-width space on purpose, and model, verze_promptu
// and vyuziti are fields that do not show up in the expected result.
QJsonObject teloOdpovedi() {
    return QJsonObject{
        {QStringLiteral("projekt"), projektA},
        {QStringLiteral("nazev"), QStringLiteral("Porada: tarify") + QChar(0x200B) + s(" a ceny")},
        {QStringLiteral("popis"), s("Domluva nových tarifů.")},
        {QStringLiteral("model"), QStringLiteral("claude-haiku-5-5")},
        {QStringLiteral("verze_promptu"), QStringLiteral("v5s")},
        {QStringLiteral("vyuziti"),
         QJsonObject{{QStringLiteral("mesic"), QStringLiteral("2026-11")},
                     {QStringLiteral("hodin"), 1},
                     {QStringLiteral("limit_hodin"), 10},
                     {QStringLiteral("zbyva_hodin"), 9}}},
    };
}

VysledekPojmenovani nazvano() {
    return VysledekPojmenovani::ok({projektA, nazevPoCisteni, s("Domluva nových tarifů.")});
}

// Spells out an outcome for failure messages. The switch has no default, so a compiler can warn
// when a new kind is not handled; the empty return after it is for a value outside the three.
QString popis(const VysledekPojmenovani& v) {
    switch (v.druh) {
        case VysledekPojmenovani::Druh::ok:
            return QStringLiteral("ok(projekt: \"") + v.navrh.projekt +
                   QStringLiteral("\", nazev: \"") + v.navrh.nazev + QStringLiteral("\", popis: ") +
                   SamotestHodnota::volitelny(v.navrh.popis) + u')';
        case VysledekPojmenovani::Druh::offline:
            return QStringLiteral("offline(duvod: \"") + v.duvod + QStringLiteral("\", zprava: ") +
                   SamotestHodnota::volitelny(v.zprava) + u')';
        case VysledekPojmenovani::Druh::pozdeji:
            return QStringLiteral("pozdeji(duvod: \"") + v.duvod + QStringLiteral("\", za: ") +
                   (v.za ? SamotestHodnota::cislo(*v.za) : s("nil")) + u')';
    }
    return {};
}

// The name is to be made without the cloud and the user is told nothing, unlike the fair-use
// limit, which brings a message.
bool offlineBezZpravy(const VysledekPojmenovani& v) {
    return v.druh == VysledekPojmenovani::Druh::offline && !v.zprava;
}

// Every value at every depth is one JSON can write.
bool jeJson(const QJsonValue& hodnota) {
    // Goes down through objects and arrays. Empty ones pass, null passes, and a single undefined
    // value at the bottom makes the whole body fail.
    if (hodnota.isObject()) {
        const QJsonObject o = hodnota.toObject();
        return std::all_of(o.begin(), o.end(),
                           [](const QJsonValueConstRef h) { return jeJson(h); });
    }
    if (hodnota.isArray()) {
        const QJsonArray a = hodnota.toArray();
        return std::all_of(a.begin(), a.end(),
                           [](const QJsonValueConstRef h) { return jeJson(h); });
    }
    return !hodnota.isUndefined();
}

QStringList klice(const QJsonObject& o) {
    QStringList k = o.keys();
    k.sort();
    return k;
}

void teloPozadavku(Kontroly& k) {
    const QJsonObject b = ServerKvelo::telo(pozadavek());
    // Listed in reading order and sorted below to match klice(). The comparison is exact, so an
    // extra field fails as well as a missing one.
    QStringList ocekavane{QStringLiteral("jazyk"),   QStringLiteral("prepis"),
                          QStringLiteral("delka_s"), QStringLiteral("zacatek"),
                          QStringLiteral("zdroj"),   QStringLiteral("aplikace"),
                          QStringLiteral("projekty")};
    ocekavane.sort();
    k.over(klice(b) == ocekavane, [&] {
        return s("POST /pojmenuj: pole podle kontraktu (") + SamotestHodnota::seznam(klice(b)) +
               u')';
    });
    // The request's 754.4 seconds must arrive as the whole number 754.
    const QJsonValue delka = b.value(QStringLiteral("delka_s"));
    k.over(b.value(QStringLiteral("jazyk")) == QJsonValue(QStringLiteral("sk")) &&
               delka.isDouble() && delka.toDouble() == 754 &&
               b.value(QStringLiteral("zdroj")) == QJsonValue(s("mac")),
           "POST /pojmenuj: jazyk, délka, zdroj");
    // Minutes are the last part allowed: seconds, a Z or a zone offset would fail the match.
    static const QRegularExpression mistni(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}$"));
    const QJsonValue zacatek = b.value(QStringLiteral("zacatek"));
    k.over(zacatek.isString() && mistni.match(zacatek.toString()).hasMatch(),
           "POST /pojmenuj: začátek v místním čase");
    const QJsonValue aplikace = b.value(QStringLiteral("aplikace"));
    // Uncut, the application and the title would come to 88 characters: 15 for "Google Chrome: "
    // and 73 for the title. The beginning must survive the cut to 60.
    k.over(aplikace.isString() &&
               aplikace.toString().startsWith(s("Google Chrome: Týdenní porada")) &&
               aplikace.toString().size() <= 60,
           "POST /pojmenuj: název schůzky jde s aplikací, nejvýš 60 znaků");
    // On an empty array first() gives an undefined value and toObject() an empty object, so a
    // missing catalogue fails the check below without breaking the run.
    const QJsonArray projekty = b.value(QStringLiteral("projekty")).toArray();
    const QJsonObject prvni = projekty.first().toObject();
    k.over(
        b.value(QStringLiteral("projekty")).isArray() && projekty.size() == 1 &&
            projekty.first().isObject() &&
            prvni.value(QStringLiteral("nazev")) == QJsonValue(projektA) &&
            prvni.value(QStringLiteral("nedavne_hovory")) ==
                QJsonValue(QJsonArray{QStringLiteral("Tarify")}) &&
            klice(prvni) == QStringList{QStringLiteral("klicova_slova"), QStringLiteral("nazev"),
                                        QStringLiteral("nedavne_hovory"), QStringLiteral("popis")},
        "POST /pojmenuj: katalog bez Nezařazeno");
    k.over(jeJson(b), "POST /pojmenuj: tělo jde zapsat jako JSON");

    // A second request with the optional fields cleared and with a language and a source that the
    // service's contract does not take.
    PozadavekPojmenovani jine = pozadavek();
    jine.aplikace.reset();
    jine.nazevSchuzky.reset();
    jine.jazyk = QStringLiteral("fr");
    jine.zdroj = QStringLiteral("cosi");
    const QJsonObject b2 = ServerKvelo::telo(jine);
    // The key aplikace must be there with a null value. A missing key would read as undefined, for
    // which isNull() is false.
    k.over(b2.value(QStringLiteral("aplikace")).isNull() &&
               b2.value(QStringLiteral("jazyk")) == QJsonValue(s("cs")) &&
               b2.value(QStringLiteral("zdroj")) == QJsonValue(s("mac")),
           "POST /pojmenuj: neznámé hodnoty na výchozí");
}

void odpovedi(Kontroly& k) {
    const QStringList katalog{projektA};
    // Binds the catalogue of one project, so the cases below differ in the answer alone.
    const auto vyhodnot = [&](const std::optional<OdpovedServeru>& o) {
        return ServerKvelo::vyhodnot(o, katalog);
    };
    k.over(vyhodnot(odpoved(200, teloOdpovedi())) == nazvano(), [&] {
        return s("200: název, popis, projekt (řídicí znaky pryč): ") +
               popis(vyhodnot(odpoved(200, teloOdpovedi())));
    });
    // Two changes in one answer: a project that is not in the catalogue, and a null description.
    // The name must still be used, with the project replaced by the catch-all one.
    QJsonObject jinyProjekt = teloOdpovedi();
    jinyProjekt.insert(QStringLiteral("projekt"), s("JINÝ"));
    jinyProjekt.insert(QStringLiteral("popis"), QJsonValue::Null);
    k.over(vyhodnot(odpoved(200, jinyProjekt)) ==
               VysledekPojmenovani::ok({Projekt::nezarazeno, nazevPoCisteni, std::nullopt}),
           "200: projekt mimo katalog a null = Nezařazeno");

    const QJsonObject limit{
        {QStringLiteral("mesic"), QStringLiteral("2026-11")},
        {QStringLiteral("limit_hodin"), 10},
        {QStringLiteral("pristi_reset"), QStringLiteral("2026-12-01T00:00:00.000Z")},
        {QStringLiteral("duvod"), QStringLiteral("hodiny")}};
    const VysledekPojmenovani ferovy = vyhodnot(chyba(429, QStringLiteral("FEROVY_LIMIT"), limit));
    // The message is dereferenced in the other branch, so its presence is settled first.
    if (ferovy.druh != VysledekPojmenovani::Druh::offline || !ferovy.zprava) {
        k.pridej(s("429 FEROVY_LIMIT: čekám název bez cloudu a zprávu o limitu"));
    } else {
        k.over(ferovy.zprava->contains(s("limit")) && ferovy.zprava->contains(s("1. 12. 2026")),
               [&] {
                   return s("429 FEROVY_LIMIT: zpráva o limitu s datem (") + *ferovy.zprava + u')';
               });
    }
    k.over(offlineBezZpravy(vyhodnot(chyba(422, QStringLiteral("ODMITNUTO_MODELEM")))),
           "422: název bez cloudu, neopakovat");
    // A server error by its number, yet handled like the 422 above and unlike the 503 below:
    // asking again is not expected to help.
    k.over(offlineBezZpravy(vyhodnot(chyba(502, QStringLiteral("NECITELNA_ODPOVED")))),
           "502: název bez cloudu, neopakovat");
    // The 120 seconds the service asked for must come through unchanged as the delay of the retry.
    k.over(vyhodnot(chyba(503, QStringLiteral("SLUZBA_NEDOSTUPNA"), std::nullopt, 120)) ==
               VysledekPojmenovani::pozdeji(s("služba je dočasně nedostupná"), 120),
           "503: fronta s opakováním");

    const auto pozdeji = [](const VysledekPojmenovani& v) {
        return v.druh == VysledekPojmenovani::Druh::pozdeji;
    };
    k.over(pozdeji(vyhodnot(chyba(503, QStringLiteral("SLUZBA_VYPNUTA")))), "503 vypnuto: fronta");
    // No answer at all is a passing state, so the transcript waits in the queue and does not get
    // an offline name.
    k.over(pozdeji(vyhodnot(std::nullopt)), "bez sítě: fronta s opakováním");
    // Same status as FEROVY_LIMIT but a different outcome, so the error code must be read and not
    // just the number 429.
    k.over(
        pozdeji(vyhodnot(chyba(429, QStringLiteral("PRILIS_MNOHO_POZADAVKU"), std::nullopt, 60))),
        "429 omezovač: zkusit později");
    // The limit reason is recognised with the date text appended, so an equality test against
    // duvodLimit would not do. Reasons about one transcript must not match, or a single refusal
    // would count for the whole queue.
    k.over(ServerKvelo::tykaSeVsech(ServerKvelo::duvodLimit +
                                    s(", do 1. 12. 2026 se server nevolá")) &&
               !ServerKvelo::tykaSeVsech(s("model přepis odmítl pojmenovat")) &&
               !ServerKvelo::tykaSeVsech(s("model vrátil nečitelnou odpověď")),
           "důvody, které se týkají všech čekajících přepisů");
    // This detail has no reset date and gives another reason, and the outcome must still be
    // recognised as one for the whole queue.
    const VysledekPojmenovani volani = vyhodnot(chyba(
        429, QStringLiteral("FEROVY_LIMIT"), QJsonObject{{QStringLiteral("duvod"), s("volani")}}));
    if (volani.druh != VysledekPojmenovani::Druh::offline) {
        k.pridej(s("429 FEROVY_LIMIT má dát název bez cloudu"));
    } else {
        k.over(ServerKvelo::tykaSeVsech(volani.duvod), "429 FEROVY_LIMIT: důvod pro celou frontu");
    }
    k.over(offlineBezZpravy(vyhodnot(chyba(400, QStringLiteral("NEPLATNY_POZADAVEK")))),
           "400: bez cloudu");
    // A name of blanks counts as no name, although the status is 200.
    k.over(
        offlineBezZpravy(vyhodnot(odpoved(200, QJsonObject{{QStringLiteral("nazev"), s("  ")}}))),
        "200 bez názvu: bez cloudu");
}

// One client goes through a story whose steps depend on their order: success, consent withdrawn,
// limit reached, pause, pause over. The call count runs through it as 1, 1, 2, 2, 3, so a step
// added in between shifts the later numbers.
void klient(Kontroly& k) {
    const auto spojeni = std::make_shared<FalesneSpojeni>();
    const auto pauza = std::make_shared<PauzaVPameti>();
    bool souhlas = true;
    QDateTime ted = okamzik();
    // Consent and clock are captured by reference, so assigning to souhlas or ted below changes
    // what the client sees at its next call. Both variables must outlive the client.
    ServerKvelo c(
        spojeni, [&souhlas] { return souhlas; }, pauza, [&ted] { return ted; });
    const QString cesta = QStringLiteral("pojmenuj");
    const PozadavekPojmenovani r = pozadavek();

    spojeni->odpovedi[cesta] = {odpoved(200, teloOdpovedi())};
    k.over(c.pojmenuj(r) == nazvano(), "pojmenování přes server: 200");
    souhlas = false;
    // The count stays at 1, which shows that the refusal came before the connection was touched.
    k.over(c.pojmenuj(r) == VysledekPojmenovani::offline(zpDuvodCloudVypnuty) &&
               spojeni->pocet(cesta) == 1,
           "bez souhlasu nic neodejde");
    souhlas = true;

    // Five days after the fixed instant. The clock is later set to six days (518'400 seconds), one
    // day past the reset.
    const QDateTime reset = okamzik().addSecs(432'000);
    spojeni->odpovedi[cesta] = {
        chyba(429, QStringLiteral("FEROVY_LIMIT"),
              QJsonObject{{QStringLiteral("mesic"), QStringLiteral("2026-11")},
                          {QStringLiteral("limit_hodin"), 10},
                          {QStringLiteral("pristi_reset"), iso(reset)}})};
    c.pojmenuj(r);
    // The date is checked in the client and in the pause store, because a pause kept in the client
    // alone would be lost with it.
    k.over(c.pauzaDo() == reset && pauza->nacti() == reset, "FEROVY_LIMIT: datum resetu uložené");
    // Nothing is queued now. A call that did go out would raise the count to 3 and come back
    // unanswered, which means a retry and not an offline name.
    k.over(offlineBezZpravy(c.pojmenuj(r)) && spojeni->pocet(cesta) == 2,
           "do resetu limitu se server nevolá");
    ted = okamzik().addSecs(518'400);
    // An error answer is enough here: the count of 3 proves that the client asked again once the
    // clock had passed the reset.
    spojeni->odpovedi[cesta] = {chyba(422, QStringLiteral("ODMITNUTO_MODELEM"))};
    k.over(offlineBezZpravy(c.pojmenuj(r)) && spojeni->pocet(cesta) == 3,
           "po resetu limitu se volá znovu");
}

void uroven(Kontroly& k) {
    using U = UrovenPojmenovani;
    k.over(vychoziUroven(true, true) == U::claude,
           "majitel (zapnuté pojmenování, claude v Macu): úroveň 2 zůstává");
    k.over(vychoziUroven(true, false) == U::server, "zapnuté pojmenování bez claude: server");
    // A choice never made and one switched off count the same: the presence of claude does not
    // raise the level by itself.
    k.over(
        vychoziUroven(std::nullopt, true) == U::server && vychoziUroven(false, true) == U::server,
        "nová instalace: server, i když je claude v Macu");
    k.over(Pojmenovani::dostupne(U::claude, true) && !Pojmenovani::dostupne(U::claude, false),
           "úroveň 2 se řídí jen tím, jestli je claude v Macu");
}

void nedavnaTemata(Kontroly& k) {
    // Given oldest first, with ages of 5, 2, 1 and 0 days for project A. The result must be newest
    // first and hold three topics, so the oldest falls out. The kind before the colon is cut off
    // whatever it is, and the catch-all project gets no entry.
    const QMap<QString, QStringList> temata = Pojmenovani::nedavne({
        prepis(QStringLiteral("20261101-100000"), s("Porada: nejstarší"), s("A"), 432'000),
        prepis(QStringLiteral("20261102-100000"), s("Porada: tarify"), s("A"), 172'800),
        prepis(QStringLiteral("20261103-100000"), s("Konzultace: ceník"), s("A"), 86'400),
        prepis(QStringLiteral("20261104-100000"), s("Hovor: dnešek"), s("A"), 0),
        prepis(QStringLiteral("20261105-100000"), s("Schůzka 14:30"), s("B"), 0),
        prepis(QStringLiteral("20261106-100000"), s("Hovor: nic"), Projekt::nezarazeno, 0),
    });
    k.over(temata.value(s("A")) == QStringList{s("dnešek"), s("ceník"), s("tarify")} &&
               !temata.contains(Projekt::nezarazeno),
           [&] {
               QStringList polozky;
               for (auto i = temata.cbegin(); i != temata.cend(); ++i) {
                   polozky.append(u'"' + i.key() + QStringLiteral("\": ") +
                                  SamotestHodnota::seznam(i.value()));
               }
               return s("témata posledních přepisů: [") + polozky.join(QStringLiteral(", ")) + u']';
           });
}

}  // namespace

QDateTime okamzik() {
    return QDateTime::fromSecsSinceEpoch(1'795'000'000, Qt::UTC);
}

// The age is subtracted, so a larger vek means an earlier date. The address is built from the id
// and serves as a plain value here.
Prepis prepis(const QString& id, const QString& nazev, const QString& projekt, qint64 vek) {
    Prepis p;
    p.id = id;
    p.nazev = nazev;
    p.projekt = projekt;
    p.datum = okamzik().addSecs(-vek);
    p.zdroj = QStringLiteral("mac");
    p.delka = 60;
    p.url = QStringLiteral("/tmp/") + id + QStringLiteral(".md");
    return p;
}

void pojmenovani(Kontroly& k) {
    teloPozadavku(k);
    odpovedi(k);
    klient(k);
    uroven(k);
    nedavnaTemata(k);
}

}  // namespace VlnaC

// One Kontroly passes through the three groups, so the returned list covers the whole wave, in the
// order of the calls.
QStringList samotestVlnyC() {
    Kontroly k;
    VlnaC::pojmenovani(k);
    VlnaC::jazyk(k);
    VlnaC::kompatibilita(k);
    return k.selhani();
}

}  // namespace kvelo
