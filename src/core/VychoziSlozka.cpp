/*
 * Picks the default transcripts folder when none is stored, saves it with its origin, and later
 * judges from the saved values whether the library may be read yet and whether the synchronized
 * container still matches. Three settings belong together: the folder, the origin of the default
 * and a mark that the folder was founded. The choice at start and the container check run on the
 * thread pool and report back on the main thread. Other functions only compare paths with known
 * locations to describe a folder to the user. The last one creates the application's folders,
 * leaving the library out while it waits for its first write.
 */
#include "core/VychoziSlozka.h"

#include "core/Cesty.h"
#include "core/Identita.h"
#include "core/Log.h"
#include "core/LogCisteni.h"
#include "core/Nastaveni.h"
#include "core/PromennaKvelo.h"
#include "core/SeriovaFronta.h"
#include "core/SoukromaSlozka.h"

#include <QDir>
#include <QFileInfo>
#include <QThreadPool>

namespace kvelo::VychoziSlozka {

namespace {

namespace polozky = PolozkyNastaveni;
// These spellings are stored in the settings and compared when read back; a changed one would no
// longer match the choices already saved.
const QString zdrojICloud = QStringLiteral("icloud");
const QString zdrojDokumenty = QStringLiteral("dokumenty");

// The slash at the end keeps a folder whose name merely begins the same way from matching.
const QString mobilniDokumenty = QStringLiteral("/Library/Mobile Documents/");
// The container's identifier as a folder name, with "~" in place of each dot.
const QString slozkaKontejneru = QStringLiteral("iCloud~com~kvelo");

// Nothing here means that no folder has been settled yet; the functions run at start rely on that
// to choose only once.
std::optional<QString> ulozenaSlozka() {
    return Nastaveni::ulozene().ulozeno(polozky::slozkaPrepisu);
}

std::optional<QString> ulozenyZdroj() {
    return Nastaveni::ulozene().cti(polozky::slozkaPrepisuVychozi);
}

bool ulozenaZalozena() {
    return Nastaveni::ulozene().cti(polozky::slozkaPrepisuZalozena).value_or(false);
}

// The path with "." and ".." resolved, relative paths taken from the working
// folder, no trailing "/".
QString standardni(const QString& cesta) {
    return QDir::cleanPath(QFileInfo(cesta).absoluteFilePath());
}

// Symbolic links resolved as far as the path exists; the rest is kept as text.
QString bezOdkazu(const QString& cesta) {
    QString existujici = standardni(cesta);
    QString zbytek;
    while (!QFileInfo::exists(existujici) && existujici != QDir::rootPath()) {
        // For /a/b/c with only /a existing, the rest grows from "/c" to "/b/c" while the path
        // shrinks to /a.
        zbytek.prepend(QLatin1Char('/') + QFileInfo(existujici).fileName());
        existujici = QFileInfo(existujici).path();
    }
    // The canonical path is empty when the path cannot be resolved, and the plain text is used
    // instead.
    const QString kanonicka = QFileInfo(existujici).canonicalFilePath();
    return QDir::cleanPath((kanonicka.isEmpty() ? existujici : kanonicka) + zbytek);
}

// The documents folder below `domov`: the default transcripts folder's
// parent (the user's XDG documents folder) carried over from the home that
// it is measured from.
QString dokumentyV(const QString& domov) {
    const QString vlastni = QFileInfo(Cesty::vychoziPrepisy()).path();
    const QString zaklad = Identita::domov();
    if (vlastni.startsWith(zaklad + QLatin1Char('/'))) {
        // With the home /home/a and documents in /home/a/Dokumenty, a `domov` of /home/b gives
        // /home/b/Dokumenty.
        return domov + vlastni.mid(zaklad.size());
    }
    // A documents folder outside the home cannot be carried over: the user's own home keeps it as
    // it is, another one gets the usual name.
    return domov == zaklad ? vlastni : domov + QStringLiteral("/Documents");
}

QString domovNebo(const std::optional<QString>& domov) {
    // The result carries no trailing slash, so callers can append parts that begin with one.
    return standardni(domov.value_or(Cesty::home()));
}

Volba rozhodniTed() {
    return rozhodni(najdiKontejner(), Cesty::vychoziPrepisy());
}

void uloz(const Volba& volba) {
    // The origin goes first because a stored folder is what marks the choice as made: if only this
    // write gets through, the next start chooses again. The folder itself goes through the live
    // settings object, which announces the change.
    Nastaveni::ulozene().zapis(polozky::slozkaPrepisuVychozi, volba.zdroj());
    Nastaveni::shared().zapis(PolozkyNastaveni::slozkaPrepisu, volba.url);
}

}  // namespace

const QString kontejner = QStringLiteral("iCloud.com.kvelo");

QString Volba::zdroj() const {
    return druh == Druh::icloud ? zdrojICloud : zdrojDokumenty;
}

std::optional<QString> najdiKontejner() {
    if (!Identita::jeOstra()) {
        // A test build never asks for a real container.
        const auto testovaci = promennaKvelo("KVELO_TEST_ICLOUD");
        // Unset and "neni" both stand for a missing container; another value is taken as the path
        // of the folder that plays it.
        if (!testovaci || *testovaci == QStringLiteral("neni")) {
            return std::nullopt;
        }
        return QDir::cleanPath(*testovaci);
    }
    // There is no iCloud on Linux: a production build has no container.
    return std::nullopt;
}

Volba rozhodni(const std::optional<QString>& kontejnerURL, const QString& dokumenty) {
    if (!kontejnerURL) {
        return {Volba::Druh::dokumenty, dokumenty};
    }
    // A container at /k gives the folder /k/Documents.
    return {Volba::Druh::icloud, *kontejnerURL + QStringLiteral("/Documents")};
}

// `hotovo` gets the default just chosen, or nothing when a folder is already settled. In the
// latter case it may be called at once on the calling thread, before this function returns; after
// work in the pool it is called on the main thread. It may be empty.
void priStartu(const std::function<void(std::optional<Volba>)>& hotovo) {
    const auto oznam = [hotovo](std::optional<Volba> volba) {
        if (hotovo) {
            hotovo(std::move(volba));
        }
    };
    if (ulozenaSlozka()) {
        oznam(std::nullopt);
        return;
    }
    // The choice is saved here too: a write of the settings waits for the
    // disk, which the main thread must not. The pool is finished before the
    // application ends, so the write is never lost at a quit.
    QThreadPool::globalInstance()->start([oznam] {
        const Volba volba = rozhodniTed();
        // Never over a folder the user chose (in the wizard) meanwhile.
        const QString& slozka = polozky::slozkaPrepisu.klic;
        // The origin and the folder go in one call, so that they are settled together; the result
        // tells whether the default was stored.
        const bool ulozena = Nastaveni::domena().zapisBez(
            slozka, {{polozky::slozkaPrepisuVychozi.klic, volba.zdroj()}, {slozka, volba.url}});
        SeriovaFronta::naHlavnimVlakne([oznam, volba, ulozena] {
            // Asked again on the main thread, since another folder may have been stored between
            // the write and this moment. The default is then neither taken over nor reported.
            if (!ulozena || ulozenaSlozka() != volba.url) {
                oznam(std::nullopt);
                return;
            }
            // The write above went straight to the store, past the live settings object, which has
            // to take the value over before `hotovo` uses it.
            Nastaveni::shared().prevezmi(PolozkyNastaveni::slozkaPrepisu);
            log(QStringLiteral("Složka přepisů: výchozí ") +
                (volba.druh == Volba::Druh::icloud ? QStringLiteral("iCloud Drive › Kvelo")
                                                   : QStringLiteral("Dokumenty › Kvelo")) +
                QStringLiteral(" (") + LogCisteni::ocisti(volba.url) + QStringLiteral(")"));
            oznam(volba);
        });
    });
}

// Makes the same choice on the calling thread and returns it already saved, so the caller waits
// for the disk.
std::optional<Volba> priStartuSynchronne() {
    if (ulozenaSlozka()) {
        return std::nullopt;
    }
    const Volba volba = rozhodniTed();
    uloz(volba);
    return volba;
}

void zkontrolujKontejner(const std::function<void(std::optional<QString>)>& hotovo) {
    const std::optional<QString> ulozena = ulozenaSlozka();
    // Only a default that came from the container is checked. A folder the user picked has another
    // origin, and with KVELO_KNIHOVNA set the stored folder is not the one in question. Here
    // `hotovo` is called without a test, so it must hold a function.
    if (ulozenyZdroj() != zdrojICloud || !ulozena || promennaKvelo("KVELO_KNIHOVNA")) {
        hotovo(std::nullopt);
        return;
    }
    // The task carries its own copy of the stored folder, so the sentence is about the folder as
    // it was at the call, even if the setting changes meanwhile.
    QThreadPool::globalInstance()->start([hotovo, ulozena = *ulozena] {
        const std::optional<QString> veta = vetaOKontejneru(najdiKontejner(), ulozena);
        SeriovaFronta::naHlavnimVlakne([hotovo, veta] { hotovo(veta); });
    });
}

std::optional<QString> vetaOKontejneru(const std::optional<QString>& kontejnerURL,
                                       const QString& ulozena) {
    // Both sides are normalized, so a trailing slash makes no difference. A missing container and
    // one that now leads to another folder end in the same sentence.
    if (kontejnerURL &&
        standardni(rozhodni(kontejnerURL, Cesty::vychoziPrepisy()).url) == standardni(ulozena)) {
        return std::nullopt;
    }
    return QStringLiteral(
        "Synchronizovaná složka pro Kvelo není dostupná. Nové přepisy se teď do ní neukládají. "
        "Zkontroluj službu, která ji synchronizuje, nebo zvol jinou složku v\u00A0Nastavení Kvela "
        "› Úložiště.");
}

bool knihovnaSeNecte() {
    if (promennaKvelo("KVELO_KNIHOVNA")) {
        return false;
    }
    // The override was ruled out above, before any setting had to be read, hence the fixed false.
    return cekaNaPrvniZapis(false, ulozenaSlozka(), ulozenyZdroj(), ulozenaZalozena(),
                            Cesty::vychoziPrepisy());
}

// The rule on plain values, without reading settings or the environment. The library waits while
// no folder is stored, or while the stored one is the untouched default in the documents folder.
bool cekaNaPrvniZapis(bool prebitoProstredim, const std::optional<QString>& ulozena,
                      const std::optional<QString>& zdroj, bool zalozena,
                      const QString& dokumenty) {
    if (prebitoProstredim) {
        return false;
    }
    if (!ulozena) {
        return true;
    }
    // A folder chosen by the user, one in the container and one already founded are read right
    // away.
    if (zdroj != zdrojDokumenty || zalozena) {
        return false;
    }
    // A stored default that is no longer today's default, for example after the documents folder
    // was moved, does not wait either.
    return *ulozena == dokumenty;
}

void oznacZalozenou() {
    // The mark ends the wait in cekaNaPrvniZapis, which looks at it only for the documents
    // default. Once it is set, further calls write nothing.
    if (ulozenyZdroj() == zdrojDokumenty && !ulozenaZalozena()) {
        Nastaveni::ulozene().zapis(polozky::slozkaPrepisuZalozena, true);
    }
}

void zvolenaUzivatelem() {
    // An origin that is neither of the two defaults turns off both the container check and the
    // wait for the first write.
    Nastaveni::ulozene().zapis(polozky::slozkaPrepisuVychozi, QStringLiteral("uzivatel"));
}

QString popis(const QString& slozka, const std::optional<QString>& domov) {
    // Only the text of the path is normalized; symbolic links stay, so the user sees the folder
    // under the name it was chosen by.
    const QString cesta = standardni(slozka);
    const QString home = domovNebo(domov);
    const QString oddelovac = QStringLiteral(" › ");

    const QString icloud = home + mobilniDokumenty;
    if (cesta.startsWith(icloud)) {
        const QStringList kusy = cesta.mid(icloud.size()).split(u'/', Qt::SkipEmptyParts);
        if (!kusy.isEmpty() && kusy.first() == slozkaKontejneru) {
            // Skips the container's name and its Documents folder:
            // iCloud~com~kvelo/Documents/Prace reads "iCloud Drive › Kvelo › Prace".
            return (QStringList{QStringLiteral("iCloud Drive"), QStringLiteral("Kvelo")} +
                    kusy.mid(2))
                .join(oddelovac);
        }
        if (!kusy.isEmpty() && kusy.first() == QStringLiteral("com~apple~CloudDocs")) {
            // Here only the first part goes: com~apple~CloudDocs/Prace reads "iCloud Drive ›
            // Prace". Other folders under Mobile Documents fall through to the checks below.
            return (QStringList{QStringLiteral("iCloud Drive")} + kusy.mid(1)).join(oddelovac);
        }
    }
    const QString dokumenty = dokumentyV(home);
    // Asked before the home, since the documents folder usually lies in it and would otherwise be
    // shown with "~". The slash keeps a sibling such as Documents2 out.
    if (cesta == dokumenty || cesta.startsWith(dokumenty + QLatin1Char('/'))) {
        return (QStringList{QStringLiteral("Dokumenty")} +
                cesta.mid(dokumenty.size()).split(u'/', Qt::SkipEmptyParts))
            .join(oddelovac);
    }
    // The home itself has nothing after it to match the slash and is shown as its full path.
    if (cesta.startsWith(home + QLatin1Char('/'))) {
        return QLatin1Char('~') + cesta.mid(home.size());
    }
    return cesta;
}

Synchronizace synchronizace(const QString& slozka, const std::optional<QString>& domov) {
    // Unlike popis, this follows symbolic links: a local link that leads into a synchronized
    // folder counts as synchronized.
    const QString cesta = bezOdkazu(slozka);
    const QString home = domovNebo(domov);
    // Must come before the wider test below, which the container's path passes too and which would
    // report it as plain iCloud Drive.
    if (cesta.startsWith(home + mobilniDokumenty + slozkaKontejneru + QLatin1Char('/'))) {
        return Synchronizace::kontejnerKvelo;
    }
    if (cesta.startsWith(home + mobilniDokumenty)) {
        return Synchronizace::icloudDrive;
    }
    if (cesta.startsWith(home + QStringLiteral("/Library/CloudStorage/"))) {
        return Synchronizace::jinyPoskytovatel;
    }
    return Synchronizace::mistni;
}

QString patickaUloziste(const QString& slozka, const std::optional<QString>& domov) {
    const QString zacatek = QStringLiteral("Každý projekt má vlastní podsložku se soubory .md. ");
    const QString konec =
        QStringLiteral("Po změně složky přesuň staré přepisy ve správci souborů sám.");
    switch (synchronizace(slozka, domov)) {
        case Synchronizace::mistni:
            return zacatek + QStringLiteral("Otevřeš je v\u00A0libovolném editoru. ") + konec;
        case Synchronizace::kontejnerKvelo:
            return zacatek +
                   QStringLiteral(
                       "Složka se synchronizuje, takže přepisy máš i\u00A0na dalších "
                       "zařízeních. ") +
                   konec;
        case Synchronizace::icloudDrive:
            return zacatek +
                   QStringLiteral(
                       "Složka se synchronizuje, takže přepisy máš i\u00A0na dalších "
                       "počítačích. ") +
                   konec;
        case Synchronizace::jinyPoskytovatel:
            return zacatek +
                   QStringLiteral(
                       "Složku synchronizuje jiná služba. Soubory, které odloží do "
                       "cloudu, Kvelo stáhne, až je otevřeš. ") +
                   konec;
    }
    // Each listed kind returns from the switch; this only covers a value outside them.
    return {};
}

bool jeSynchronizovana(const QString& slozka, const std::optional<QString>& domov) {
    return synchronizace(slozka, domov) != Synchronizace::mistni;
}

}  // namespace kvelo::VychoziSlozka

namespace kvelo::Cesty {

void priprav(bool knihovna) {
    // Private data; a failure is left for the folder's writer to report.
    for (const QString& slozka : {podpora(), nahravky(), QFileInfo(logSoubor()).path()}) {
        vytvorSoukromouSlozku(slozka);
    }
    // While the library waits for its first write, its folder is not created here. One given by
    // KVELO_KNIHOVNA never waits and is created at once.
    if (knihovna && !VychoziSlozka::knihovnaSeNecte()) {
        QDir().mkpath(prepisy());
    }
}

}  // namespace kvelo::Cesty
