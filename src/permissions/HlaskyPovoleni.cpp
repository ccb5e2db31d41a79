#include "permissions/HlaskyPovoleni.h"

#include "brand/Znacka.h"
#include "core/MistoNabidky.h"
#include "core/NastaveniSystemu.h"

#include <QStringList>

#include <vector>

namespace kvelo::HlaskyPovoleni {

QString mikrofonNepovolen() {
    return Znacka::nazev() +
           QStringLiteral(
               " nemá přístup k\u00A0mikrofonu. Zkontroluj vstup v\u00A0Nastavení "
               "systému\u00A0›\u00A0Zvuk.");
}

QString serverNebezi() {
    return QStringLiteral(
        "Zvukový server neběží, nahrávat nejde. Spusť PipeWire nebo PulseAudio a\u00A0zkus to "
        "znovu.");
}

QString serverNebeziKratce() {
    return QStringLiteral("Zvukový server neběží");
}

QString zvukNepovolen() {
    return Znacka::nazev() +
           QStringLiteral(
               " nemůže nahrávat zvuk počítače, ostatní účastníci v\u00A0nahrávce chybí. "
               "Zkontroluj výstup v\u00A0Nastavení systému\u00A0›\u00A0Zvuk. Mikrofon se nahrává "
               "dál.");
}

QString slozkaNepristupna(const QString& slozka) {
    // The settings window is named after the product, whatever the brand.
    return Znacka::nazev() + QStringLiteral(" nemá přístup do složky ") + slozka +
           QStringLiteral(
               ", přepisy nejde uložit. Zkontroluj práva ke složce ve správci souborů, nebo "
               "zvol jinou složku v\u00A0Nastavení Kvela › Úložiště.");
}

QString oznameniVypnuta(bool bezListy) {
    return QStringLiteral("Oznámení pro ") + Znacka::nazev() +
           QStringLiteral(" jsou vypnutá. Kdyby se nahrávání pokazilo, uvidíš to jen tady ") +
           MistoNabidky::vNabidce(bezListy) +
           QStringLiteral(". Zapni je v\u00A0Nastavení systému\u00A0›\u00A0Oznámení.");
}

std::optional<QString> panel(const QString& text) {
    struct Radek {
        QStringList kusy;
        QString adresa;
    };
    // In this order: a text that names the microphone and the computer's
    // sound gets the computer-sound pane, one that points to the Sound pane
    // gets it even when it names a microphone.
    static const std::vector<Radek> tabulka{
        {{QStringLiteral("nastavení systému › oznámení"), QStringLiteral("nastavení oznámení"),
          QStringLiteral("oznámení pro ")},
         NastaveniSystemu::oznameni},
        {{QStringLiteral("nastavení systému › zvuk"), QStringLiteral("nastavení systému → zvuk"),
          QStringLiteral("nastavení zvuku"), QStringLiteral("výstupní zařízení")},
         NastaveniSystemu::zvuk},
        {{QStringLiteral("soubory a\u00A0složky"), QStringLiteral("práva ke složce")},
         NastaveniSystemu::souboryASlozky},
        {{QStringLiteral("systémov"), QStringLiteral("zvuku počítače"),
          QStringLiteral("zvuk počítače")},
         NastaveniSystemu::zvukPocitace},
        {{QStringLiteral("mikrofon")}, NastaveniSystemu::mikrofon},
    };
    // Texts of the windows join short words by non-breaking spaces, those of
    // the lower layers do not: both read the same here.
    const auto mezery = [](QString t) { return t.replace(QChar(0x00A0), QLatin1Char(' ')); };
    const QString maly = mezery(text.toLower());
    for (const Radek& r : tabulka) {
        for (const QString& kus : r.kusy) {
            if (maly.contains(mezery(kus))) {
                return r.adresa;
            }
        }
    }
    return std::nullopt;
}

}  // namespace kvelo::HlaskyPovoleni
