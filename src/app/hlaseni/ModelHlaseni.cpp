/*
 * Takes a problem report from the typed text to its hand-over. Showing the attachment and sending
 * both go through sestav, which copies the texts, builds the package on a serial queue and comes
 * back to the main thread with a package or an error text. When sending, predej then picks one way
 * out: a test folder, the mail client, or a mailto link with the zip shown in the file manager.
 * Packages wait in pripravene_ until predej takes them over; those still there are deleted on
 * cancel or destruction.
 */
#include "app/hlaseni/ModelHlaseni.h"

#include "brand/Znacka.h"
#include "core/Identita.h"
#include "core/Log.h"
#include "core/Nastaveni.h"
#include "core/SeriovaFronta.h"
#include "platform/plocha/Dialogy.h"
#include "platform/plocha/Plocha.h"
#include "platform/plocha/PostovniKlient.h"
#include "report/HlaseniOdeslani.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include <utility>

namespace kvelo {

const QString ModelHlaseni::textPriprava =
    QStringLiteral("Přílohu se nepodařilo připravit. Zkus to znovu.");
const QString ModelHlaseni::textTestovaciSestaveni =
    QStringLiteral("V\u00A0testovacím sestavení se hlášení neodesílá.");
// predej puts the support address in place of %1.
const QString ModelHlaseni::textOdkaz = QStringLiteral(
    "Otevřela se nová zpráva na %1. Přetáhni do ní soubor, který ukázal správce souborů, a\u00A0"
    "odešli.");
const QString ModelHlaseni::textTestovaciZprava =
    QStringLiteral("Testovací běh: zpráva je uložená do souboru.");
const QString ModelHlaseni::textTestovaciZpravaSelhala =
    QStringLiteral("Zápis testovacího hlášení selhal.");
const QString ModelHlaseni::textUlozeniSelhalo =
    QStringLiteral("Přílohu se nepodařilo uložit. Zkus jinou složku.");

QString ModelHlaseni::textPredanoPoste() {
    return Hlaseni::vetaPredanoPoste();
}

QString ModelHlaseni::textBezPosty() {
    return Hlaseni::vetaBezPosty();
}

namespace {

// Every build first removes the whole "hlaseni" folder, so two builds must
// never run at once: they all go through this one queue.
SeriovaFronta& frontaHlaseni() {
    static SeriovaFronta fronta(QStringLiteral("com.kvelo.mac.hlaseni"));
    return fronta;
}

}  // namespace

void ModelHlaseni::ukonciSestavovani() {
    frontaHlaseni().ukonci(SeriovaFronta::Zbytek::zahodit);
}

ModelHlaseni::Okoli ModelHlaseni::okoliAplikace() {
    Okoli o;
    o.sestav = [](const QString& slozka, const QString& popis, const QString& email) {
        // This removes the parent of slozka, so packages of earlier builds under the same parent
        // go too, even one already handed over.
        QDir(QFileInfo(slozka).absolutePath()).removeRecursively();
        const Hlaseni::Zdroje zdroje = Hlaseni::Zdroje::vychozi();
        Sestaveni s;
        s.balicek = Hlaseni::sestav(slozka, popis, email, zdroje);
        // Kept with the package, so that predej writes the subject and body from the same data the
        // package was built from.
        s.udaje = zdroje.udaje;
        s.postaUmi = PostovniKlient::umiPrilohu();
        return s;
    };
    o.ukazSoubor = [](const QString& cesta) { Plocha::aktualni().zobrazSoubory({cesta}); };
    o.napisPostou = PostovniKlient::napis;
    o.otevriOdkaz = [](const QUrl& odkaz) {
        // Full encoding keeps line breaks, spaces and accented letters of the subject and body
        // percent-encoded in the string.
        Plocha::aktualni().otevriAdresu(odkaz.toString(QUrl::FullyEncoded));
    };
    o.doSchranky = [](const QString& text) { Plocha::aktualni().doSchranky(text); };
    // The desktop's file panel suggests the downloads folder; no filter and
    // the panel's own button.
    o.kamUlozit = [](const QString& navrh) {
        return Dialogy::aktualni().ulozSoubor(
            QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) + u'/' + navrh,
            QString(), QString(), QString());
    };
    o.ostryProvoz = [] { return Identita::ostryProvoz(); };
    o.testovaciSlozka = [] { return Hlaseni::testovaciSlozka(); };
    return o;
}

// An address passed in wins even when it is empty; only nullopt makes the constructor read the
// stored one.
ModelHlaseni::ModelHlaseni(const QString& popis, const std::optional<QString>& email, bool nahled,
                           Okoli okoli, QObject* rodic)
    : QObject(rodic),
      popis_(popis),
      email_(email ? *email
                   : Nastaveni::ulozene().cti(PolozkyNastaveni::hlaseniEmail).value_or(QString())),
      nahled_(nahled),
      okoli_(std::move(okoli)) {}

bool ModelHlaseni::jdeOdeslat() const {
    return !pripravuje() && !popis_.trimmed().isEmpty();
}

void ModelHlaseni::nastavPopis(const QString& popis) {
    if (popis != popis_) {
        popis_ = popis;
        emit popisZmenen();
    }
}

void ModelHlaseni::nastavEmail(const QString& email) {
    if (email != email_) {
        email_ = email;
        emit emailZmenen();
    }
}

void ModelHlaseni::nastavStav(const Stav& stav) {
    // The comparison covers the kind of state and its text, so a Chyba followed by a Chyba with
    // another text still signals.
    if (stav != stav_) {
        stav_ = stav;
        emit stavZmenen();
    }
}

void ModelHlaseni::nastavBalicek(const QList<Hlaseni::Polozka>& balicek) {
    if (balicek != balicek_) {
        balicek_ = balicek;
        emit balicekZmenen();
    }
}

void ModelHlaseni::nastavPrilohu(const std::optional<QString>& priloha) {
    if (priloha != priloha_) {
        priloha_ = priloha;
        emit prilohaZmenena();
    }
}

void ModelHlaseni::sestav(std::function<void(const Sestaveni&)> hotovo) {
    const QString popis = popis_;
    const QString email = email_;
    const QString slozka = Hlaseni::pracovniSlozka();
    nastavStav(Pripravuje{});
    // The job gets copies of the texts, because the user can go on typing while it runs. The model
    // travels only as a QPointer, which is tested back on the main thread.
    frontaHlaseni().async([sestav = okoli_.sestav, popis, email, slozka,
                           model = QPointer<ModelHlaseni>(this), hotovo = std::move(hotovo)] {
        std::variant<Sestaveni, QString> vysledek;
        try {
            vysledek = sestav(slozka, popis, email);
        } catch (const std::exception& e) {
            // The failure is carried as text to the main thread, where the state may change.
            vysledek = QString::fromUtf8(e.what());
        }
        SeriovaFronta::naHlavnimVlakne([model, hotovo, vysledek = std::move(vysledek)] {
            const auto* sestaveni = std::get_if<Sestaveni>(&vysledek);
            // Nobody is left to send a package built after the window was
            // cancelled or closed.
            if (!model || model->zruseno_) {
                if (sestaveni) {
                    odstranBalicek(sestaveni->balicek);
                }
                return;
            }
            if (!sestaveni) {
                log(QStringLiteral("Hlášení problému: příloha nevznikla (") +
                    std::get<QString>(vysledek) + u')');
                // The log gets the cause, the user a fixed sentence.
                model->nastavStav(Chyba{textPriprava});
                return;
            }
            // This must come before hotovo: predej empties the list to mark the package as handed
            // over. Added afterwards, a package given to the mail client would be deleted with the
            // window.
            model->pripravene_.append(sestaveni->balicek);
            hotovo(*sestaveni);
        });
    });
}

void ModelHlaseni::zobrazPrilohu() {
    if (nahled_) {
        return;
    }
    sestav([this](const Sestaveni& hotove) {
        // Only the list of files is set, not priloha_, so ulozPrilohu has nothing to save until
        // predej provides a zip. The package stays in pripravene_, and a later odesli builds a new
        // one.
        nastavBalicek(hotove.balicek.polozky);
        nastavStav(Pise{});
        okoli_.ukazSoubor(QDir(hotove.balicek.slozka).filePath(QStringLiteral("souhrn.txt")));
    });
}

void ModelHlaseni::odesli() {
    if (nahled_ || !jdeOdeslat()) {
        return;
    }
    const QString adresa = Hlaseni::orizniAdresu(email_);
    // An empty address leaves the one stored earlier as it is.
    if (!adresa.isEmpty()) {
        Nastaveni::ulozene().zapis(PolozkyNastaveni::hlaseniEmail, adresa);
    }
    sestav([this](const Sestaveni& hotove) { predej(hotove); });
}

void ModelHlaseni::predej(const Sestaveni& sestaveni) {
    const Hlaseni::Balicek& balicek = sestaveni.balicek;
    // Handed over from here on (even a link leaves the zip shown to the user).
    pripravene_.clear();
    // Set before the way out is chosen, so the files and the zip stay available to the window, and
    // to ulozPrilohu, even when the hand-over ends in an error.
    nastavBalicek(balicek.polozky);
    nastavPrilohu(balicek.zip);
    const QString predmet = Hlaseni::predmet(sestaveni.udaje);
    const QString telo = Hlaseni::teloEmailu(popis_, email_, sestaveni.udaje);
    const auto zpusob =
        Hlaseni::zpusob(okoli_.ostryProvoz(), okoli_.testovaciSlozka(), sestaveni.postaUmi);
    if (!zpusob) {
        nastavStav(Chyba{textTestovaciSestaveni});
        return;
    }
    if (const auto* doSouboru = std::get_if<Hlaseni::DoSouboru>(&*zpusob)) {
        try {
            Hlaseni::zapisTestovaci(doSouboru->slozka, predmet, telo, balicek.zip);
            nastavStav(Odeslano{textTestovaciZprava});
        } catch (const Hlaseni::ChybaHlaseni&) {
            nastavStav(Chyba{textTestovaciZpravaSelhala});
        }
        return;
    }
    // A mail client that would not start leaves the link as the way out.
    if (std::holds_alternative<Hlaseni::PostovniProgram>(*zpusob) &&
        okoli_.napisPostou(Znacka::podpora(), predmet, telo, balicek.zip)) {
        log(QStringLiteral("Hlášení problému: předáno poštovnímu programu (") +
            QString::number(balicek.polozky.size()) + QStringLiteral(" souborů v příloze)"));
        nastavStav(Odeslano{textPredanoPoste()});
        return;
    }
    // Reached when the link was chosen and also when the mail client did not take the message. The
    // link carries only the subject and body, so the zip is shown for the user to drag in.
    if (const auto odkaz = Hlaseni::mailto(predmet, telo)) {
        okoli_.otevriOdkaz(*odkaz);
    }
    if (balicek.zip) {
        okoli_.ukazSoubor(*balicek.zip);
    }
    log(QStringLiteral(
        "Hlášení problému: otevřen odkaz na e-mail, příloha ukázána ve správci souborů"));
    nastavStav(Odeslano{textOdkaz.arg(Znacka::podpora())});
}

void ModelHlaseni::ulozPrilohu() {
    if (nahled_ || !priloha_) {
        return;
    }
    const QString zip = *priloha_;
    const auto cil = okoli_.kamUlozit(QFileInfo(zip).fileName());
    if (!cil || cil->isEmpty()) {
        return;
    }
    // QFile::copy does not overwrite, so a file already at the chosen path has to go first. When
    // there is none, the failed removal does no harm.
    QFile::remove(*cil);
    if (!QFile::copy(zip, *cil)) {
        nastavStav(Chyba{textUlozeniSelhalo});
        return;
    }
    okoli_.ukazSoubor(*cil);
    log(QStringLiteral("Hlášení problému: příloha uložena uživatelem"));
}

void ModelHlaseni::kopirujAdresu() {
    if (okoli_.doSchranky) {
        okoli_.doSchranky(Znacka::podpora());
    }
    // The mark is set even without a clipboard function, and it stays set for the life of the
    // model, so the signal comes at most once.
    if (!adresaZkopirovana_) {
        adresaZkopirovana_ = true;
        emit adresaZkopirovanaZmenena();
    }
}

void ModelHlaseni::zavri() {
    zavrit_();
}

void ModelHlaseni::zrus() {
    // The flag covers a build still running: its package is not in pripravene_ yet, so the
    // callback in sestav sees the flag and deletes it. The window's own callback comes last, and
    // nothing of the model is touched after it.
    zruseno_ = true;
    zahodPripravene();
    zavri();
}

ModelHlaseni::~ModelHlaseni() {
    zahodPripravene();
}

void ModelHlaseni::zahodPripravene() {
    for (const Hlaseni::Balicek& b : std::as_const(pripravene_)) {
        odstranBalicek(b);
    }
    pripravene_.clear();
}

void ModelHlaseni::odstranBalicek(const Hlaseni::Balicek& balicek) {
    QDir(balicek.slozka).removeRecursively();
    // Without a recorded zip the name beside the folder is tried: for a folder x/a that is
    // x/a.zip.
    QFile::remove(balicek.zip.value_or(balicek.slozka + QStringLiteral(".zip")));
}

}  // namespace kvelo
