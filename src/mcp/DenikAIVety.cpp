/*
 * Turns a journal record into the Czech text shown to the user: a display name for the client, one
 * sentence about what it did, and the local time. veta takes the name from jmenoKlienta, derives
 * the verb ending from it, and then picks the sentence by the outcome first and by the tool
 * second. The functions keep no state of their own; current titles come from the caller's
 * callback.
 */
#include "mcp/DenikAI.h"

#include "core/Format.h"
#include "core/Unicode.h"
#include "mcp/MCPPredlohy.h"

#include <QLocale>

namespace kvelo::DenikAI {

namespace {

// The three forms follow Czech counting: "1 přepis", "3 přepisy", "5 přepisů".
QString pocetPrepisu(int pocet) {
    return QString::number(pocet) + u' ' +
           Format::tvarCesky(pocet, QStringLiteral("přepis"), QStringLiteral("přepisy"),
                             QStringLiteral("přepisů"));
}

// A client that gave no name; the word is feminine.
QString nepojmenovanyKlient() {
    return QStringLiteral("AI aplikace");
}

}  // namespace

QString jmenoKlienta(const std::optional<QString>& klient) {
    if (!klient || klient->isEmpty()) {
        return nepojmenovanyKlient();
    }
    struct Znamy {
        std::initializer_list<const char*> casti;
        const char* jmeno;
    };
    // The first row that matches wins, so a longer name has to stand before a shorter one that it
    // contains, as in the first two rows. The parts must be in lower case, because they are
    // searched for in the lowered client name.
    static const Znamy znami[] = {
        {{"claude-code", "claude code"}, "Claude Code"},
        {{"claude"}, "Claude"},
        {{"codex"}, "Codex"},
        {{"chatgpt", "openai"}, "ChatGPT"},
        {{"cursor"}, "Cursor"},
        {{"visual studio code", "vscode", "copilot"}, "VS Code"},
        {{"lm studio", "lmstudio", "lm-studio"}, "LM Studio"},
    };
    const QString male = klient->toLower();
    for (const Znamy& znamy : znami) {
        for (const char* cast : znamy.casti) {
            if (male.contains(QLatin1String(cast))) {
                return QLatin1String(znamy.jmeno);
            }
        }
    }
    return *klient;
}

// The callback is asked for the first id at most, and whenever the record has one, even if the
// chosen sentence then leaves the title out. It must therefore be callable for any record with
// ids.
QString veta(const ZaznamPristupu& z,
             const std::function<std::optional<QString>(const QString&)>& nazev) {
    const QString jmeno = jmenoKlienta(z.klient);
    // The sentence agrees with the name it uses: "Claude hledal", "AI
    // aplikace hledala", "LM Studio hledalo".
    const QString koncovka = jmeno == nepojmenovanyKlient() ? QStringLiteral("a")
                             : jmeno == u"LM Studio"        ? QStringLiteral("o")
                                                            : QString();
    // The ending is glued to the last word, so the verb has to come last and in its masculine
    // form: "se ptal" with "a" gives "se ptala".
    const auto kdo = [&](const QString& sloveso) { return jmeno + u' ' + sloveso + koncovka; };
    // This verb drops its "e" before an ending, "našel" but "našla", so kdo cannot build it.
    const QString nasel =
        koncovka.isEmpty() ? QStringLiteral("našel") : QStringLiteral("našl") + koncovka;
    std::optional<QString> predmet;
    if (!z.ids.isEmpty()) {
        const std::optional<QString> titulek = nazev(z.ids.first());
        predmet = titulek ? QStringLiteral("přepis „") + *titulek + QStringLiteral("“")
                          : QStringLiteral("přepis, který už v knihovně není");
    }
    const QString co = predmet.value_or(QStringLiteral("přepis"));
    const QString& n = z.nastroj;

    // The outcomes are tested before the tools, because a refused call also carries a tool name
    // and would otherwise read as a completed one.
    if (z.vysledek == u"duverny") {
        return kdo(QStringLiteral("chtěl")) +
               QStringLiteral(" přepis z důvěrného projektu. Kvelo ho nevydalo.");
    }
    if (z.vysledek == u"jen-cist") {
        return kdo(QStringLiteral("chtěl")) +
               QStringLiteral(" přepis změnit. AI smí jen číst, nic se nezměnilo.");
    }
    if (z.vysledek == u"chyba") {
        return kdo(QStringLiteral("se ptal")) + QStringLiteral(" na přepis, který Kvelo nenašlo.");
    }
    if (n.startsWith(QStringLiteral("prompt:"))) {
        // Skips the 7 characters of "prompt:". A template without a known title is shown under its
        // raw name.
        const QString predloha = n.mid(7);
        return kdo(QStringLiteral("použil")) + QStringLiteral(" předlohu „") +
               MCPPredlohy::titulek(predloha).value_or(predloha) + QStringLiteral("“.");
    }
    if (n == u"get_transcript" || n == u"latest_transcript") {
        return kdo(QStringLiteral("četl")) + QStringLiteral(" ") + co + u'.';
    }
    if (n == u"get_excerpt") {
        return kdo(QStringLiteral("četl")) + QStringLiteral(" úryvek, ") + co + u'.';
    }
    if (n == u"search_transcripts") {
        // The sentence uses the stored count and not the length of the id list, which is cut to
        // 20: a search with 25 hits says "25 přepisů".
        if (z.pocet == 0) {
            return kdo(QStringLiteral("hledal")) + QStringLiteral(" v přepisech, nic ne") + nasel +
                   u'.';
        }
        return kdo(QStringLiteral("hledal")) + QStringLiteral(" v přepisech, ") + nasel + u' ' +
               pocetPrepisu(z.pocet) + u'.';
    }
    if (n == u"list_transcripts") {
        return kdo(QStringLiteral("si vypsal")) + QStringLiteral(" seznam, ") +
               pocetPrepisu(z.pocet) + u'.';
    }
    if (n == u"list_projects") {
        return kdo(QStringLiteral("si vypsal")) + QStringLiteral(" projekty.");
    }
    if (n == u"assign_project") {
        return kdo(QStringLiteral("přesunul")) + QStringLiteral(" do jiného projektu ") + co + u'.';
    }
    if (n == u"rename_transcript") {
        return kdo(QStringLiteral("přejmenoval")) + QStringLiteral(" ") + co + u'.';
    }
    // A tool without a sentence of its own is shown by its raw name, so a new tool still gets a
    // readable line.
    return kdo(QStringLiteral("použil")) + QStringLiteral(" ") + n + u'.';
}

QString kdy(const ZaznamPristupu& z) {
    const std::optional<QDateTime> cas = z.datum();
    if (!cas) {
        return {};
    }
    // Day, month and hour carry no leading zero, the minutes do: "5. 3. 9:07".
    return Unicode::cesky().toString(cas->toLocalTime(), QStringLiteral("d. M. H:mm"));
}

}  // namespace kvelo::DenikAI
