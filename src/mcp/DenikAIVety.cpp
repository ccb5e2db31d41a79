#include "mcp/DenikAI.h"

#include "core/Format.h"
#include "core/Unicode.h"
#include "mcp/MCPPredlohy.h"

#include <QLocale>

namespace kvelo::DenikAI {

namespace {

QString pocetPrepisu(int pocet) {
    return QString::number(pocet) + u' ' +
           Format::tvarCesky(pocet, QStringLiteral("přepis"), QStringLiteral("přepisy"),
                             QStringLiteral("přepisů"));
}

}  // namespace

QString jmenoKlienta(const std::optional<QString>& klient) {
    if (!klient || klient->isEmpty()) {
        return QStringLiteral("AI aplikace");
    }
    struct Znamy {
        std::initializer_list<const char*> casti;
        const char* jmeno;
    };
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

QString veta(const ZaznamPristupu& z,
             const std::function<std::optional<QString>(const QString&)>& nazev) {
    const QString jmeno = jmenoKlienta(z.klient);
    std::optional<QString> predmet;
    if (!z.ids.isEmpty()) {
        const std::optional<QString> titulek = nazev(z.ids.first());
        predmet = titulek ? QStringLiteral("přepis „") + *titulek + QStringLiteral("“")
                          : QStringLiteral("přepis, který už v knihovně není");
    }
    const QString co = predmet.value_or(QStringLiteral("přepis"));
    const QString& n = z.nastroj;

    if (z.vysledek == u"duverny") {
        return jmeno + QStringLiteral(" chtěl přepis z důvěrného projektu. Kvelo ho nevydal.");
    }
    if (z.vysledek == u"jen-cist") {
        return jmeno + QStringLiteral(" chtěl přepis změnit. AI smí jen číst, nic se nezměnilo.");
    }
    if (z.vysledek == u"chyba") {
        return jmeno + QStringLiteral(" se ptal na přepis, který Kvelo nenašel.");
    }
    if (n.startsWith(QStringLiteral("prompt:"))) {
        const QString predloha = n.mid(7);
        return jmeno + QStringLiteral(" použil předlohu ") +
               MCPPredlohy::titulek(predloha).value_or(predloha) + u'.';
    }
    if (n == u"get_transcript" || n == u"latest_transcript") {
        return jmeno + QStringLiteral(" četl ") + co + u'.';
    }
    if (n == u"get_excerpt") {
        return jmeno + QStringLiteral(" četl úryvek, ") + co + u'.';
    }
    if (n == u"search_transcripts") {
        if (z.pocet == 0) {
            return jmeno + QStringLiteral(" hledal v přepisech, nic nenašel.");
        }
        return jmeno + QStringLiteral(" hledal v přepisech, našel ") + pocetPrepisu(z.pocet) + u'.';
    }
    if (n == u"list_transcripts") {
        return jmeno + QStringLiteral(" si vypsal seznam, ") + pocetPrepisu(z.pocet) + u'.';
    }
    if (n == u"list_projects") {
        return jmeno + QStringLiteral(" si vypsal projekty.");
    }
    if (n == u"assign_project") {
        return jmeno + QStringLiteral(" přesunul do jiného projektu ") + co + u'.';
    }
    if (n == u"rename_transcript") {
        return jmeno + QStringLiteral(" přejmenoval ") + co + u'.';
    }
    return jmeno + QStringLiteral(" použil ") + n + u'.';
}

QString kdy(const ZaznamPristupu& z) {
    const std::optional<QDateTime> cas = z.datum();
    if (!cas) {
        return {};
    }
    return Unicode::cesky().toString(cas->toLocalTime(), QStringLiteral("d. M. H:mm"));
}

}  // namespace kvelo::DenikAI
