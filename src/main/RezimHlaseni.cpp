/*
 * Builds a problem report in the folder named on the command line and prints one tab-separated
 * line per file, with its size in bytes, then the zip. When the report layer names a folder for
 * test messages, the message is written there as a file too. A report error thrown at any of these
 * steps becomes one printed sentence and status 1.
 */
#include "main/RezimHlaseni.h"

#include "main/Vstup.h"
#include "main/Vypis.h"
#include "report/Hlaseni.h"
#include "report/HlaseniOdeslani.h"

#include <QFileInfo>

namespace kvelo {

int rezimHlaseni() {
    const QString slozka = QFileInfo(hodnota(QStringLiteral("--hlaseni"))).absoluteFilePath();
    const QString popis = hodnota(QStringLiteral("--popis"));
    const QString email = hodnota(QStringLiteral("--email"));
    try {
        const Hlaseni::Balicek balicek = Hlaseni::sestav(slozka, popis, email);
        for (const Hlaseni::Polozka& p : balicek.polozky) {
            vypis(p.soubor + u'\t' + QString::number(p.velikost) + QStringLiteral(" B"));
        }
        // A report without a zip is no failure: the run goes on, and the empty value is handed to
        // the message as it is.
        vypis(QStringLiteral("ZIP: ") + balicek.zip.value_or(QStringLiteral("nevznikl")));
        // This mode never hands anything to a mail client, not even in the
        // production build: only the test folder is written.
        const auto zpusob = Hlaseni::zpusob(false, Hlaseni::testovaciSlozka(), false);
        const auto* doSouboru = zpusob ? std::get_if<Hlaseni::DoSouboru>(&*zpusob) : nullptr;
        if (doSouboru == nullptr) {
            return 0;
        }
        const Hlaseni::Udaje udaje = Hlaseni::Udaje::aktualni();
        const QString soubor =
            Hlaseni::zapisTestovaci(doSouboru->slozka, Hlaseni::predmet(udaje),
                                    Hlaseni::teloEmailu(popis, email, udaje), balicek.zip);
        vypis(QStringLiteral("E-mail (jen do souboru): ") + soubor);
        return 0;
    } catch (const Hlaseni::ChybaHlaseni& e) {
        vypis(QStringLiteral("Hlášení se nepodařilo sestavit: ") + QString::fromUtf8(e.what()));
        return 1;
    }
}

}  // namespace kvelo
