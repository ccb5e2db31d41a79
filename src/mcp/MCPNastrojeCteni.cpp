/*
 * Turns one transcript into the text a client receives: whole, cut to a time range, or the
 * surroundings of a moment or phrase. The two tools that take an id share one path, which finds
 * the transcript, records its id and waits for its file before anything is cut or formatted. The
 * third takes the first library entry that passes the project filter.
 */
#include "mcp/MCPNastroje.h"

#include "core/Cesty.h"
#include "mcp/MCPChybaNastroje.h"
#include "mcp/MCPData.h"
#include "mcp/MCPUryvek.h"
#include "store/OdlozeneSoubory.h"

// The tools that hand one transcript to the client: get_transcript,
// get_excerpt and latest_transcript.

namespace kvelo::MCPNastroje {

namespace {

constexpr double cekaniNaStazeni = 20;

// The transcript that the "id" argument names, recorded as handed out, with
// its file on this computer.
Prepis vybrany(const MCPArgumenty& a, MCPSber& sber) {
    const Prepis prepis = MCPData::najdiPrepis(a.povinnyText(QStringLiteral("id")), sber);
    // Recorded before the wait, so the id stays in sber even when stazeny throws.
    sber.ids.append(prepis.id);
    return stazeny(MCPData::cely(prepis));
}

}  // namespace

Prepis stazeny(const Prepis& prepis) {
    if (!prepis.odlozeny) {
        return prepis;
    }
    if (Sklad::stahniAPockej(prepis.url, cekaniNaStazeni)) {
        // The passed record predates the download, so the file is read again; one that cannot be
        // read or is still odlozeny ends in the same error as a timeout.
        if (std::optional<Prepis> znovu = Prepis::nacti(prepis.url); znovu && !znovu->odlozeny) {
            return *znovu;
        }
    }
    throw MCPChybaNastroje(
        QStringLiteral("This transcript is stored through a sync service and is still "
                       "downloading to this computer. Try again in a moment."));
}

QString getTranscript(const MCPArgumenty& a, MCPSber& sber) {
    const Prepis prepis = vybrany(a, sber);
    const bool plain = a.format();
    if (const std::optional<QString> range = a.text(QStringLiteral("range"))) {
        const MCPUryvek::CasovyRozsah r = MCPUryvek::rozsah(*range);
        return MCPUryvek::cast(prepis, r.od, r.doCasu, plain);
    }
    return plain ? MCPData::prosty(prepis) : MCPData::markdown(prepis);
}

QString getExcerpt(const MCPArgumenty& a, MCPSber& sber) {
    const Prepis prepis = vybrany(a, sber);
    const int okoli = a.cisloOdNuly(QStringLiteral("context"), 2, 20);
    // 'at' wins when both are given, and the query is then not even read.
    if (const std::optional<QString> at = a.text(QStringLiteral("at"))) {
        return MCPUryvek::kolemCasu(prepis, MCPUryvek::cas(*at, QStringLiteral("at")), okoli);
    }
    if (const std::optional<QString> dotaz = a.dotaz()) {
        return MCPUryvek::kolemVyrazu(prepis, *dotaz, okoli);
    }
    throw MCPChybaNastroje(
        QStringLiteral("Pass 'at' (a moment such as \"00:12:30\") or 'query' (a word or phrase to "
                       "find in this transcript)."));
}

QString latestTranscript(const MCPArgumenty& a, MCPSber& sber) {
    const MCPKnihovna knihovna = MCPData::knihovna();
    const MCPData::FiltrProjektu filtr =
        MCPData::filtrProjektu(a.text(QStringLiteral("project")), knihovna, sber);
    const bool plain = a.format();
    const QString poznamka = filtr.poznamka ? *filtr.poznamka + QLatin1Char('\n') : QString();
    // Relies on viditelne being sorted newest first: if the first entry belongs to another project
    // and the next two match, the second is returned and the third is never looked at.
    for (const Prepis& p : knihovna.viditelne) {
        if (!filtr.projekt || MCPData::patri(p, *filtr.projekt)) {
            const Prepis cely = MCPData::cely(p);
            sber.ids.append(p.id);
            return poznamka + (plain ? MCPData::prosty(cely) : MCPData::markdown(cely));
        }
    }
    if (filtr.projekt) {
        return poznamka + QStringLiteral("No transcripts in project ") +
               MCPData::naRadek(filtr.projekt->nazev) + QStringLiteral(" yet.");
    }
    // Without a filter the loop returns on its first entry, so this point means that viditelne is
    // empty.
    return poznamka + QStringLiteral("The library is empty (") + Cesty::prepisy() +
           QStringLiteral(").");
}

}  // namespace kvelo::MCPNastroje
