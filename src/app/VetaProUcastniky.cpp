/*
 * Picks the sentence for a meeting's participants by language code and hands it out for display or
 * for the clipboard. aktualniKod() reads the transcription setting and the system's languages and
 * lets kod() choose among the supported codes; text() turns the code into the sentence that
 * aktualni(), napoveda() and zkopiruj() use. The choice is not stored, so a changed setting takes
 * effect at the next call.
 */
#include "app/VetaProUcastniky.h"

#include "core/Log.h"
#include "core/Nastaveni.h"
#include "platform/plocha/Plocha.h"
#include "transcription/JazykPrepisu.h"
#include "wizard/PruvodceVeta.h"

namespace kvelo::VetaProUcastniky {

// Built on the first call and kept, so the returned reference stays valid. A code added here also
// needs its branch in nazevJazyka() and, unless the guide knows it, in text(); without them both
// fall back to English.
const QStringList& podporovane() {
    static const QStringList kody{QStringLiteral("cs"), QStringLiteral("en"), QStringLiteral("sk"),
                                  QStringLiteral("de"), QStringLiteral("pl")};
    return kody;
}

QString text(const QString& kod) {
    // Czech and English are the guide's sentences, word for word.
    if (const std::optional<PruvodceVeta::Jazyk> jazyk = PruvodceVeta::zKodu(kod)) {
        return PruvodceVeta::text(*jazyk);
    }
    if (kod == QStringLiteral("sk")) {
        return QStringLiteral(
            "Nahrávam si túto schôdzku (zvuk) a\u00A0robím z\u00A0nej prepis pre svoje poznámky. "
            "Ak by ste "
            "nesúhlasili, povedzte mi to, prosím, hneď.");
    }
    if (kod == QStringLiteral("de")) {
        return QStringLiteral(
            "Ich nehme dieses Meeting (nur Ton) auf, um daraus eine Mitschrift für meine Notizen "
            "zu erstellen. Wenn Sie nicht einverstanden sind, sagen Sie es mir bitte gleich.");
    }
    if (kod == QStringLiteral("pl")) {
        return QStringLiteral(
            "Nagrywam to spotkanie (dźwięk) i\u00A0robię z\u00A0niego transkrypcję do swoich "
            "notatek. "
            "Jeśli Państwo się nie zgadzają, proszę mi o\u00A0tym od razu powiedzieć.");
    }
    // Reached when neither the guide nor a branch above knows the code, so the caller gets a
    // sentence in any case.
    return PruvodceVeta::text(PruvodceVeta::Jazyk::en);
}

QString nazevJazyka(const QString& kod) {
    if (kod == QStringLiteral("cs")) {
        return QStringLiteral("Česky");
    }
    if (kod == QStringLiteral("sk")) {
        return QStringLiteral("Slovensky");
    }
    if (kod == QStringLiteral("de")) {
        return QStringLiteral("Německy");
    }
    if (kod == QStringLiteral("pl")) {
        return QStringLiteral("Polsky");
    }
    return QStringLiteral("Anglicky");
}

// The setting wins, then the order of the system's languages decides, not the order of
// podporovane(). With "fr" set and kodySystemu() giving "fr", "de", "cs", the result is "de".
QString kod(const QString& jazykPrepisu, const QStringList& jazykySystemu) {
    if (podporovane().contains(jazykPrepisu)) {
        return jazykPrepisu;
    }
    for (const QString& k : kodySystemu(jazykySystemu)) {
        if (podporovane().contains(k)) {
            return k;
        }
    }
    return QStringLiteral("en");
}

QString aktualniKod(const Nastaveni& nastaveni) {
    return kod(nastaveni.cti(PolozkyNastaveni::jazykPrepisu), systemoveJazyky());
}

QString aktualni(const Nastaveni& nastaveni) {
    return text(aktualniKod(nastaveni));
}

QString napoveda(const Nastaveni& nastaveni) {
    return QStringLiteral("Zkopíruje větu o\u00A0nahrávání do chatu schůzky: „") +
           aktualni(nastaveni) + QStringLiteral("“");
}

// Takes a code instead of the settings, so a language other than the current one can be copied
// too. The log names the code as it was passed, even when text() fell back to English.
QString zkopiruj(const QString& kodVety) {
    const QString veta = text(kodVety);
    Plocha::aktualni().doSchranky(veta);
    log(QStringLiteral("Upozornit účastníky: věta zkopírována (jazyk ") + kodVety + ')');
    return veta;
}

}  // namespace kvelo::VetaProUcastniky
