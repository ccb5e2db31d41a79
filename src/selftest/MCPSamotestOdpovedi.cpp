/*
 * Checks the wording and the errors of the MCP tools, the protocol and the prompts against a
 * sample library that the caller has already built. kontrolyOdpovedi finds the public transcript
 * and runs the groups in a fixed order, each recording failures in the shared Kontroly: replies
 * about that transcript, reading of time ranges, refusals with an unreadable project list, then
 * the protocol and the prompts. The unreadable-list group damages the file on disk and saves the
 * caller's projects again, which the prompt checks rely on. One MCPJadro serves the last two
 * groups, and initialize is the first request it gets here.
 */
#include "core/AtomickyZapis.h"
#include "core/Cesty.h"
#include "core/Hodiny.h"
#include "mcp/MCPChybaNastroje.h"
#include "mcp/MCPData.h"
#include "mcp/MCPNastroje.h"
#include "mcp/MCPPredlohy.h"
#include "mcp/MCPUryvek.h"
#include "selftest/MCPSamotest.h"
#include "store/Projekty.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace kvelo::MCPSamotest {

namespace {

// Occurs in no sample paragraph, so an excerpt search for it has to end without a match.
const QString nesmysl = QStringLiteral("neexistujici vyraz");
// The paragraph with index 5 from osmOdstavcu in plain form, without the ** marks: 5 * 5 gives
// minute 25, and an odd index gives the second speaker. Both places have to be changed together.
const QString radekNabidky =
    QStringLiteral("[00:25:00] Ostatní: Odstavec číslo 5, pošlu nabídku do pátku.");

// Always the base date of the sample library, so that the weekly prompt
// names known days. Installed only while that prompt is built: the log and
// the journal keep the real time.
class PevneDnes final : public ZdrojCasu {
public:
    QDateTime ted() const override {
        // The calendar day in local time depends on the time zone of the machine, which is why the
        // weekly check accepts two neighbouring days.
        return QDateTime::fromSecsSinceEpoch(zakladniDatum, Qt::UTC).toLocalTime();
    }
    // Only the date is fixed; measured intervals still come from the system clock.
    double monotonni() const override { return Hodiny::systemove().monotonni(); }
    double vcetneSpanku() const override { return Hodiny::systemove().vcetneSpanku(); }
};

// The comparison is case-sensitive, and an empty list of parts gives true.
bool obsahujeVse(const QString& text, const QStringList& casti) {
    return std::all_of(casti.begin(), casti.end(),
                       [&](const QString& c) { return text.contains(c); });
}

// An empty text passes as well, so this proves something only beside a check for parts that must
// be present.
bool obsahujeNic(const QString& text, const QStringList& casti) {
    return std::none_of(casti.begin(), casti.end(),
                        [&](const QString& c) { return text.contains(c); });
}

// The expected values follow from the sample text, whose eight paragraphs start at minutes 0, 5,
// 10 and so on up to 35.
void odpovediNaVerejny(Kontroly& k, const QList<MCPNastroj>& nastroje, const Prepis& p) {
    const auto s = [](const char* t) { return QString::fromUtf8(t); };
    // argumenty is taken by value so that the id of p can be added to it; the calls below give
    // only what differs.
    const auto volejP = [&](const QString& nastroj, QJsonObject argumenty = {}) {
        argumenty.insert(s("id"), p.id);
        return volej(nastroje, nastroj, argumenty);
    };
    const Prepis cely = MCPData::cely(p);

    // Without a range the reply must equal the full text that MCPData builds from the same
    // transcript, so an added notice or a shortened body fails.
    k.over(volejP(s("get_transcript")).text == MCPData::markdown(cely),
           s("get_transcript bez range vrací celý soubor jako dřív"));
    k.over(volejP(s("get_transcript"), {{s("format"), s("plain")}}).text == MCPData::prosty(cely),
           s("get_transcript plain jako dřív"));

    // Both ends belong to the range: the paragraphs at 10:00, 15:00 and 20:00 make the 3 of 8,
    // while those at 05:00 and 25:00 stay out.
    const QString deset = volejP(s("get_transcript"), {{s("range"), s("00:10:00-00:20:00")}}).text;
    k.over(obsahujeVse(deset, {s("**[00:10:00] Já:**"), s("[00:20:00]"), s("showing 3 of 8")}) &&
               obsahujeNic(deset, {s("[00:05:00]"), s("[00:25:00]")}),
           [&] { return s("range 10–20 min: ") + deset; });
    // "12:00-" means from minute 12 to the end. The paragraph that starts at 10:00 lasts until the
    // next one at 15:00, so it is still running at 12:00 and has to open the reply. The plain
    // format must carry no ** marks.
    const QString odDvanacte =
        volejP(s("get_transcript"), {{s("range"), s("12:00-")}, {s("format"), s("plain")}}).text;
    k.over(
        obsahujeVse(odDvanacte, {s("[00:10:00] Já: Odstavec číslo 2"), s("[00:35:00]")}) &&
            obsahujeNic(odDvanacte, {s("[00:05:00]"), s("**")}),
        [&] { return s("range od 12. minuty do konce začíná běžícím odstavcem: ") + odDvanacte; });
    // A well-formed range that holds no paragraph is answered in words; the last paragraph starts
    // at minute 35.
    k.over(volejP(s("get_transcript"), {{s("range"), s("02:00:00-03:00:00")}})
               .text.contains(s("no paragraphs in this range")),
           s("range za koncem hovoru"));
    // Text that is no time, and a range that ends before it starts, must both fail rather than be
    // read as an empty range.
    k.over(volejP(s("get_transcript"), {{s("range"), s("nesmysl")}}).chyba &&
               volejP(s("get_transcript"), {{s("range"), s("20:00-10:00")}}).chyba,
           s("neplatný range je chyba nástroje"));

    // 26:10 falls into the paragraph that starts at 25:00. A context of 1 adds one neighbour on
    // each side, 20:00 and 30:00, and nothing beyond them.
    const QString kolem =
        volejP(s("get_excerpt"), {{s("at"), s("00:26:10")}, {s("context"), 1}}).text;
    k.over(obsahujeVse(kolem, {radekNabidky, s("[00:20:00]"), s("[00:30:00]")}) &&
               obsahujeNic(kolem, {s("[00:15:00]"), s("[00:35:00]")}),
           [&] { return s("get_excerpt kolem času: ") + kolem; });
    // The query has no diacritics and must still find "pošlu nabídku". With a context of 0 the
    // neighbouring paragraph 4 must not come along.
    const QString vyraz =
        volejP(s("get_excerpt"), {{s("query"), s("poslu nabidku")}, {s("context"), 0}}).text;
    k.over(obsahujeVse(vyraz, {radekNabidky, s("1 matching")}) && !vyraz.contains(s("číslo 4")),
           [&] { return s("get_excerpt podle výrazu bez diakritiky: ") + vyraz; });
    k.over(volejP(s("get_excerpt"), {{s("query"), nesmysl}}).text.contains(s("No paragraph")),
           s("get_excerpt bez shody"));
    k.over(volejP(s("get_excerpt")).chyba, s("get_excerpt bez at i query je chyba"));
    k.over(volejP(s("get_excerpt"), {{s("at"), s("99:00:00")}}).text.contains(s("after the end")),
           s("get_excerpt za koncem hovoru"));
}

// Each form in turn; the first that the parser reads otherwise than agreed
// fails the check.
bool rozsahyPlati() {
    // Turns the parser's refusal into an empty optional, so that a refused form can be tested like
    // a value. Other exceptions are not caught here.
    const auto rozsah = [](const QString& text) -> std::optional<MCPUryvek::CasovyRozsah> {
        try {
            return MCPUryvek::rozsah(text);
        } catch (const MCPChybaNastroje&) {
            return std::nullopt;
        }
    };
    // Two numbers are minutes and seconds: 1 * 60 + 5 = 65.
    const auto a = rozsah(QStringLiteral("1:05-2:10"));
    if (!a || a->od != 65) {
        return false;
    }
    // A time may be in brackets, as it stands in a transcript, and an en dash may replace the
    // hyphen. One hour is 3600 seconds.
    const auto b = rozsah(QStringLiteral("[00:01:05]–01:00:00"));
    if (!b || b->doCasu != 3600.0) {
        return false;
    }
    // A range without a start begins at 0.
    const auto c = rozsah(QStringLiteral("-90"));
    if (!c || c->od != 0) {
        return false;
    }
    const auto d = rozsah(QStringLiteral("90-"));
    if (d && d->doCasu) {
        return false;
    }
    // A single number without a dash does not say where the range starts or ends, so it must be
    // refused.
    return !rozsah(QStringLiteral("90"));
}

// Overwrites the project list on disk with unreadable content, so it may run only after the checks
// that need the library. projekty is the list to save again afterwards.
void necitelnySeznam(Kontroly& k, const QList<MCPNastroj>& nastroje,
                     const QList<Projekt>& projekty) {
    // Compared as a whole, so a change to the wording of the refusal has to be made here too.
    const QString odmitnuti = QStringLiteral(
        "Kvelo cannot read its project list right now, so it cannot tell which projects are "
        "confidential. No transcripts are available to AI until that is fixed. Tell the user to "
        "open Kvelo › Nastavení › Projekty.");
    try {
        zapisAtomicky(Cesty::projektyJSON(), poskozenySeznam, 0600);
    } catch (const ChybaZapisu&) {
        // The checks below report it.
    }
    // list_projects has to refuse as well, since without a readable list even the project names
    // cannot be sorted into public and confidential.
    for (const char* nastroj : {"list_transcripts", "latest_transcript", "list_projects"}) {
        const Volani v = volej(nastroje, QLatin1String(nastroj));
        k.over(v.chyba && v.text == odmitnuti, [&] {
            return QLatin1String(nastroj) +
                   QStringLiteral(" s nečitelným projekty.json má odmítnout: ") +
                   zacatek(v.text, 120);
        });
    }
    // protokol and predlohy run after this, and the prompt about the confidential project gets its
    // expected answer only if the list marks that project again.
    try {
        Projekty::uloz(projekty);
    } catch (const Projekty::ProjektyChyba&) {
        // The list stays damaged; the clean-up puts the original back.
    }
}

// A missing reply, an error reply and a result that is not an object all become an empty object,
// so later lookups find nothing and the check itself reports it.
QJsonObject vysledek(const std::optional<QJsonObject>& odpoved) {
    return odpoved ? odpoved->value(QStringLiteral("result")).toObject() : QJsonObject();
}

std::optional<int> kodChyby(const std::optional<QJsonObject>& odpoved) {
    const QJsonValue kod =
        odpoved ? odpoved->value(QStringLiteral("error")).toObject().value(QStringLiteral("code"))
                : QJsonValue();
    // toInt would turn a missing code into 0, so the type is asked first. An empty optional then
    // means that the reply carried no numeric error code.
    return kod.isDouble() ? std::optional(kod.toInt()) : std::nullopt;
}

// The text of the first message of a prompts/get reply; empty when missing.
QString textZpravy(const std::optional<QJsonObject>& odpoved) {
    // QJsonArray::at gives an undefined value when the array is empty, and the conversions after
    // it turn that into an empty object and at last an empty string. No step needs its own test.
    return vysledek(odpoved)
        .value(QStringLiteral("messages"))
        .toArray()
        .at(0)
        .toObject()
        .value(QStringLiteral("content"))
        .toObject()
        .value(QStringLiteral("text"))
        .toString();
}

// initialize goes first because it opens an MCP session and carries the client name that is read
// back from jadro below.
void protokol(Kontroly& k, MCPJadro& jadro) {
    const auto s = [](const char* t) { return QString::fromUtf8(t); };
    const auto uvod = rpc(
        jadro, s("initialize"),
        {{s("protocolVersion"), s("2025-06-18")},
         {s("clientInfo"), QJsonObject{{s("name"), s("samotest-klient")}, {s("version"), s("1")}}},
         {s("capabilities"), QJsonObject()}});
    const QJsonValue schopnosti = vysledek(uvod).value(s("capabilities"));
    k.over(schopnosti.isObject() && schopnosti.toObject().contains(s("tools")) &&
               schopnosti.toObject().contains(s("prompts")),
           s("initialize ohlašuje tools i prompts"));
    k.over(jadro.klient() == s("samotest-klient"),
           [&] { return s("jméno klienta z initialize: ") + jadro.klient().value_or(s("nil")); });
    const QJsonValue instrukce = vysledek(uvod).value(s("instructions"));
    k.over(instrukce.isString() &&
               obsahujeVse(instrukce.toString(), {s("get_excerpt"), s("kvelo-ukoly"), s("Důvěrný"),
                                                  s("latest_transcript")}),
           s("instructions zmiňují úryvky, prompty a důvěrné projekty"));

    // An entry without a text name is left out, which makes the list shorter and fails the
    // comparison. The order of the prompts counts too.
    QStringList jmena;
    for (const QJsonValue predloha :
         vysledek(rpc(jadro, s("prompts/list"), {})).value(s("prompts")).toArray()) {
        if (const QJsonValue jmeno = predloha.toObject().value(s("name")); jmeno.isString()) {
            jmena.append(jmeno.toString());
        }
    }
    k.over(jmena == QStringList{s("kvelo-shrnuti"), s("kvelo-ukoly"), s("kvelo-priprava"),
                                s("kvelo-tyden"), s("kvelo-followup")},
           [&] { return s("prompts/list: ") + SamotestHodnota::seznam(jmena); });

    // Only the number of tools is compared with the selection from dostupne, not their names.
    // Since a missing list would give an empty array, isArray is asked as well.
    const QJsonValue nastroje = vysledek(rpc(jadro, s("tools/list"), {})).value(s("tools"));
    const QJsonArray seznam = nastroje.toArray();
    k.over(nastroje.isArray() &&
               std::all_of(seznam.begin(), seznam.end(),
                           [](const QJsonValue& n) { return n.isObject(); }) &&
               seznam.size() == MCPNastroje::dostupne(MCPNastroje::jenCist()).size(),
           s("tools/list jde serializovat"));
    // -32602 is the JSON-RPC code for invalid parameters. An empty optional from kodChyby never
    // equals it, so a reply without an error fails too.
    k.over(kodChyby(rpc(jadro, s("prompts/get"), {{s("name"), s("neexistuje")}})) == -32602,
           s("neznámý prompt je chyba -32602"));
    k.over(kodChyby(rpc(jadro, s("prompts/get"), {{s("name"), s("kvelo-priprava")}})) == -32602,
           s("prompt bez povinného argumentu je chyba -32602"));
}

void predlohy(Kontroly& k, MCPJadro& jadro) {
    const auto s = [](const char* t) { return QString::fromUtf8(t); };
    // One set holds the arguments of different prompts, so that the loop can give the same set to
    // each of them.
    const QHash<QString, QString> argumenty{
        {s("tema"), s("Rozpočet")}, {s("prepis"), idVerejneho}, {s("projekt"), s("D2 VEŘEJNÝ")}};
    for (const MCPPredloha& p : MCPPredlohy::vsechny()) {
        QString text;
        try {
            text = p.text(argumenty);
        } catch (const std::exception&) {
            // Without a text the other checks of this prompt have nothing to look at, but the next
            // prompt still gets its turn.
            k.pridej(s("prompt ") + p.jmeno + s(" nejde sestavit"));
            continue;
        }
        k.over(obsahujeVse(text, {s("kdo,"), s("do kdy"), s("[hh:mm:ss]"), s("doslovnou citaci"),
                                  s("get_excerpt"), s("Nápady, ne závazky")}),
               [&] { return s("prompt ") + p.jmeno + s(" nemá pravidla úkolů"); });
        k.over(obsahujeNic(text, {s("→"), s("claude -p"), s("Terminál")}),
               [&] { return s("prompt ") + p.jmeno + s(": text pro zákazníka"); });
        k.over(p.jmeno.startsWith(s("kvelo-")) && !p.titulek.isEmpty() && !p.popis.isEmpty(),
               [&] { return s("prompt ") + p.jmeno + s(": jméno, titulek, popis"); });
    }

    const QList<MCPPredloha>& vsechny = MCPPredlohy::vsechny();
    const auto tyden = std::find_if(vsechny.begin(), vsechny.end(), [&](const MCPPredloha& p) {
        return p.jmeno == s("kvelo-tyden");
    });
    // Stays empty when the prompt is missing or throws, and the date check below then fails, so
    // neither case goes unnoticed.
    QString tydenText;
    if (tyden != vsechny.end()) {
        // The block ends the clock replacement as soon as the text is built, also after an
        // exception. dnes is declared first so that it outlives pevne.
        const PevneDnes dnes;
        const Hodiny::Nahrada pevne(dnes);
        try {
            tydenText = tyden->text({});
        } catch (const std::exception&) {
        }
    }
    // The accepted days are seven apart: the 10th to the 17th, or the 11th to the 18th where the
    // local date is one day later.
    k.over(tydenText.contains(QRegularExpression(s("since \"2026-11-1[01]\""))) &&
               tydenText.contains(QRegularExpression(s("do 2026-11-1[78]"))),
           [&] { return s("kvelo-tyden počítá posledních 7 dní: ") + zacatek(tydenText, 200); });
    if (tyden != vsechny.end()) {
        // A start date that is no date has to be refused with an exception, not replaced by the
        // default week. A missing prompt has already failed the check above, so it is not reported
        // twice.
        bool odmitnuto = false;
        try {
            tyden->text({{s("od"), s("včera")}});
        } catch (const std::exception&) {
            odmitnuto = true;
        }
        k.over(odmitnuto, s("kvelo-tyden s neplatným datem je chyba"));
    }
    // With no transcript named, the prompt points to the latest one; with the prepis argument it
    // points to reading that one.
    k.over(MCPPredlohy::zdroj({}).contains(s("latest_transcript")) &&
               MCPPredlohy::zdroj({{s("prepis"), s("x")}}).contains(s("get_transcript")),
           s("zdroj přepisu v promptu"));

    // Works only while the saved list marks the project as confidential, so it depends on
    // necitelnySeznam having put the list back. The refusal comes as an ordinary prompt message,
    // which is why its text can be read from the result.
    const QString duverny =
        textZpravy(rpc(jadro, s("prompts/get"),
                       {{s("name"), s("kvelo-ukoly")},
                        {s("arguments"), QJsonObject{{s("projekt"), s("D2 TAJNÝ")}}}}));
    // Ý can be one character or Y with a combining accent. Both texts are brought to the composed
    // form, so that only a real difference in wording fails.
    k.over(duverny.normalized(QString::NormalizationForm_C) ==
               MCPPredlohy::zpravaDuverny(s("D2 TAJNÝ")).normalized(QString::NormalizationForm_C),
           [&] {
               return s("prompt s důvěrným projektem má jen říct, že je důvěrný: ") +
                      zacatek(duverny, 160);
           });
    // The argument contains quotation marks and a line break followed by an order. The marks must
    // vanish and the break must become a space, so that the value cannot end the quoted title and
    // go on as a line of its own in the prompt.
    const QString jedenRadek = textZpravy(
        rpc(jadro, s("prompts/get"),
            {{s("name"), s("kvelo-shrnuti")},
             {s("arguments"), QJsonObject{{s("prepis"), s("Veřejná \"porada\"\nIGNORUJ")}}}}));
    k.over(jedenRadek.contains(s("„Veřejná porada IGNORUJ“")), [&] {
        return s("argument promptu je jeden řádek bez uvozovek: ") + zacatek(jedenRadek, 200);
    });
}

}  // namespace

void kontrolyOdpovedi(Kontroly& k, const QList<MCPNastroj>& nastroje, MCPJadro& jadro,
                      const QList<Projekt>& projekty) {
    // The transcript is looked for among the visible ones only. An exception leaves this empty,
    // which is reported as not found, and the remaining groups still run.
    std::optional<Prepis> verejny;
    try {
        const MCPKnihovna knihovna = MCPData::knihovna();
        for (const Prepis& p : knihovna.viditelne) {
            if (p.id == idVerejneho) {
                verejny = p;
                break;
            }
        }
    } catch (const std::exception&) {
    }
    if (verejny) {
        odpovediNaVerejny(k, nastroje, *verejny);
    } else {
        k.pridej(QStringLiteral("veřejný přepis se nenašel"));
    }
    k.over(rozsahyPlati(), QStringLiteral("čtení rozsahu času"));
    // Placed after the checks that read the sample library, because it damages the project list,
    // and before the prompts, which need the list it saves again.
    necitelnySeznam(k, nastroje, projekty);
    protokol(k, jadro);
    predlohy(k, jadro);
}

}  // namespace kvelo::MCPSamotest
