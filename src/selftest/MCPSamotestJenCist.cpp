#include "core/Nastaveni.h"
#include "core/Samotest.h"
#include "mcp/DenikAI.h"
#include "mcp/MCPNastroje.h"
#include "nahrady/PuvodniSoubor.h"
#include "selftest/SamotestyJadra.h"

#include <QJsonObject>

#include <algorithm>
#include <optional>

namespace kvelo::MCPServer {

namespace {

QStringList jmena(const QList<MCPNastroj>& nastroje) {
    QStringList j;
    for (const MCPNastroj& n : nastroje) {
        j.append(n.jmeno);
    }
    return j;
}

// A write tool that a client calls by name although the list no longer
// offers it: with the switch on it must be refused, not run. The tool is the
// catalogue's own, with an action that only notes it ran; the switch and
// the journal are put back as they were.
void odmitnutiPriVolani(Kontroly& k) {
    const QList<MCPNastroj>& vsechny = MCPNastroje::vsechny();
    const auto it = std::find_if(vsechny.begin(), vsechny.end(), [](const MCPNastroj& n) {
        return n.jmeno == QStringLiteral("rename_transcript");
    });
    if (it == vsechny.end()) {
        return;  // the list check reports it
    }
    MCPNastroj nastroj = *it;
    bool probehl = false;
    nastroj.akce = [&](const MCPArgumenty&, MCPSber&) {
        probehl = true;
        return QString();
    };
    const PuvodniSoubor denik(DenikAI::soubor());
    // Stored as another process would store it: the tool reads the store.
    UlozeneNastaveni ulozene = Nastaveni::ulozene();
    const std::optional<bool> puvodne = ulozene.ulozeno(PolozkyNastaveni::aiJenCist);
    ulozene.zapis(PolozkyNastaveni::aiJenCist, true);
    QJsonObject vysledek;
    try {
        vysledek = MCPNastroje::zavolej(
            {{QStringLiteral("name"), nastroj.jmeno}, {QStringLiteral("arguments"), QJsonObject()}},
            std::nullopt, {nastroj});
    } catch (const std::exception&) {
        // Not refused as a tool result either: the check below says so.
    }
    if (puvodne) {
        ulozene.zapis(PolozkyNastaveni::aiJenCist, *puvodne);
    } else {
        ulozene.odeber(PolozkyNastaveni::aiJenCist);
    }
    denik.vrat();
    k.over(!probehl && vysledek.value(QStringLiteral("isError")).toBool(),
           QStringLiteral("jen číst: zápisový nástroj zavolaný jménem se musí odmítnout"));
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
    odmitnutiPriVolani(k);
    return k.selhani();
}

}  // namespace kvelo::MCPServer
