/*
 * Turns the measurements of one processed recording into sentences for the user. problemyPro is
 * static and works from its arguments alone, giving the problem sentences in a fixed order, which
 * the struct keeps in problemy. The two const members read the filled struct: souhrn builds its
 * paragraph from the lengths and optional measurements and leaves the problems out, while oznameni
 * shows only the first problem. The order of the rules in problemyPro therefore decides what the
 * notification says.
 */
#include "store/Uctenka.h"

#include "core/Format.h"

namespace kvelo {

namespace {

// The problem sentences, each naming what the user checks.
const QString problemMikrofon = QStringLiteral(
    "Mikrofon nedodal žádný zvuk, tvůj hlas v\u00A0přepisu chybí. Zkontroluj vstup "
    "v\u00A0Nastavení systému\u00A0›\u00A0Zvuk.");
const QString problemOstatni = QStringLiteral(
    "Ostatní účastníci nejsou v\u00A0nahrávce slyšet. Zkontroluj výstup v\u00A0Nastavení "
    "systému\u00A0›\u00A0Zvuk.");
// A track the pipeline did not recognise: its words, if any, are missing.
const QString problemNeprepsanaStopa = QStringLiteral(
    "Stopa %1 se nepřepsala: po odstranění ozvěny v\u00A0ní nezbyl žádný hlas. Jestli "
    "v\u00A0ní někdo mluvil, jeho slova v\u00A0přepisu chybí.");
// Ends with a space because problemyPro appends kdePrepsatCele straight after it.
const QString problemKonec =
    QStringLiteral("Konec nahrávky se nepřepsal, i\u00A0když v\u00A0něm je zvuk. ");
// The length goes between this and the next constant, so the space here and the full stop there
// belong to the joined sentence.
const QString problemKratka = QStringLiteral("Schůzka se nahrála jen ");
const QString problemKratkaKonec =
    QStringLiteral(". Jestli trvala déle, příště ji nahraj ručně tlačítkem „Nahrát“.");
const QString problemBezReci = QStringLiteral(
    "V\u00A0nahrávce nezazněla žádná řeč. Jestli se mluvilo, zkontroluj vstup "
    "v\u00A0Nastavení systému\u00A0›\u00A0Zvuk.");

}  // namespace

const QString Uctenka::kdePrepsatCele = QStringLiteral(
    "V\u00A0knihovně u\u00A0přepisu zvol „Další akce“ a\u00A0„Přepsat celou nahrávku“.");

QStringList Uctenka::problemyPro(double delka, bool dveStopy, bool navazana,
                                 std::optional<double> /*zvukJa*/,
                                 std::optional<double> zvukOstatni, qint64 slov, bool micBezSignalu,
                                 double oriznutoJa, double oriznutoOstatni, bool zkusebni,
                                 const QStringList& neprepsaneStopy) {
    // The wizard's test recording is judged by the wizard itself. How much
    // the microphone spoke is no problem: a silent listener is fine.
    if (zkusebni) {
        return {};
    }
    QStringList problemy;
    if (dveStopy && micBezSignalu) {
        problemy.append(problemMikrofon);
    }
    for (const QString& stopa : neprepsaneStopy) {
        problemy.append(problemNeprepsanaStopa.arg(stopa));
    }
    // A missing measurement counts as silence: no value and 0.4 s both report the others, 1.0 s
    // does not.
    if (dveStopy && navazana && (!zvukOstatni || *zvukOstatni < minZvuk)) {
        problemy.append(problemOstatni);
    }
    // In a linked meeting only the other side's cut-off sound counts; the microphone's counts when
    // nothing is linked. With 60 s cut from the microphone track alone, an unlinked recording
    // reports it and a linked one does not.
    if (oriznutoOstatni >= zvukVOriznutemOstatni || (!navazana && oriznutoJa >= zvukVOriznutemJa)) {
        problemy.append(problemKonec + kdePrepsatCele);
    }
    // A linked 12 s recording gets the first sentence even after other problems. An unlinked one
    // of 12 s without words gets neither. At 20 s without words the second is added, but only if
    // no earlier rule has spoken.
    if (navazana && delka < kratka) {
        problemy.append(problemKratka + Format::delka(delka) + problemKratkaKonec);
    } else if (slov == 0 && problemy.isEmpty() && delka >= kratka) {
        problemy.append(problemBezReci);
    }
    return problemy;
}

QString Uctenka::souhrn() const {
    QStringList casti{Format::delka(delka)};
    // Without both measurements the part about tracks is left out, so a missing value does not
    // read as a quiet track.
    if (osobni) {
        casti.append(QStringLiteral("osobní schůzka bez zvuku z\u00A0počítače"));
    } else if (zvukJa && zvukOstatni) {
        const bool ja = *zvukJa >= minZvuk;
        const bool ostatni = *zvukOstatni >= minZvuk;
        if (ja && ostatni) {
            casti.append(QStringLiteral("zvuk mají obě stopy"));
        } else if (ostatni) {
            casti.append(QStringLiteral("zvuk jen ve stopě Ostatní"));
        } else if (ja) {
            casti.append(QStringLiteral("zvuk jen ve stopě Já"));
        } else {
            casti.append(QStringLiteral("obě stopy jsou tiché"));
        }
    }
    QString text = casti.join(QStringLiteral(", ")) + QStringLiteral(". Uloženo do projektu ") +
                   projekt + QLatin1Char('.');
    // The length is the difference of the two ends, so both must be set: 600 s to 1290 s gives 690
    // s.
    if (tichoOstatniOd && tichoOstatniDo) {
        text += QStringLiteral(" Ostatní ") + Format::delka(*tichoOstatniDo - *tichoOstatniOd) +
                QStringLiteral(" mlčeli (") + Format::casovaZnacka(*tichoOstatniOd) +
                QStringLiteral(" až ") + Format::casovaZnacka(*tichoOstatniDo) +
                QStringLiteral(").");
    }
    if (nezpracovano && *nezpracovano >= 1.0) {
        text += QStringLiteral(" Konec nahrávky (") + Format::delka(*nezpracovano) +
                QStringLiteral(") se nepřepisoval, zvuk zůstal celý.");
    }
    return text;
}

Uctenka::Oznameni Uctenka::oznameni(const QString& nazev) const {
    // The last value is hlasite, set only when there is a problem.
    if (!problemy.isEmpty()) {
        return {QStringLiteral("Přepis je hotový, ale nahrávka má problém"),
                nazev + QStringLiteral(": ") + problemy.first(), true};
    }
    return {QStringLiteral("Přepis hotový"),
            nazev + QStringLiteral(", ") + Format::delka(delka) + QStringLiteral(", projekt ") +
                projekt,
            false};
}

}  // namespace kvelo
