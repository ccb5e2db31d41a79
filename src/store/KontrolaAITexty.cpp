#include "store/KontrolaAITexty.h"

namespace kvelo::KontrolaAITexty {

const QString prepinac = QStringLiteral("Důvěrný projekt");
const QString oznacit = QStringLiteral("Označit jako důvěrný");
const QString zrusit = QStringLiteral("Zrušit označení důvěrný");
const QString popis = QStringLiteral(
    "AI aplikace připojené k Kvelou přepisy z důvěrného projektu neuvidí, ani v seznamu, ani v "
    "hledání. Text těchhle přepisů neodchází ani k pojmenování v cloudu, název dostanou podle "
    "schůzky nebo času. Označení platí jen v tomhle počítači.");
const QString pravda = QStringLiteral(
    "Platí to pro to, co jde přes Kvelo. Aplikace, která smí číst soubory v tomhle počítači, třeba "
    "Claude Code nebo Cursor, si přepis ve složce přepisů přečte i bez Kvelou.");
const QString sekce = QStringLiteral("Co AI vidí");
const QString zadnyDuverny = QStringLiteral(
    "AI vidí všechny projekty. Projekt, který má zůstat stranou, označ jako důvěrný v Nastavení › "
    "Projekty.");
const QString necitelne = QStringLiteral(
    "Kvelo teď nedokáže přečíst seznam projektů, takže neví, které jsou důvěrné. Do opravy AI "
    "žádné přepisy nedostane.");
const QString sekceDenik = QStringLiteral("Poslední přístupy");
const QString denikPrazdny = QStringLiteral(
    "Zatím žádný přístup. Jakmile si AI o přepis řekne, uvidíš tady kdy a která aplikace.");
const QString denikPaticka = QStringLiteral(
    "Deník je jen v tomhle počítači a nese čas, aplikaci a přepis, ne jeho text. Starší záznamy se "
    "mažou samy.");
const QString denikVeSpravci = QStringLiteral("Zobrazit celý deník ve správci souborů");

QString duverne(const QStringList& nazvy) {
    if (nazvy.size() == 1) {
        return QStringLiteral("AI nevidí důvěrný projekt ") + nazvy.first() + QLatin1Char('.');
    }
    return QStringLiteral("AI nevidí důvěrné projekty ") + Vycet::spoj(nazvy) + QLatin1Char('.');
}

}  // namespace kvelo::KontrolaAITexty

namespace kvelo::Vycet {

QString spoj(const QStringList& slova) {
    if (slova.size() < 2) {
        return slova.isEmpty() ? QString() : slova.first();
    }
    return slova.mid(0, slova.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" a ") +
           slova.last();
}

}  // namespace kvelo::Vycet
