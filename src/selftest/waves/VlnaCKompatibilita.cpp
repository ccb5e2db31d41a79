/*
 * Checks stored data by round trips in memory. A transcript goes from value to text, back through
 * the parser and to text again; a recording record starts as JSON without the newer fields, gets
 * them filled in and is read back. A failed load is reported by itself, because the checks after
 * it need the loaded value.
 */
#include "selftest/waves/VlnaCSamotest.h"
#include "store/Seance.h"
#include "transcription/JazykLogika.h"

// Stored data across versions: the language line of a transcript's front
// matter survives reading and writing, and a recording record written
// before the meeting name, the service and the language existed still loads.
namespace kvelo::VlnaC {

void kompatibilita(Kontroly& k) {
    Prepis p = prepis(QStringLiteral("20261118-143012"), QStringLiteral("Porada: jazyk"),
                      QStringLiteral("A"), 0);
    p.navic = JazykLogika::doHlavicky({}, QStringLiteral("sk"));
    // The line breaks on both sides make the search match a whole line, not a part of a longer
    // one.
    const QString radek = QStringLiteral("\njazyk: sk\n");
    const QString text = p.markdown();
    k.over(text.contains(radek), "front matter: chybí řádek jazyk");
    const std::optional<Prepis> znovu = Prepis::parsuj(text, p.url);
    if (!znovu) {
        k.pridej(QStringLiteral("front matter s jazykem nejde načíst"));
    } else {
        k.over(JazykLogika::zHlavicky(znovu->navic) == QStringLiteral("sk") &&
                   znovu->markdown().contains(radek),
               "front matter: jazyk po načtení a novém zápisu");
    }

    std::optional<Seance> stara = Seance::zBajtu(
        R"({"id":"20261118-143012","zacatek":"2026-11-18T13:30:12Z","zdroj":"mac","segmenty":[],"stav":"hotovo"})");
    if (!stara) {
        k.pridej(QString::fromUtf8("starší meta.json bez nových polí nejde načíst"));
        // The rest of the function dereferences stara, so it cannot go on without it.
        return;
    }
    // Absent keys must load as empty optionals, not as empty texts or a default language.
    k.over(!stara->nazevSchuzky && !stara->sluzba && !stara->jazyk,
           QString::fromUtf8("starší meta.json: nová pole prázdná"));
    stara->nazevSchuzky = QString::fromUtf8("Týdenní porada");
    stara->sluzba = QStringLiteral("Google Meet");
    stara->jazyk = QStringLiteral("cs");
    const std::optional<Seance> zpet = Seance::zBajtu(stara->json());
    k.over(zpet && zpet->nazevSchuzky == QString::fromUtf8("Týdenní porada") &&
               zpet->sluzba == QStringLiteral("Google Meet") && zpet->jazyk == QStringLiteral("cs"),
           QString::fromUtf8("meta.json: název schůzky, služba a jazyk"));
}

}  // namespace kvelo::VlnaC
