/*
 * Passes transcripts on as clean text by e-mail, clipboard or file. Sdileni::nabidni prepares the
 * text and a subject, shows the menu and follows the choice; its file branch continues in
 * UlozitJakoText, where nabidniText asks for a path and zapisText writes. A write failure comes
 * back as a sentence, which nabidniText publishes through the library.
 */
#include "app/knihovna/Sdileni.h"

#include "core/AtomickyZapis.h"
#include "core/Log.h"
#include "library/KNDatum.h"
#include "platform/plocha/Dialogy.h"
#include "platform/plocha/Plocha.h"
#include "store/CistyText.h"
#include "store/Knihovna.h"

#include <QUrl>

namespace kvelo {

namespace Sdileni {

// One transcript gives its title, several their count, such as "3 přepisy" or "5 přepisů".
QString predmet(const QList<Prepis>& prepisy) {
    if (prepisy.size() == 1) {
        return prepisy.first().nazev;
    }
    return knSklon(prepisy.size(), QStringLiteral("přepis"), QStringLiteral("přepisy"),
                   QStringLiteral("přepisů"));
}

QString adresaEmailu(const QString& predmet, const QString& text) {
    // Line breaks of a mailto: body are CRLF.
    QString telo = text;
    // Expects bare LF in the text; an existing CRLF would gain a second CR.
    telo.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // Encoding keeps "&" or "#" in a title from ending the field: "A & B" becomes "A%20%26%20B".
    // No recipient is filled in.
    return QStringLiteral("mailto:?subject=") +
           QString::fromLatin1(QUrl::toPercentEncoding(predmet)) + QStringLiteral("&body=") +
           QString::fromLatin1(QUrl::toPercentEncoding(telo));
}

void nabidni(Knihovna& knihovna, const QList<Prepis>& prepisy) {
    if (prepisy.isEmpty()) {
        return;
    }
    const QString text = CistyText::text(prepisy);
    const QString tema = predmet(prepisy);
    const auto volba =
        Dialogy::aktualni().nabidka({QStringLiteral("E-mail"), QStringLiteral("Kopírovat"),
                                     QStringLiteral("Uložit jako text…")});
    if (!volba) {
        return;
    }
    // The numbers are positions in the menu's list above, so reordering its labels means
    // reordering these cases.
    switch (*volba) {
        case 0:
            Plocha::aktualni().otevriAdresu(adresaEmailu(tema, text));
            break;
        case 1:
            Plocha::aktualni().doSchranky(text);
            break;
        case 2:
            // A single transcript gets its own file name, several get the subject, as in "3
            // přepisy.txt".
            if (prepisy.size() == 1) {
                UlozitJakoText::nabidni(knihovna, prepisy.first());
            } else {
                // A file name with an ordinary space, which every program types.
                UlozitJakoText::nabidniText(knihovna, text,
                                            QString(tema).replace(QChar(0x00A0), QLatin1Char(' ')) +
                                                QStringLiteral(".txt"));
            }
            break;
        default:
            break;
    }
}

}  // namespace Sdileni

namespace UlozitJakoText {

void nabidni(Knihovna& knihovna, const Prepis& prepis) {
    nabidniText(knihovna, CistyText::text(prepis), CistyText::nazevSouboru(prepis));
}

void nabidniText(Knihovna& knihovna, const QString& text, const QString& navrh) {
    const auto soubor = Dialogy::aktualni().ulozSoubor(
        navrh, QStringLiteral("Uložit"), QStringLiteral("Přepis se uloží jako čistý text."),
        QStringLiteral("Text (*.txt)"));
    if (!soubor) {
        return;
    }
    // A value here means failure; an empty optional means the file was written.
    if (const auto chyba = zapisText(text, *soubor)) {
        knihovna.nastavPosledniChybu(*chyba);
    }
}

std::optional<QString> zapis(const Prepis& prepis, const QString& soubor) {
    return zapisText(CistyText::text(prepis), soubor);
}

// Catches only ChybaZapisu. The error number goes to the log, while the caller gets a fixed
// sentence fit for the user.
std::optional<QString> zapisText(const QString& text, const QString& soubor) {
    try {
        zapisAtomicky(soubor, text.toUtf8());
        return std::nullopt;
    } catch (const ChybaZapisu& e) {
        log(QStringLiteral("Uložit jako text: zápis selhal, POSIX ") + QString::number(e.cislo()));
        return chybaZapisu;
    }
}

}  // namespace UlozitJakoText
}  // namespace kvelo
