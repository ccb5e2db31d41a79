/*
 * Chooses the wording for the processing list from a recording's state, source and current step.
 * Every function depends only on its arguments, and cekani() also serves krok(), so a waiting
 * entry reads the same through either.
 */
#include "app/popover/LiTextyZpracovani.h"

#include "core/Format.h"
#include "processing/Zpracovani.h"

namespace kvelo::LiTextyZpracovani {

QString nadpis(const QList<Seance>& seance) {
    // One entry that has not failed decides the heading: a failed and a waiting one give
    // zpracovavaSe. An empty list gives potrebujePozornost.
    for (const Seance& s : seance) {
        if (s.stav != StavSeance::chyba) {
            return zpracovavaSe;
        }
    }
    return potrebujePozornost;
}

QString titulek(const Seance& seance) {
    // The guide's test recording says so, also while it waits for the model.
    if (seance.zkusebni.value_or(false)) {
        return QStringLiteral("Zkušební schůzka z\u00A0průvodce");
    }
    // The application's name wins over the source; an empty name is treated like a missing one.
    if (seance.aplikace && !seance.aplikace->isEmpty()) {
        return *seance.aplikace;
    }
    if (seance.zdroj == QStringLiteral("import")) {
        return QStringLiteral("Importovaný soubor");
    }
    if (seance.zdroj == QStringLiteral("iphone")) {
        return QStringLiteral("Nahrávka z\u00A0iPhonu");
    }
    if (seance.zdroj == QStringLiteral("diktafon")) {
        return QStringLiteral("Nahrávka z\u00A0diktafonu");
    }
    return QStringLiteral("Nahrávka");
}

QString cekani(const Seance& seance) {
    // Only the exact step for a missing model is passed through; any other step, or none, gives
    // the general waiting text.
    return seance.krok == Zpracovani::krokCekaNaModel ? Zpracovani::krokCekaNaModel
                                                      : cekaNaPrepis;
}

QString krok(const Seance& seance, bool pozastaveno) {
    switch (seance.stav) {
        case StavSeance::nahrava:
        case StavSeance::ceka:
            return cekani(seance);
        case StavSeance::zpracovava:
        case StavSeance::hotovo:
            // Only steps beginning with this word are replaced during a pause; other steps keep
            // their own text. The match depends on how the step is worded, so the two must change
            // together.
            if (pozastaveno && seance.krok &&
                seance.krok->startsWith(QStringLiteral("Přepisuji"))) {
                return pockaNaKonec;
            }
            return seance.krok.value_or(bezKroku);
        case StavSeance::chyba:
            break;
    }
    // A failed entry has no step line, so the caller gets an empty string.
    return {};
}

QString procenta(double postup) {
    return Format::procenta(postup);
}

}  // namespace kvelo::LiTextyZpracovani
