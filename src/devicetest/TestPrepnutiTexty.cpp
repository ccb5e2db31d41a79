/*
 * Turns what was measured at a boundary into marked report lines, and keeps the test out of
 * folders with real data. For gaps and content two thresholds work together: beyond 0.5 ms either
 * way the wording names a direction, and only beyond `limitMs` does the line count as an error.
 * The folder guard is separate: it resolves the given path first, so that a link into a protected
 * place is caught under its real path, then compares it with the protected ones.
 */
#include "devicetest/TestPrepnutiTexty.h"

#include "core/Cesty.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cmath>

namespace kvelo {

namespace {

// The comparisons are strict: exactly 50.0 still passes, while 50.04 is an error although the line
// prints it as 50.0.
constexpr double limitMs = 50.0;

QString znacka(bool chyba) {
    return chyba ? QStringLiteral("✗") : QStringLiteral("✓");
}

// An XDG base folder from its variable, else its default under the home
// folder, as a normal run of the application finds it.
QString xdgSlozka(const char* promenna, const QString& vychozi) {
    // An unset, empty or relative value falls back to the default, so the result does not depend
    // on the current folder.
    const QString hodnota = qEnvironmentVariable(promenna);
    return QDir::isAbsolutePath(hodnota) ? hodnota : Cesty::home() + vychozi;
}

bool jeVNebo(const QString& cesta, const QString& slozka) {
    // The added slash keeps siblings apart: "/a/kvelo/x" lies in "/a/kvelo", "/a/kvelo2" does not.
    return cesta == slozka || cesta.startsWith(slozka + u'/');
}

}  // namespace

RadekTestu testRadekOsy(double x) {
    const bool chyba = std::abs(x) > limitMs;
    QString popis;
    if (x > 0.5) {
        popis = QString::asprintf("mezera %.1f ms", x);
    } else if (x < -0.5) {
        popis = QString::asprintf("překryv %.1f ms", -x);
    } else {
        popis = QString::asprintf("navazuje (%+.2f ms)", x);
    }
    return {QStringLiteral("    ") + znacka(chyba) + QStringLiteral(" časová osa: ") + popis,
            chyba};
}

RadekTestu testRadekNul(double nejdelsiMs) {
    const bool chyba = nejdelsiMs > limitMs;
    return {QStringLiteral("    ") + znacka(chyba) +
                QString::asprintf(" bitové nuly u předělu: nejdelší %.0f ms (dorovnání tichem = "
                                  "chybějící zvuk)",
                                  nejdelsiMs),
            chyba};
}

RadekTestu testRadekObsahu(const TestObsahPredelu& obsah, bool mic, bool& neovereno) {
    if (const auto* z = std::get_if<ObsahZmeren>(&obsah)) {
        // The sign gives the direction: 60 reads as 60.0 ms missing, -60 as 60.0 ms doubled, and
        // both are errors.
        const bool chyba = std::abs(z->ztrataMs) > limitMs;
        QString popis;
        if (z->ztrataMs > 0.5) {
            popis = QString::asprintf("chybí %.1f ms zvuku", z->ztrataMs);
        } else if (z->ztrataMs < -0.5) {
            popis = QString::asprintf("zdvojeno %.1f ms zvuku", -z->ztrataMs);
        } else {
            popis = QString::asprintf("spojitý (%+.2f ms)", z->ztrataMs);
        }
        return {QStringLiteral("    ") + znacka(chyba) + QStringLiteral(" obsah: ") + popis +
                    QString::asprintf(" (korelace %.2f / %.2f)", z->korelacePred, z->korelacePo),
                chyba};
    }
    // Set here but not cleared above, so one flag can collect several boundaries; the caller must
    // start it at false.
    neovereno = true;
    if (const auto* n = std::get_if<ObsahNenalezen>(&obsah)) {
        QString text = QString::asprintf(
            "    ? obsah: referenční šum nejde v nahrávce spolehlivě najít (korelace %.2f / %.2f)",
            n->korelacePred, n->korelacePo);
        if (mic) {
            text += QStringLiteral(", mikrofon ho neslyší: zesil hlasitost");
        }
        return {text, false};
    }
    return {QStringLiteral("    ? obsah: segment je na měření příliš krátký"), false};
}

QString testKanonickaCesta(const QString& cesta) {
    QString existujici = QDir::cleanPath(QDir::current().absoluteFilePath(cesta));
    QStringList zbytek;
    // Strips names from the end until something exists. With "/tmp/odkaz" linking to "/data", the
    // path "/tmp/odkaz/a/b" leaves "a", "b" in `zbytek` and becomes "/data/a/b".
    while (!QFileInfo::exists(existujici) && existujici != QStringLiteral("/")) {
        zbytek.prepend(QFileInfo(existujici).fileName());
        existujici = QFileInfo(existujici).path();
    }
    // Qt returns an empty string for a path that does not exist, so the unresolved path stands in
    // for it.
    QString vysledek = QFileInfo(existujici).canonicalFilePath();
    if (vysledek.isEmpty()) {
        vysledek = existujici;
    }
    for (const QString& cast : zbytek) {
        vysledek = QDir::cleanPath(vysledek + u'/' + cast);
    }
    return vysledek;
}

std::optional<QString> testSkutecnaData(const QString& slozka) {
    const QString cesta = testKanonickaCesta(slozka);
    const QString home = testKanonickaCesta(Cesty::home());
    const QString dokumenty = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QStringList chranene = {
        home + QStringLiteral("/ZORV/KVELO"),
        testKanonickaCesta(xdgSlozka("XDG_DATA_HOME", QStringLiteral("/.local/share")) +
                           QStringLiteral("/kvelo")),
        testKanonickaCesta(xdgSlozka("XDG_STATE_HOME", QStringLiteral("/.local/state")) +
                           QStringLiteral("/kvelo")),
        testKanonickaCesta((dokumenty.isEmpty() ? home : dokumenty) + QStringLiteral("/Kvelo")),
    };
    // The home folder is refused only as itself, because a temporary folder below it is allowed;
    // the listed places are refused with everything inside them.
    const bool skutecna =
        cesta == home || std::any_of(chranene.begin(), chranene.end(),
                                     [&](const QString& c) { return jeVNebo(cesta, c); });
    if (!skutecna) {
        return std::nullopt;
    }
    return QStringLiteral("Test přepnutí nespuštěn: složka ") + cesta +
           QStringLiteral(" patří ke skutečným datům, zvol dočasnou složku.");
}

}  // namespace kvelo
