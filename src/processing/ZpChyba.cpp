/*
 * Builds the errors of transcription processing and their Czech messages for the user. Each named
 * factory picks a kind and fills up to two texts, whose meaning depends on that kind; popis()
 * joins them into the message, and the constructor keeps it in UTF-8 as well.
 */
#include "processing/ZpChyba.h"

namespace kvelo {

// popis() reads druh_, prvni_ and druhy_, so the class must declare them before utf8_: members are
// initialised in declaration order, whatever this list says.
ZpChyba::ZpChyba(Druh druh, QString prvni, QString druhy)
    : druh_(druh), prvni_(std::move(prvni)), druhy_(std::move(druhy)), utf8_(popis().toUtf8()) {}

ZpChyba ZpChyba::chybiWhisper(const QString& text) {
    return {Druh::chybiWhisper, text};
}

ZpChyba ZpChyba::cekaNaModel() {
    return {Druh::cekaNaModel};
}

ZpChyba ZpChyba::zadneAudio() {
    return {Druh::zadneAudio};
}

ZpChyba ZpChyba::prevod(const QString& soubory, const QString& radek) {
    return {Druh::prevod, soubory, radek};
}

ZpChyba ZpChyba::whisper(const QString& mluvci, const QString& duvod) {
    return {Druh::whisper, mluvci, duvod};
}

ZpChyba ZpChyba::zapis(const QString& text) {
    return {Druh::zapis, text};
}

QString ZpChyba::popis() const {
    switch (druh_) {
        case Druh::chybiWhisper:
            return prvni_;
        case Druh::cekaNaModel:
            return QStringLiteral("Čeká na model pro přepis");
        case Druh::zadneAudio:
            return QStringLiteral(
                "V\u00A0nahrávce nejsou žádné zvukové soubory. Nahrávku můžeš smazat.");
        case Druh::prevod:
            // An empty second text drops the colon too: "a.wav" alone gives "Zvuk ze souboru a.wav
            // nejde převést. Soubor je nejspíš poškozený."
            return QStringLiteral("Zvuk ze souboru ") + prvni_ + QStringLiteral(" nejde převést") +
                   (druhy_.isEmpty() ? QString() : QStringLiteral(": ") + druhy_) +
                   QStringLiteral(". Soubor je nejspíš poškozený.");
        case Druh::whisper:
            // The full stop is added here, so the reason is passed without one.
            return QStringLiteral("Přepis stopy ") + prvni_ + QStringLiteral(" selhal: ") + druhy_ +
                   QLatin1Char('.');
        case Druh::zapis:
            return QStringLiteral("Přepis se nepodařilo uložit: ") + prvni_ +
                   QStringLiteral(". Zkontroluj složku přepisů v\u00A0Nastavení Kvela › Úložiště.");
    }
    return {};
}

}  // namespace kvelo
