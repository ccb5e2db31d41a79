/*
 * Judges from the build's identity, the environment and the folders given whether a run may go on,
 * and answers with a Czech sentence when it may not. A caller has to stop on a returned sentence;
 * nothing means this check has no objection. The full guard goes from the variables being set,
 * through the settings domain, to the folders on disk. Folders are compared only after their
 * symbolic links are resolved, so a link into the real support folder counts as that folder.
 */
#include "core/TestovaciBeh.h"

#include "core/DomenaNastaveni.h"
#include "core/Identita.h"

#include <QDir>
#include <QFileInfo>

namespace kvelo {

namespace {

// The path with its symbolic links resolved as far as it exists; the missing
// rest is appended unchanged, so a folder that does not exist yet is still
// judged by where its existing parents really are.
QString vyresena(const QString& cesta) {
    QString existujici = QDir::cleanPath(cesta);
    QStringList zbytek;
    while (!QFileInfo::exists(existujici) && existujici != u"/") {
        // Moves the last component into the rest: for /a/b/c with only /a existing, the rest
        // collects c and then b in front of it, so the order stays b, c.
        const qsizetype lomitko = existujici.lastIndexOf(u'/');
        zbytek.prepend(existujici.mid(lomitko + 1));
        // A slash at index 0 means the parent is the root, for which left(0) would give an empty
        // string.
        existujici = lomitko > 0 ? existujici.left(lomitko) : QStringLiteral("/");
    }
    const QString skutecna = QFileInfo(existujici).canonicalFilePath();
    // canonicalFilePath() is empty for a path that does not exist, for instance one that vanished
    // after the loop; the unresolved text then stands in.
    QStringList casti{skutecna.isEmpty() ? existujici : skutecna};
    casti += zbytek;
    return QDir::cleanPath(casti.join(u'/'));
}

// Folder `a` is folder `b` or lies under it; a sibling with a longer name
// (…/kvelo2 beside …/kvelo) is not under it.
bool uvnitr(const QString& a, const QString& b) {
    const QString pa = vyresena(a);
    const QString pb = vyresena(b);
    // Only the root still ends with a slash after cleaning; adding another would make "//", which
    // no cleaned path starts with.
    return pa == pb || pa.startsWith(pb.endsWith(u'/') ? pb : pb + u'/');
}

// The support folder a production run uses when nothing redirects it.
QString skutecnaPodpora(const QProcessEnvironment& prostredi, const QString& domov) {
    const QString data = prostredi.value(QStringLiteral("XDG_DATA_HOME"));
    // An unset, empty or relative XDG_DATA_HOME is passed over in favour of the default below the
    // home.
    const QString zaklad = data.startsWith(u'/') ? data : domov + QStringLiteral("/.local/share");
    return zaklad + QStringLiteral("/kvelo");
}

QString testovaciSestaveni(const std::optional<QString>& bundleID) {
    return QStringLiteral("testovací sestavení (") +
           bundleID.value_or(QStringLiteral("bez balíčku")) + u')';
}

bool jeSkutecnaDomena(const QString& nastaveni, const QString& produkcniID) {
    return nastaveni == produkcniID || nastaveni == Identita::stareID();
}

const QString skutecnaDomena =
    QStringLiteral(": KVELO_NASTAVENI nesmí být skutečná doména nastavení.");

}  // namespace

std::optional<QString> duvodOdmitnutiSkutecneDomeny(const std::optional<QString>& bundleID,
                                                    const QProcessEnvironment& prostredi,
                                                    const QString& produkcniID) {
    if (Identita::jeOstra(bundleID, produkcniID) ||
        !jeSkutecnaDomena(prostredi.value(QStringLiteral("KVELO_NASTAVENI")), produkcniID)) {
        return std::nullopt;
    }
    return testovaciSestaveni(bundleID) + skutecnaDomena;
}

std::optional<QString> duvodOdmitnutiTestovacihoBehu(const std::optional<QString>& bundleID,
                                                     const QProcessEnvironment& prostredi,
                                                     const QString& podpora,
                                                     const QString& knihovna, const QString& domov,
                                                     const QString& produkcniID, bool jenOddelene) {
    const bool ostra = Identita::jeOstra(bundleID, produkcniID);
    if (ostra && !jenOddelene) {
        return std::nullopt;
    }
    const QString kdo = ostra ? QStringLiteral("tenhle režim") : testovaciSestaveni(bundleID);
    for (const char* promenna : {"KVELO_NASTAVENI", "KVELO_PODPORA", "KVELO_KNIHOVNA"}) {
        // value() gives an empty string for an unset variable, so unset and set to nothing are
        // refused alike.
        if (prostredi.value(QLatin1String(promenna)).isEmpty()) {
            return kdo + QStringLiteral(
                             " běží jen s KVELO_NASTAVENI, KVELO_PODPORA a "
                             "KVELO_KNIHOVNA, ať nesahá na skutečná data.");
        }
    }
    const QString nastaveni = prostredi.value(QStringLiteral("KVELO_NASTAVENI"));
    // Asked before the check of the name's form, because the real domains are well-formed names
    // and would pass that one.
    if (jeSkutecnaDomena(nastaveni, produkcniID)) {
        return kdo + skutecnaDomena;
    }
    if (const auto vadne = vadnePresmerovaniNastaveni(nastaveni)) {
        return kdo + QStringLiteral(": ") + *vadne;
    }
    const QString skutecna = skutecnaPodpora(prostredi, domov);
    if (uvnitr(podpora, skutecna)) {
        return kdo + QStringLiteral(" nesmí pracovat nad skutečnými nahrávkami (") + skutecna +
               QStringLiteral(").");
    }
    // Tested in both directions: a library that contains the real folder, such as the whole home,
    // reaches the real data just as one inside it does.
    if (uvnitr(knihovna, skutecna) || uvnitr(skutecna, knihovna)) {
        return kdo + QStringLiteral(": KVELO_KNIHOVNA nesmí mířit do skutečných dat aplikace.");
    }
    return std::nullopt;
}

std::optional<QString> vadnePresmerovaniNastaveni(const QString& presmerovani) {
    if (presmerovani.isEmpty() || DomenaNastaveni::jePlatnyNazev(presmerovani)) {
        return std::nullopt;
    }
    return QStringLiteral(
               "KVELO_NASTAVENI musí být název domény nastavení z\u00A0písmen, číslic, "
               "„.“, „-“ a\u00A0„_“, ne „") +
           presmerovani + QStringLiteral("“: s\u00A0ním by se sáhlo na skutečné nastavení.");
}

}  // namespace kvelo
