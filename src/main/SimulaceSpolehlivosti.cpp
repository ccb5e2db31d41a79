/*
 * Picks a reliability scenario by the first argument, reads its parameters and returns the
 * scenario's exit status. Missing files and unknown names end in chybaPouziti before a scenario
 * starts, whereas missing numbers fall back to defaults.
 */
#include "main/SimulaceSpolehlivosti.h"

#include "core/VychoziSlozka.h"
#include "main/Napoveda.h"
#include "main/SimulaceScenare.h"
#include "main/TabulkaRezimu.h"
#include "main/Vstup.h"
#include "main/Vypis.h"

#include <QRegularExpression>

namespace kvelo {

namespace {

// The argument after the first `klic`; nothing when the key is missing or
// last.
std::optional<QString> hodnotaZ(const QStringList& argumenty, const QString& klic) {
    // The second test covers a key that stands last, where reading the next argument would run
    // past the list.
    const qsizetype i = argumenty.indexOf(klic);
    if (i < 0 || i + 1 >= argumenty.size()) {
        return std::nullopt;
    }
    return argumenty[i + 1];
}

int chybaPouziti(const QString& text) {
    vypis(text);
    return 2;
}

}  // namespace

int simulujSpolehlivost(const QStringList& argumenty) {
    if (argumenty.isEmpty()) {
        return chybaPouziti(
            Napoveda::pouzitiRezimu(*rezimSVolbou(QStringLiteral("--simuluj-spolehlivost"))));
    }
    // Runs before the scenario is chosen, so all four start with the paths prepared; a call
    // without arguments returns before it.
    Cesty::priprav(true);
    const QString scenar = argumenty.first();
    const auto hodnota = [&](const char* klic) {
        return hodnotaZ(argumenty, QString::fromLatin1(klic));
    };
    if (scenar == QLatin1String("disk")) {
        // A missing or unreadable number gives 150.
        const auto balast = celeCislo(hodnota("--balast-mb").value_or(QString()));
        return Simulace::disk(balast.value_or(150));
    }
    if (scenar == QLatin1String("ticho")) {
        if (argumenty.size() < 2) {
            return chybaPouziti(QStringLiteral("ticho: chybí soubor se zvukem mikrofonu"));
        }
        return Simulace::ticho(argumenty[1]);
    }
    if (scenar == QLatin1String("schuzky")) {
        // These keys may come in any order, but all three are required.
        const auto ja = hodnota("--ja");
        const auto ostatni = hodnota("--ostatni");
        const auto poKonci = hodnota("--po-konci");
        if (!ja || !ostatni || !poKonci) {
            return chybaPouziti(QStringLiteral("schuzky: chybí --ja, --ostatni nebo --po-konci"));
        }
        return Simulace::schuzky(*ja, *ostatni, *poKonci);
    }
    if (scenar == QLatin1String("prerus")) {
        if (argumenty.size() < 2) {
            return chybaPouziti(QStringLiteral("prerus: chybí soubor se zvukem"));
        }
        // Decimal digits only, with an optional "+": a negative memory size
        // is no size.
        static const QRegularExpression bezZnamenka(QStringLiteral("^\\+?[0-9]+$"));
        const QString pamet = hodnota("--pamet").value_or(QString());
        bool ok = false;
        const qulonglong gb = pamet.toULongLong(&ok);
        // "16" and "+16" give 16; an empty text, "-4", "abc" or a number too large for the type
        // gives 8.
        return Simulace::prerus(argumenty[1], ok && bezZnamenka.match(pamet).hasMatch() ? gb : 8);
    }
    return chybaPouziti(QStringLiteral("Neznámý scénář „") + scenar + QStringLiteral("“"));
}

}  // namespace kvelo
