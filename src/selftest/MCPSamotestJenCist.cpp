#include "core/Samotest.h"
#include "mcp/MCPNastroje.h"
#include "selftest/SamotestyJadra.h"

namespace kvelo::MCPServer {

namespace {

QStringList jmena(const QList<MCPNastroj>& nastroje) {
    QStringList j;
    for (const MCPNastroj& n : nastroje) {
        j.append(n.jmeno);
    }
    return j;
}

}  // namespace

QStringList samotestJenCist() {
    const QStringList vychozi{
        QStringLiteral("list_transcripts"),   QStringLiteral("get_transcript"),
        QStringLiteral("get_excerpt"),        QStringLiteral("latest_transcript"),
        QStringLiteral("search_transcripts"), QStringLiteral("list_projects"),
        QStringLiteral("assign_project"),     QStringLiteral("rename_transcript"),
    };
    Kontroly k;
    const QStringList vsechny = jmena(MCPNastroje::vsechny());
    k.over(vsechny == vychozi, [&] {
        return QStringLiteral("výchozí seznam nástrojů se změnil: ") +
               SamotestHodnota::seznam(vsechny);
    });
    const QStringList jenCist = jmena(MCPNastroje::dostupne(true));
    k.over(jenCist == vychozi.mid(0, 6), [&] {
        return QStringLiteral("jen číst: seznam nástrojů ") + SamotestHodnota::seznam(jenCist);
    });
    QStringList zapisove;
    for (const MCPNastroj& n : MCPNastroje::vsechny()) {
        if (!n.jenCteni) {
            zapisove.append(n.jmeno);
        }
    }
    k.over(zapisove ==
               QStringList{QStringLiteral("assign_project"), QStringLiteral("rename_transcript")},
           QStringLiteral("zápisové nástroje nejsou přesně assign_project a rename_transcript "
                          "(uprav i PATexty.uvodText)"));
    return k.selhani();
}

}  // namespace kvelo::MCPServer
