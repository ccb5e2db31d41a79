/*
 * Builds the two questions a running recording can raise, each with its title, text and deadline
 * filled in. Both functions depend only on their arguments: the caller supplies the present time,
 * and nothing here starts a timer or stops the recording. The 300 seconds added to the time and
 * the 5 minutes named in the texts must change together.
 */
#include "recorder/DotazNahravani.h"

namespace kvelo {

DotazNahravani DotazNahravani::poradNahravas(PojistkaZapomenute::Duvod duvod,
                                             const QDateTime& ted) {
    const QString uvod = duvod == PojistkaZapomenute::Duvod::ticho
                             ? QStringLiteral("Už 10\u00A0minut je ticho.")
                             : QStringLiteral("Nahrávání běží už 3\u00A0hodiny.");
    return {
        Druh::poradNahravas, QStringLiteral("Pořád nahráváš?"),
        uvod + QStringLiteral(" Bez odpovědi se nahrávání za 5\u00A0minut zastaví a\u00A0uloží."),
        ted.addSecs(300)};
}

DotazNahravani DotazNahravani::schuzkaSkoncila(const std::optional<QString>& aplikace, bool hraje,
                                               const QDateTime& ted,
                                               std::optional<QDateTime> vyprsi) {
    const QString nazev =
        aplikace && !aplikace->isEmpty() ? *aplikace : QStringLiteral("Aplikace schůzky");
    const QString titulek = QStringLiteral("Schůzka asi skončila");
    // While the application still plays there is no deadline, so vyprsi is ignored even when the
    // caller passes one.
    if (hraje) {
        return {Druh::schuzkaSkoncila, titulek,
                nazev + QStringLiteral(" už nepoužívá mikrofon, ale pořád přehrává. Nahrávání "
                                       "běží, dokud zvuk neutichne."),
                std::nullopt};
    }
    // A deadline from the caller wins over the default; without one, 12:00:00 gives 12:05:00.
    return {
        Druh::schuzkaSkoncila, titulek,
        nazev + QStringLiteral(" už nepoužívá mikrofon. Když schůzka do 5\u00A0minut nepokračuje, "
                               "nahrávání se zastaví. Mikrofon do té doby nahrává dál."),
        vyprsi ? vyprsi : std::optional<QDateTime>(ted.addSecs(300))};
}

}  // namespace kvelo
