/*
 * Builds the rows of the versions sheet, finds the version a row stands for, reads its preview and
 * restores it. The row id links these steps: radky() hands it out, and zaznam() and nahled() look
 * it up again in the same list of versions.
 */
#include "app/knihovna/KNVerze.h"

#include "core/Log.h"
#include "library/KNDatum.h"
#include "store/Knihovna.h"
#include "store/SkladChyba.h"

namespace kvelo::KNVerze {

QList<Radek> radky(const QList<VerzePrepisu::Zaznam>& zaznamy, const QDateTime& ted) {
    QList<Radek> vysledek{{soucasna, Texty::soucasnaTitulek, Texty::soucasnaPopis}};
    for (const VerzePrepisu::Zaznam& z : zaznamy) {
        vysledek.append({z.id(), KNDatum::relativni(z.datum, ted), VerzePrepisu::popis(z.duvod)});
    }
    return vysledek;
}

std::optional<VerzePrepisu::Zaznam> zaznam(const QList<VerzePrepisu::Zaznam>& zaznamy,
                                           const std::optional<QString>& vybrana) {
    if (!vybrana || *vybrana == soucasna) {
        return std::nullopt;
    }
    for (const VerzePrepisu::Zaznam& z : zaznamy) {
        if (z.id() == *vybrana) {
            return z;
        }
    }
    return std::nullopt;
}

std::optional<Prepis> nahled(const Prepis& prepis, const QList<VerzePrepisu::Zaznam>& zaznamy,
                             const std::optional<QString>& vybrana) {
    // An empty selection doesn't equal soucasna, so it passes on to zaznam(), which finds nothing,
    // and the preview stays empty.
    if (vybrana == soucasna) {
        return prepis;
    }
    if (const auto z = zaznam(zaznamy, vybrana)) {
        // The version is read with the current file's url, so the preview takes the place of the
        // transcript rather than of the version's own file.
        return VerzePrepisu::nacti(*z, prepis.url);
    }
    return std::nullopt;
}

std::optional<QString> obnov(Knihovna& knihovna, const Prepis& prepis,
                             const VerzePrepisu::Zaznam& verze) {
    QString chyba;
    // The log gets the kind of the failure only: the user text names the
    // meeting.
    QString druh = QStringLiteral("chyba");
    try {
        VerzePrepisu::obnov(verze, prepis.id);
        // The reload has to follow the restore, or the library would read the text that was just
        // replaced.
        knihovna.obnov();
        return std::nullopt;
    } catch (const SkladChyba& e) {
        chyba = e.popis();
        druh = SkladChyba::nazevDruhu(e.druh());
    } catch (const std::exception& e) {
        chyba = QString::fromUtf8(e.what());
    }
    log(QStringLiteral("Verze ") + prepis.id + QStringLiteral(": obnovení selhalo: ") + druh);
    return chyba;
}

QString Texty::vysvetleni() {
    return QStringLiteral("Před každou změnou se předchozí verze na ") +
           QString::number(VerzePrepisu::dni) +
           QStringLiteral(
               "\u00A0dní uschová. Obnovením se současný text nahradí; i\u00A0ten zůstane mezi "
               "verzemi.");
}

}  // namespace kvelo::KNVerze
