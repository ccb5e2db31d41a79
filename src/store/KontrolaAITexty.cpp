/*
 * Holds the Czech wording about confidential projects as ready constants and builds the one
 * sentence that depends on data. duverne picks the singular or the plural and leaves the joining
 * of several names to Vycet::spoj, which is defined below it and declared in the included header.
 * Nothing here reads the project list; the caller passes the names in.
 */
#include "store/KontrolaAITexty.h"

namespace kvelo::KontrolaAITexty {

const QString prepinac = QStringLiteral("Důvěrný projekt");
const QString oznacit = QStringLiteral("Označit jako důvěrný");
const QString zrusit = QStringLiteral("Zrušit označení důvěrný");
// The no-break spaces keep a one-letter preposition on the same line as its word. The escape takes
// exactly four hex digits, so a following letter such as d stays text.
const QString popis = QStringLiteral(
    "AI aplikace připojené ke Kvelu přepisy z\u00A0důvěrného projektu neuvidí, ani v\u00A0seznamu, "
    "ani v\u00A0"
    "hledání. Text těchhle přepisů neodchází ani k\u00A0pojmenování v\u00A0cloudu, název dostanou "
    "podle "
    "schůzky nebo času. Označení platí jen v\u00A0tomhle počítači.");
const QString pravda = QStringLiteral(
    "Platí to pro to, co jde přes Kvelo. Aplikace, která smí číst soubory v\u00A0tomhle počítači, "
    "třeba "
    "Claude Code nebo Cursor, si přepis ve složce přepisů přečte i\u00A0bez Kvela.");
const QString sekce = QStringLiteral("Co AI vidí");
const QString zadnyDuverny = QStringLiteral(
    "AI vidí všechny projekty. Projekt, který má zůstat stranou, označ jako důvěrný "
    "v\u00A0Nastavení Kvela › Projekty.");
const QString necitelne = QStringLiteral(
    "Kvelo teď nedokáže přečíst seznam projektů, takže neví, které jsou důvěrné. Do opravy AI "
    "žádné přepisy nedostane.");
const QString sekceDenik = QStringLiteral("Poslední přístupy");
const QString denikPrazdny = QStringLiteral(
    "Zatím žádný přístup. Jakmile si AI o\u00A0přepis řekne, uvidíš tady kdy a\u00A0která "
    "aplikace.");
const QString denikPaticka = QStringLiteral(
    "Deník je jen v\u00A0tomhle počítači a\u00A0nese čas, aplikaci a\u00A0přepis, ne jeho text. "
    "Starší záznamy se "
    "mažou samy.");
const QString denikVeSpravci = QStringLiteral("Zobrazit celý deník ve správci souborů");

// Expects at least one name: an empty list would take the plural branch and name nothing.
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
    // For A, B and C, mid leaves A and B to be joined with a comma; for two words it leaves one,
    // so no comma appears.
    return slova.mid(0, slova.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" a\u00A0") +
           slova.last();
}

}  // namespace kvelo::Vycet
