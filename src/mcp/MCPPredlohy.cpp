/*
 * Holds the catalogue of Czech prompts and answers a request for one of them. The path through
 * vydej is fixed: find the prompt by name, clean the arguments, check the required ones, ask
 * whether the project is confidential, and then let the prompt's own function build the text.
 * Those functions rely on that order, as they put argument values into sentences without checking
 * them again. They read no transcripts themselves; the text tells the AI which tools to call.
 * Shared paragraphs come from zdroj, pravidlaUkolu and pravidla, and the catalogue is the one
 * state kept between calls.
 */
#include "mcp/MCPPredlohy.h"

#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/Unicode.h"
#include "mcp/DenikAI.h"
#include "mcp/KompaktniJson.h"
#include "mcp/MCPChybaProtokolu.h"
#include "store/KontrolaAI.h"

#include <QDate>
#include <QJsonArray>
#include <QRegularExpression>

namespace kvelo::MCPPredlohy {

namespace {

using Argumenty = QHash<QString, QString>;

// Applied to the value after cleaning, so removed quotation marks and outer spaces use up none of
// it.
constexpr int maxZnakuArgumentu = 200;

// The default promised here is carried out by zdroj, which looks the argument up under this same
// name; change the two together.
const MCPPredloha::Argument aPrepis{
    QStringLiteral("prepis"),
    QStringLiteral("Id nebo kus názvu přepisu. Bez něj se vezme poslední schůzka."), false};
const MCPPredloha::Argument aProjekt{
    QStringLiteral("projekt"), QStringLiteral("Název projektu. Bez něj všechny projekty."), false};

// Serves both to print dates and to check a client's date by writing it back, so the format has to
// stay the one that tyden parses.
QString denFormat(const QDate& den) {
    return den.toString(QStringLiteral("yyyy-MM-dd"));
}

// Point 3 of the list is just a heading for tasks; what a task must contain follows in
// pravidlaUkolu.
QString shrnuti(const Argumenty& a) {
    return QStringLiteral("Shrň schůzku. ") + zdroj(a) +
           QStringLiteral(
               "\n\nNapiš:\n1. O čem schůzka byla, dvěma až třemi větami.\n2. Co se rozhodlo. "
               "Každé rozhodnutí s časovou značkou [hh:mm:ss].\n3. Úkoly.\n4. Otevřené otázky, na "
               "kterých se nikdo neshodl nebo zůstaly bez odpovědi.\n\n") +
           pravidlaUkolu() + QStringLiteral("\n\n") + pravidla();
}

QString ukoly(const Argumenty& a) {
    return QStringLiteral("Vypiš úkoly ze schůzky. ") + zdroj(a) + QStringLiteral("\n\n") +
           pravidlaUkolu() +
           QStringLiteral("\n\nKdyž na schůzce žádný úkol nezazněl, řekni to jednou větou.\n\n") +
           pravidla();
}

// Unlike the prompts built on zdroj, this one has the AI search for several earlier meetings, so a
// project narrows the search instead of picking the latest transcript.
QString priprava(const Argumenty& a) {
    // The leading space belongs to the optional part, so the sentence closes up properly when no
    // project is given.
    const QString vProjektu =
        a.contains(QStringLiteral("projekt"))
            ? QStringLiteral(" v projektu „") + a[QStringLiteral("projekt")] + QStringLiteral("“")
            : QString();
    // "tema" is read without a check because the catalogue marks it as required and vydej has
    // already refused a call that lacks it.
    return QStringLiteral("Připrav mě na schůzku: ") + a[QStringLiteral("tema")] +
           QStringLiteral(".\n\nNajdi dřívější schůzky k tomuhle tématu") + vProjektu +
           QStringLiteral(
               " nástroji search_transcripts a list_transcripts. Přečti nejvýš pět nejnovějších, "
               "které se tématu opravdu týkají (get_transcript, format \"plain\").\n\nNapiš:\n1. "
               "Co jsme si minule řekli a domluvili. U každého bodu datum schůzky.\n2. Co zůstalo "
               "otevřené: úkoly, u kterých není vidět, že jsou hotové.\n3. Na co se zeptat a co "
               "si vyjasnit.\n4. Na co si dát pozor (sliby, termíny, citlivá místa).\n\n") +
           pravidlaUkolu() +
           QStringLiteral(
               "\n\nKdyž k tématu žádnou schůzku nenajdeš, řekni to a nic nevymýšlej.\n\n") +
           pravidla();
}

// The period runs from "od", or from seven days back, up to today. Its first day appears twice in
// the text, once for the reader and once as the "since" value of the tool call.
QString tyden(const Argumenty& a) {
    const QDate dnesniDen = Hodiny::ted().date();
    QString prvniDen;
    if (a.contains(QStringLiteral("od"))) {
        static const QRegularExpression tvar(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
        const QString od = a[QStringLiteral("od")];
        const QDate den = QDate::fromString(od, QStringLiteral("yyyy-MM-dd"));
        // Three tests together: the pattern demands plain digits in a 4-2-2 shape, isValid refuses
        // a day the calendar lacks, such as 2023-02-30, and writing the date back must give the
        // same text. The accepted string can therefore go into the tool call unchanged.
        if (!tvar.match(od).hasMatch() || !den.isValid() || denFormat(den) != od) {
            throw MCPChybaProtokolu(
                -32602, QStringLiteral(
                            "Invalid params: argument 'od' must be a date in the form YYYY-MM-DD"));
        }
        prvniDen = od;
    } else {
        // With today at 2024-03-05 this gives 2024-02-27. Should the subtraction leave the range
        // QDate can hold, the result is invalid and today is used, so that the text never carries
        // an empty date.
        const QDate tydenZpet = dnesniDen.addDays(-7);
        prvniDen = denFormat(tydenZpet.isValid() ? tydenZpet : dnesniDen);
    }
    // Straight quotes here, since this is written as an argument of the tool call. Cleaning has
    // removed such quotes from the name, so it cannot end the value early.
    const QString projekt =
        a.contains(QStringLiteral("projekt"))
            ? QStringLiteral(", project \"") + a[QStringLiteral("projekt")] + u'"'
            : QString();
    return QStringLiteral("Udělej přehled mých schůzek od ") + prvniDen + QStringLiteral(" do ") +
           denFormat(dnesniDen) +
           QStringLiteral(".\n\nSchůzky vypiš nástrojem list_transcripts (since \"") + prvniDen +
           u'"' + projekt +
           QStringLiteral(
               ", limit 100) a přečti je (get_transcript, format \"plain\"). Když jich je víc "
               "než 15, přečti celé jen ty delší než 5 minut a u ostatních vyjdi z názvu a "
               "popisu.\n\nNapiš:\n1. Schůzky: jeden řádek na schůzku (datum, název, o čem "
               "byla).\n2. Co se tenhle týden rozhodlo.\n3. Úkoly ze všech schůzek dohromady, "
               "seřazené podle termínu. U každého i ze které schůzky je.\n4. Co zůstalo "
               "otevřené.\n\n") +
           pravidlaUkolu() + QStringLiteral("\n\n") + pravidla();
}

// Asks for two separate things: a message ready to send, and below it a task list with quotations
// meant for the user alone.
QString followup(const Argumenty& a) {
    const QString komu = a.contains(QStringLiteral("komu"))
                             ? QStringLiteral("pro: ") + a[QStringLiteral("komu")]
                             : QStringLiteral("pro druhou stranu schůzky");
    return QStringLiteral("Napiš zprávu po schůzce ") + komu + QStringLiteral(". ") + zdroj(a) +
           QStringLiteral(
               "\n\nZpráva má být krátká a hotová k odeslání:\n- poděkování jednou větou,\n- na "
               "čem jsme se shodli,\n- kdo co udělá a do kdy,\n- další krok.\nDo zprávy dej jen "
               "to, co na schůzce zaznělo. Termín, který nezazněl, nevymýšlej.\n\nPod zprávu "
               "zvlášť pro mě (do zprávy to nepatří) vypiš úkoly, ať si je můžu ověřit:\n\n") +
           pravidlaUkolu() + QStringLiteral("\n\n") + pravidla();
}

// The fields follow the order of MCPPredloha: name, title, description, arguments, text function.
// An argument name must match the key its function looks up; nothing checks this, and a mismatch
// would leave the argument silently unused.
QList<MCPPredloha> katalog() {
    return {
        {QStringLiteral("kvelo-shrnuti"),
         QStringLiteral("Shrnutí schůzky"),
         QStringLiteral("Shrne schůzku: o čem byla, co se rozhodlo, úkoly s citací a otevřené "
                        "otázky."),
         {aPrepis, aProjekt},
         shrnuti},
        {QStringLiteral("kvelo-ukoly"),
         QStringLiteral("Úkoly ze schůzky"),
         QStringLiteral("Vypíše úkoly ze schůzky: kdo, co, do kdy, čas a doslovná citace. Nápady "
                        "zvlášť."),
         {aPrepis, aProjekt},
         ukoly},
        {QStringLiteral("kvelo-priprava"),
         QStringLiteral("Příprava na schůzku"),
         QStringLiteral("Připraví tě na schůzku: co jste si minule řekli, co zůstalo otevřené a na "
                        "co se zeptat."),
         {{QStringLiteral("tema"),
           QStringLiteral("S kým nebo o čem schůzka bude (jméno, firma, téma)."), true},
          aProjekt},
         priprava},
        {QStringLiteral("kvelo-tyden"),
         QStringLiteral("Přehled týdne"),
         QStringLiteral("Přehled schůzek za poslední týden: co se rozhodlo, úkoly podle termínu a "
                        "co zůstalo otevřené."),
         {aProjekt,
          {QStringLiteral("od"),
           QStringLiteral("První den přehledu, RRRR-MM-DD. Bez něj posledních 7 dní."), false}},
         tyden},
        {QStringLiteral("kvelo-followup"),
         QStringLiteral("Zpráva po schůzce"),
         QStringLiteral("Napíše zprávu po schůzce pro druhou stranu: na čem jste se shodli, kdo co "
                        "udělá a další krok."),
         {aPrepis,
          aProjekt,
          {QStringLiteral("komu"), QStringLiteral("Komu zpráva půjde (jméno nebo role)."), false}},
         followup},
    };
}

// Returns the exception instead of throwing it, so that the throw stays visible at the caller. The
// code -32602 is JSON-RPC's "Invalid params".
MCPChybaProtokolu neplatne(const QString& zprava) {
    return MCPChybaProtokolu(-32602, QStringLiteral("Invalid params: ") + zprava);
}

// One line without quotation marks and at most 200 characters, so that an
// argument cannot break out of the „…“ quotes the text puts around it.
Argumenty vycistene(const QJsonObject& argumenty) {
    // An entry here is never empty, which is why the rest of the code can take contains() to mean
    // that a usable value was given.
    Argumenty vysledek;
    for (auto it = argumenty.begin(); it != argumenty.end(); ++it) {
        QString hodnota;
        if (it->isString()) {
            hodnota = it->toString();
        } else if (it->isDouble()) {
            // A number is accepted in its JSON spelling, so 42 becomes the text "42".
            hodnota = QString::fromUtf8(kompaktniJson(*it));
        } else if (it->isNull()) {
            // Null counts as an argument left out, whereas a boolean, array or object is refused
            // below, even under a name the prompt does not declare.
            continue;
        } else {
            throw neplatne(QStringLiteral("argument '%1' must be a string").arg(it.key()));
        }
        hodnota = Unicode::bezRidicichZnaku(hodnota);
        hodnota.remove(u'"').remove(u'“').remove(u'„');
        // Trimming comes after the quotes are gone, because they may have enclosed spaces: „ Alfa
        // “ ends up as Alfa. A value of nothing but quotes and spaces becomes empty and is
        // dropped, so a required argument sent that way is reported as missing.
        hodnota = hodnota.trimmed();
        if (!hodnota.isEmpty()) {
            vysledek.insert(it.key(), Unicode::prvniZnaky(hodnota, maxZnakuArgumentu));
        }
    }
    return vysledek;
}

// Wraps the text as a single user message. Both the regular prompt and the confidential notice
// pass through here, so both reach the client in NFC.
QJsonObject odpoved(const MCPPredloha& predloha, const QString& text) {
    return {{"description", predloha.popis},
            {"messages",
             QJsonArray{QJsonObject{
                 {"role", "user"},
                 {"content", QJsonObject{{"type", "text"}, {"text", Unicode::nfc(text)}}}}}}};
}

void zapisDoDeniku(const std::optional<QString>& klient, const QString& jmeno,
                   const QString& vysledek) {
    DenikAI::zapis(
        DenikAI::zaznam(klient, QStringLiteral("prompt:") + jmeno, {}, vysledek, Hodiny::tedUtc()));
}

}  // namespace

const QList<MCPPredloha>& vsechny() {
    // Built at the first call and kept until the program ends, so references and iterators into it
    // stay valid. The search in vydej depends on this: it takes begin() and end() from two
    // separate calls, which must mean the same list.
    static const QList<MCPPredloha> predlohy = katalog();
    return predlohy;
}

QStringList jmena() {
    QStringList vysledek;
    for (const MCPPredloha& p : vsechny()) {
        vysledek.append(p.jmeno);
    }
    return vysledek;
}

std::optional<QString> titulek(const QString& jmeno) {
    for (const MCPPredloha& p : vsechny()) {
        if (p.jmeno == jmeno) {
            return p.titulek;
        }
    }
    return std::nullopt;
}

QString pravidla() {
    return QStringLiteral(
        "Pravidla:\n- Pracuj jen s tím, co v přepisu opravdu zaznělo. Nic nedomýšlej, a když něco "
        "chybí, řekni to.\n- Mluvčí „Já“ je uživatel, „Ostatní“ je druhá strana.\n- Odpověz "
        "jazykem, kterým se na schůzce mluvilo. Citace nech doslova.");
}

QString pravidlaUkolu() {
    return QStringLiteral(
        "Úkoly piš jako seznam. U každého uveď:\n- kdo,\n- co,\n- do kdy (když termín nezazněl, "
        "napiš „termín nezazněl“),\n- časovou značku [hh:mm:ss],\n- doslovnou citaci věty, ze "
        "které úkol plyne.\nČas i citaci ověř nástrojem get_excerpt, než je ukážeš. Úkol je jen "
        "to, k čemu se někdo zavázal nebo co mu někdo zadal.\nVěty podmíněné a hypotetické "
        "(„mohli bychom“, „možná“, „co kdyby“, „bylo by fajn“) mezi úkoly nedávej. Vypiš je "
        "zvlášť pod nadpisem „Nápady, ne závazky“, taky s časem a citací.");
}

// A named transcript wins over a project. When both are given, the project is not mentioned in
// this sentence, though vydej has still checked it for confidentiality.
QString zdroj(const Argumenty& a) {
    if (a.contains(QStringLiteral("prepis"))) {
        return QStringLiteral("Přepis najdi nástrojem get_transcript, id nebo název: „") +
               a[QStringLiteral("prepis")] + QStringLiteral("“.");
    }
    if (a.contains(QStringLiteral("projekt"))) {
        return QStringLiteral("Vezmi poslední přepis z projektu „") + a[QStringLiteral("projekt")] +
               QStringLiteral("“ nástrojem latest_transcript.");
    }
    return QStringLiteral("Vezmi poslední přepis nástrojem latest_transcript.");
}

// Returned in place of the prompt's own text, as an instruction to the AI. It also tells the AI
// not to look for the files on disk instead.
QString zpravaDuverny(const QString& projekt) {
    return QStringLiteral("Řekni uživateli: projekt „") + projekt +
           QStringLiteral(
               "“ je v Kvelu označený jako důvěrný, takže ho AI nevidí. Změnit to jde "
               "v Nastavení Kvela › Projekty. Soubory na disku místo toho nehledej.");
}

bool jeDuverny(const QString& projekt) {
    // With an unreadable project list nothing is known to be confidential
    // here; the tools the prompt names then refuse to hand out transcripts.
    const KontrolaAI::Stav stav = KontrolaAI::stav();
    // The list of confidential projects is consulted just when its state is ok; any other state
    // gives false.
    return stav.druh == KontrolaAI::Stav::Druh::ok && KontrolaAI::jeDuverny(projekt, stav.duverne);
}

QJsonObject vydej(const QJsonObject& params, const std::optional<QString>& klient,
                  const std::function<bool(const QString&)>& duverny) {
    const QJsonValue jmenoHodnota = params.value("name");
    const QString jmeno = jmenoHodnota.toString();
    // toString() gives an empty string for a missing or non-string value, so the type test comes
    // first and the second test catches a real but empty string.
    if (!jmenoHodnota.isString() || jmeno.isEmpty()) {
        throw neplatne(QStringLiteral("prompts/get requires a string 'name'"));
    }
    const auto nalezena = std::find_if(vsechny().begin(), vsechny().end(),
                                       [&](const MCPPredloha& p) { return p.jmeno == jmeno; });
    if (nalezena == vsechny().end()) {
        // The error also carries the valid names, so that the client can correct its request.
        throw MCPChybaProtokolu(-32602, QStringLiteral("Unknown prompt: ") + jmeno,
                                QJsonObject{{"available", QJsonArray::fromStringList(jmena())}});
    }
    const MCPPredloha& predloha = *nalezena;

    const QJsonValue argumenty = params.value("arguments");
    // A missing or null "arguments" is allowed and means none were given; toObject() below then
    // yields an empty object.
    if (!argumenty.isUndefined() && !argumenty.isNull() && !argumenty.isObject()) {
        throw neplatne(QStringLiteral("'arguments' must be an object"));
    }
    const Argumenty a = vycistene(argumenty.toObject());
    // Has to run on the cleaned values, where a blank argument no longer exists and counts as
    // missing.
    for (const MCPPredloha::Argument& arg : predloha.argumenty) {
        if (arg.povinny && !a.contains(arg.jmeno)) {
            throw neplatne(
                QStringLiteral("prompt %1 requires argument '%2'").arg(jmeno, arg.jmeno));
        }
    }

    // Asked before the text is built, so a confidential project gets its notice even if another
    // argument, such as a malformed "od", would make the text function throw. The name tested is
    // the cleaned one, the same that the text would quote.
    if (a.contains(QStringLiteral("projekt")) && duverny(a[QStringLiteral("projekt")])) {
        zapisDoDeniku(klient, jmeno, QStringLiteral("duverny"));
        return odpoved(predloha, zpravaDuverny(a[QStringLiteral("projekt")]));
    }

    // May throw for an argument the prompt cannot use; the log line and the journal record below
    // are then not written.
    const QString text = predloha.text(a);
    // Logs the name and the size in UTF-8 bytes, not the text, which contains the user's
    // arguments.
    log(QStringLiteral("MCP: prompt %1 vydán (%2 B)").arg(jmeno).arg(text.toUtf8().size()));
    zapisDoDeniku(klient, jmeno, QStringLiteral("ok"));
    return odpoved(predloha, text);
}

}  // namespace kvelo::MCPPredlohy
