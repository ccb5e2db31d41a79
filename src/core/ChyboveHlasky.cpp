/*
 * Turns stored failure kinds and raw error texts into a Czech sentence with optional details. A
 * kind travels as text: textDruhu() gives its stored form and druhZTextu() finds the kind again by
 * it, so prepis() can choose a sentence long after the failure. Raw errors pass through
 * bezVyvojarskychOdkazu() in prepis() and nahravaniNespustilo(), while prazdnyPrepis() joins its
 * problems unfiltered.
 */
#include "core/ChyboveHlasky.h"

#include "brand/Znacka.h"
#include "core/SurovyText.h"

#include <QRegularExpression>

namespace kvelo::ChyboveHlasky {

namespace {

// The maker's web address named where a component of the application is
// missing and the user has to download it again.
const QString webVyrobce = QStringLiteral("kvelo.cz");

}  // namespace

const QString prepisNepovedl =
    QStringLiteral("Přepis se nepovedl. Nahrávka je v\u00A0pořádku a\u00A0zůstala uložená.");
const QString zkusitZnovu = QStringLiteral("Zkusit znovu");
const QString nahlasit = QStringLiteral("Nahlásit problém…");
const QString podrobnosti = QStringLiteral("Podrobnosti");
// jePrazdny() compares transcript bodies with this very text, so a new wording would leave those
// saved with the old one unrecognised.
const QString prazdnyPrepisTelo = QStringLiteral("V nahrávce nezazněla žádná řeč.");

QString textDruhu(Druh druh) {
    switch (druh) {
        case Druh::zvuk:
            return QStringLiteral("zvuk");
        case Druh::ulozeni:
            return QStringLiteral("ulozeni");
        case Druh::soucast:
            return QStringLiteral("soucast");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

std::optional<Druh> druhZTextu(const QString& text) {
    // A new kind has to be added to this list as well, or its stored text reads back as unknown.
    return zeSurovehoTextu(text, {Druh::zvuk, Druh::ulozeni, Druh::soucast}, textDruhu);
}

LidskaChyba prepis(const std::optional<QString>& druh, const std::optional<QString>& chyba) {
    LidskaChyba vysledek{prepisNepovedl, std::nullopt};
    if (chyba) {
        vysledek.podrobnosti = bezVyvojarskychOdkazu(*chyba);
    }
    // A missing and an unknown kind both end as nullopt, which equals none of the kinds below, so
    // the general sentence stays.
    const std::optional<Druh> znamy = druh ? druhZTextu(*druh) : std::nullopt;
    if (znamy == Druh::zvuk) {
        vysledek.veta = QStringLiteral(
            "Přepis se nepovedl. V\u00A0nahrávce chybí zvuk, nebo je soubor poškozený.");
    } else if (znamy == Druh::ulozeni) {
        vysledek.veta = QStringLiteral(
            "Přepis se nepodařilo uložit. Nahrávka je v\u00A0pořádku. Zkontroluj složku přepisů "
            "v\u00A0Nastavení Kvela › Úložiště a\u00A0zkus to znovu.");
    } else if (znamy == Druh::soucast) {
        vysledek.veta =
            QStringLiteral(
                "Přepis teď není k\u00A0dispozici, v\u00A0aplikaci chybí součást pro přepis. "
                "Stáhni ") +
            Znacka::nazev() + QStringLiteral(" znovu z\u00A0") + webVyrobce +
            QStringLiteral(". Nahrávka zůstala uložená.");
    }
    return vysledek;
}

QString bezVyvojarskychOdkazu(const QString& text) {
    // The whole advice sentence goes first; removing the bare reference first
    // would leave "Zkus to znovu" behind.
    static const QRegularExpression rada(
        QStringLiteral("\\s*Zkus to znovu; podrobnosti jsou v [^\\s]+\\.log\\."),
        QRegularExpression::UseUnicodePropertiesOption);
    // Takes a reference that follows other text, with its semicolon: "Disk je plný; podrobnosti
    // jsou v kvelo.log." becomes "Disk je plný". A log path containing a space does not match.
    static const QRegularExpression odkaz(
        QStringLiteral(";?\\s*podrobnosti jsou v [^\\s]+\\.log\\.?"),
        QRegularExpression::UseUnicodePropertiesOption);
    QString vysledek = text;
    vysledek.remove(rada);
    vysledek.remove(odkaz);
    return vysledek.trimmed();
}

bool jePrazdny(const QString& telo) {
    // Trimming lets a body match despite line breaks around it.
    return telo.trimmed() == prazdnyPrepisTelo;
}

LidskaChyba prazdnyPrepis(const QStringList& problemy, bool maZvuk) {
    // The sentence offers a new transcription only while the audio exists. No problems give
    // nullopt instead of an empty details text.
    return {maZvuk
                ? QStringLiteral("V\u00A0nahrávce není žádná řeč. Zvuk zůstal uložený, můžeš si ho "
                                 "přehrát dole nebo nechat přepsat znovu.")
                : QStringLiteral("V\u00A0nahrávce není žádná řeč. Zvuk už není uložený, přepsat "
                                 "znovu nejde."),
            problemy.isEmpty() ? std::nullopt : std::optional(problemy.join(QLatin1Char('\n')))};
}

LidskaChyba nahravaniNespustilo(const QString& podrobnostiChyby) {
    // The recorder words its failure as the rest of a sentence ("mikrofon se
    // nepodařilo spustit (…)"); on a line of its own it starts as a sentence.
    QString podrobnosti = bezVyvojarskychOdkazu(podrobnostiChyby);
    // An empty text has no first character to change; it is passed on as empty details, not as
    // nullopt.
    if (!podrobnosti.isEmpty()) {
        podrobnosti[0] = podrobnosti.at(0).toUpper();
    }
    return {
        QStringLiteral(
            "Nahrávání se nespustilo. Zkus to znovu, a\u00A0kdyby to nepomohlo, nahlas problém."),
        podrobnosti};
}

}  // namespace kvelo::ChyboveHlasky
