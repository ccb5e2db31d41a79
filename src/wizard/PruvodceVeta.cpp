/*
 * Maps the two languages to their code, name and notice, and finds the language back from a code
 * or a locale.
 */
#include "wizard/PruvodceVeta.h"

namespace kvelo::PruvodceVeta {

const QList<Jazyk>& vsechny() {
    static const QList<Jazyk> j{Jazyk::cs, Jazyk::en};
    return j;
}

QString kod(Jazyk jazyk) {
    // Whatever is not cs comes out as English, so a third language needs its own branch here, in
    // nazev() and in text().
    return jazyk == Jazyk::cs ? QStringLiteral("cs") : QStringLiteral("en");
}

std::optional<Jazyk> zKodu(const QString& text) {
    for (const Jazyk jazyk : vsechny()) {
        if (kod(jazyk) == text) {
            return jazyk;
        }
    }
    return std::nullopt;
}

QString nazev(Jazyk jazyk) {
    return jazyk == Jazyk::cs ? QStringLiteral("Česky") : QStringLiteral("English");
}

QString text(Jazyk jazyk) {
    if (jazyk == Jazyk::cs) {
        return QStringLiteral(
            "Nahrávám si tuto schůzku (zvuk) a\u00A0dělám z\u00A0ní přepis pro své poznámky. "
            "Kdybyste "
            "nesouhlasili, řekněte mi to prosím hned.");
    }
    // Pasted into an English chat: English spacing, no words joined.
    return QStringLiteral(
        "I’m recording this meeting (audio) to make a transcript for my notes. "
        "If you don’t agree, please tell me right away.");
}

Jazyk vychozi(const QLocale& locale) {
    return QLocale::languageToCode(locale.language()) == QStringLiteral("cs") ? Jazyk::cs
                                                                              : Jazyk::en;
}

}  // namespace kvelo::PruvodceVeta
