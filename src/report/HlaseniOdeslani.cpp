/*
 * Turns a report's description, reply address and environment into texts for a message and settles
 * how that message leaves. predmet() and teloEmailu() produce plain text; mailto() packs such
 * texts into a link, while zapisTestovaci() writes them to a file. zpusob() decides only from the
 * values handed to it, and testovaciSlozka() reads the one that comes from the process
 * environment. No state is kept between calls.
 */
#include "report/HlaseniOdeslani.h"

#include "brand/Znacka.h"
#include "core/AtomickyZapis.h"
#include "core/Identita.h"
#include "core/PromennaKvelo.h"

#include <QDir>

namespace kvelo::Hlaseni {

QString predmet(const Udaje& udaje) {
    return Znacka::nazev() + QStringLiteral(" pro Linux ") + udaje.verze +
           QStringLiteral(": hlášení problému");
}

QString teloEmailu(const QString& popis, const QString& email, const Udaje& udaje) {
    const QString text = popis.trimmed();
    const QString adresa = orizniAdresu(email);
    // The description is already trimmed, so one made only of spaces or line breaks also gets the
    // placeholder. The empty second entry becomes a blank line once the list is joined.
    QStringList radky = {text.isEmpty() ? QStringLiteral("(bez popisu)") : text, QString()};
    if (!adresa.isEmpty()) {
        radky.append(QStringLiteral("Odpověď prosím na: ") + adresa);
    }
    radky.append(Znacka::nazev() + u' ' + udaje.verze + QStringLiteral(" (") + udaje.build +
                 QStringLiteral("), ") + udaje.system + QStringLiteral(", ") + udaje.modelPocitace);
    radky.append(
        QStringLiteral("V\u00A0příloze jsou technické údaje bez názvů schůzek, textu přepisů "
                       "a\u00A0zvuku."));
    return radky.join(u'\n');
}

QString vetaPredanoPoste() {
    return QStringLiteral(
        "Zpráva se otevírá v\u00A0poštovním programu. Zkontroluj ji a\u00A0odešli.");
}

QString vetaBezPosty() {
    return QStringLiteral("Nepoužíváš poštovní program? Ulož přílohu a\u00A0pošli ji na ") +
           Znacka::podpora() + QStringLiteral(" z\u00A0jiné pošty.");
}

std::optional<QUrl> mailto(const QString& predmet, const QString& telo, const QString& komu) {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(komu.isEmpty() ? Znacka::podpora() : komu);
    // Every character a mail client could take for a separator is encoded,
    // so the texts come back as they were, line breaks and Czech letters
    // included.
    const auto hodnota = [](const QString& text) {
        return QString::fromLatin1(QUrl::toPercentEncoding(text));
    };
    // The values are encoded before they are joined, so the only bare "&" is the one between the
    // two fields: a subject "A & B" goes in as "A%20%26%20B". Strict mode takes the query as it
    // stands instead of repairing it.
    url.setQuery(
        QStringLiteral("subject=") + hodnota(predmet) + QStringLiteral("&body=") + hodnota(telo),
        QUrl::StrictMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    return url;
}

// Production is tested first, so there a test folder has no effect. Elsewhere `postaUmi` is
// ignored, and an unset or empty folder gives no way at all, which the caller must handle.
std::optional<ZpusobOdeslani> zpusob(bool ostryProvoz,
                                     const std::optional<QString>& testovaciSlozka, bool postaUmi) {
    if (ostryProvoz) {
        return postaUmi ? ZpusobOdeslani(PostovniProgram{}) : ZpusobOdeslani(OdkazASpravce{});
    }
    if (testovaciSlozka && !testovaciSlozka->isEmpty()) {
        return DoSouboru{QDir::cleanPath(*testovaciSlozka)};
    }
    return std::nullopt;
}

std::optional<QString> testovaciSlozka() {
    return Identita::jeOstra() ? std::nullopt : promennaKvelo("KVELO_TEST_HLASENI");
}

QString zapisTestovaci(const QString& slozka, const QString& predmet, const QString& telo,
                       const std::optional<QString>& priloha) {
    // mkpath also succeeds when the folder already exists, so repeated test messages can use the
    // same one.
    if (!QDir().mkpath(slozka)) {
        throw ChybaHlaseni(QStringLiteral("Složku %1 nejde vytvořit").arg(slozka).toStdString());
    }
    const QString cesta = QDir(slozka).filePath(QStringLiteral("hlaseni.eml.txt"));
    const QString text = QStringLiteral("Komu: ") + Znacka::podpora() + u'\n' +
                         QStringLiteral("Předmět: ") + predmet + u'\n' +
                         QStringLiteral("Příloha: ") + priloha.value_or(QStringLiteral("žádná")) +
                         u'\n' + u'\n' + telo + u'\n';
    // The write error is rethrown as ChybaHlaseni, so callers have a single type to catch for both
    // the folder and the file.
    try {
        zapisAtomicky(cesta, text.toUtf8());
    } catch (const ChybaZapisu& e) {
        throw ChybaHlaseni(e.what());
    }
    return cesta;
}

}  // namespace kvelo::Hlaseni
