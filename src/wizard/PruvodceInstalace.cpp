/*
 * Decides whether this is an existing installation and records the answer. rozhodnuti gathers the
 * traces and the stored settings and passes them to the pure function rozhodni; priStartu stores a
 * fresh decision, so later starts read it back instead of looking at traces again. The marker file
 * is separate: zapisZnacku writes it once, and nothing here reads it back to decide.
 */
#include "wizard/PruvodceInstalace.h"

#include "core/AtomickyZapis.h"
#include "core/Cesty.h"
#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/Nastaveni.h"
#include "core/VychoziSlozka.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <map>
#include <tuple>

namespace kvelo::PruvodceInstalace {

namespace {

namespace polozky = PolozkyNastaveni;

// The settings versions before the wizard wrote, in the order they are
// tested.
constexpr std::tuple driveZapisovane{
    &polozky::rezim,       &polozky::odpocetSekund,      &polozky::slozkaPrepisu,
    &polozky::slovnik,     &polozky::uchovatAudioDni,    &polozky::pojmenovatPresClaude,
    &polozky::modelClaude, &polozky::vzdyNahravat,       &polozky::nikdyNenabizet,
    &polozky::vzhled,      &polozky::ramecKnihovnyDrive, &polozky::ramecNastaveniDrive,
};

}  // namespace

QString znacka() {
    return Cesty::podpora() + QStringLiteral("/instalace.json");
}

bool znackaExistuje() {
    return QFileInfo::exists(znacka());
}

Stopy stopy() {
    Stopy s;
    const UlozeneNastaveni u = Nastaveni::ulozene();
    // The items have different value types, hence a tuple and a fold; it stops at the first one
    // that is stored, whatever its value.
    s.nastaveni = std::apply([&u](const auto*... p) { return (u.ma(*p) || ...); }, driveZapisovane);
    // A folder counts as a session only with meta.json directly inside, so empty or foreign
    // folders leave no trace; one hit is enough.
    for (QDirIterator i(Cesty::nahravky(), QDir::Dirs | QDir::NoDotAndDotDot); i.hasNext();) {
        if (QFileInfo::exists(i.next() + QStringLiteral("/meta.json"))) {
            s.seance = true;
            break;
        }
    }
    // When the library is not to be read, prepisy stays false and the decision rests on the other
    // two traces.
    if (!VychoziSlozka::knihovnaSeNecte()) {
        // Looks exactly one level down: a .md file lying directly in the transcripts folder, or
        // deeper than its subfolders, is not found.
        for (QDirIterator i(Cesty::prepisy(), QDir::Dirs | QDir::NoDotAndDotDot);
             i.hasNext() && !s.prepisy;) {
            QDirIterator soubory(i.next(), {QStringLiteral("*.md")}, QDir::Files);
            s.prepisy = soubory.hasNext();
        }
    }
    return s;
}

bool jeStavajici(bool maUlozeneNastaveni, bool maSeance, bool maPrepisy) {
    return maUlozeneNastaveni || maSeance || maPrepisy;
}

// The order matters. A stored answer wins over all traces, so a stored false with sessions present
// still gives {true, false}. A wizard that has already run comes next, because it writes settings
// itself and they would otherwise pass for traces of an earlier version.
Rozhodnuti rozhodni(std::optional<bool> ulozeno, bool pruvodceUzBezel, bool maUlozeneNastaveni,
                    bool maSeance, bool maPrepisy) {
    if (ulozeno) {
        return {true, *ulozeno};
    }
    if (pruvodceUzBezel) {
        return {false, false};
    }
    return {false, jeStavajici(maUlozeneNastaveni, maSeance, maPrepisy)};
}

Rozhodnuti rozhodnuti() {
    const Stopy s = stopy();
    const UlozeneNastaveni u = Nastaveni::ulozene();
    // Presence of a key is what counts, not its value: a stored count of 0 openings also means
    // that the wizard ran.
    const bool bezel = u.ma(polozky::pruvodce::automatickyOtevren) ||
                       u.ma(polozky::pruvodce::dokoncen) || u.ma(polozky::pruvodce::posledniKrok);
    return rozhodni(u.cti(polozky::pruvodceStavajiciInstalace), bezel, s.nastaveni, s.seance,
                    s.prepisy);
}

bool priStartu() {
    const Rozhodnuti r = rozhodnuti();
    if (r.zname) {
        return r.stavajici;
    }
    UlozeneNastaveni u = Nastaveni::ulozene();
    // Stored for both outcomes; without it a clean installation would look like an existing one as
    // soon as it had recordings of its own.
    u.zapis(polozky::pruvodceStavajiciInstalace, r.stavajici);
    if (!r.stavajici) {
        log(QStringLiteral("Průvodce: čistá instalace"));
        return false;
    }
    // Uses up the automatic openings: with 2 stored, the test 2 < 2 in maSeOtevritSam fails.
    u.zapis(polozky::pruvodce::automatickyOtevren, PruvodceOkno::maxAutomatickych);
    log(
        QStringLiteral("Průvodce: stávající instalace (nastavení, nahrávky nebo přepisy už "
                       "existují), sám se neotevře"));
    return true;
}

// The time is converted to UTC and cut to 19 characters, which is whole seconds without a zone
// suffix, before a single Z is added.
QByteArray obsahZnacky(bool stavajici, std::optional<bool> souhlas, const QDateTime& ted) {
    // The map keeps the keys in sorted order.
    std::map<QString, QJsonValue> pole{
        {QStringLiteral("prvniStart"),
         ted.toUTC().toString(Qt::ISODate).left(19) + QLatin1Char('Z')},
        {QStringLiteral("stavajiciInstalace"), stavajici},
        {QStringLiteral("verzePruvodce"), PruvodceOkno::verze},
    };
    // Without an answer the key is left out rather than written as false or null, so a refusal
    // stays distinct from no answer.
    if (souhlas) {
        pole.emplace(QStringLiteral("pojmenovaniVCloudu"), *souhlas);
    }
    QByteArray vysledek("{\n");
    for (auto i = pole.begin(); i != pole.end(); ++i) {
        // A one-element array serialises any value; its brackets come off.
        const QByteArray hodnota =
            QJsonDocument(QJsonArray{i->second}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
        // Gives lines such as "verzePruvodce" : 1, with a comma after each but the last, as JSON
        // allows no trailing comma.
        vysledek += "  \"" + i->first.toUtf8() + "\" : " + hodnota +
                    (std::next(i) == pole.end() ? "\n" : ",\n");
    }
    return vysledek + "}";
}

// An existing marker is never overwritten, which keeps the moment of the first start and the
// decision made then.
void zapisZnacku(bool stavajici, std::optional<bool> souhlas) {
    if (znackaExistuje()) {
        return;
    }
    QDir().mkpath(Cesty::podpora());
    try {
        // Only ChybaZapisu is caught; another exception would reach the caller.
        zapisAtomicky(znacka(), obsahZnacky(stavajici, souhlas, Hodiny::tedUtc()));
    } catch (const ChybaZapisu& chyba) {
        log(QStringLiteral("Průvodce: značku instalace se nepodařilo zapsat: ") +
            QString::fromStdString(chyba.what()));
    }
}

}  // namespace kvelo::PruvodceInstalace
