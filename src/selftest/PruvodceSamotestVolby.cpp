/*
 * Takes over the model on the sound step and carries it through rules, naming and projects to the
 * test recording, where `zkouskaAHotovo` continues. Choices are changed only through the model,
 * then read back from the store, held here as a const reference, so each check covers the path
 * from the guide to the stored value. The steps build on one another: confirmed responsibility
 * enables the way on, and the naming choice itself opens the projects.
 */
#include "selftest/PruvodceSamotestSekce.h"

#include <QDateTime>

#include <algorithm>

// The first walk through the recording rules, the naming consent and the
// projects: what the footer allows, which choices reach the store and when,
// and which projects are created.
namespace kvelo::PruvodceSamotest {

namespace {

using Druh = PruvodceAkce::Druh;

// Checks the type, not the value, since the time of confirmation is not known beforehand. A key
// that was never written gives an invalid variant and so false.
bool jeDatum(const UlozistePruvodceKV& u, const PrimaPolozka<QDateTime>& polozka) {
    return u.hodnota(polozka).typeId() == QMetaType::QDateTime;
}

}  // namespace

void volbyAProjekty(PrvniCesta& c, Kontroly& k) {
    PruvodceModel& m = *c.model;
    const UlozistePruvodceKV& u = *c.uloziste;

    m.proved(akce(Druh::pokracovat));
    k.over(m.krok() == PruvodceKrok::pravidla, "čtvrtý krok Pravidla");
    // Here the button exists but is disabled, whereas the naming step below has no main button at
    // all until a choice is made.
    k.over(m.paticka().hlavni && !m.paticka().hlavni->povoleno,
           "bez potvrzení odpovědnosti je Pokračovat vypnuté");
    k.over(m.volby().rezim == RezimDetekce::zeptat,
           "výchozí režim je jen nabídnout (rozhodnutí 18. 11. 2026)");
    // Two changes one after the other: the store must keep both.
    VolbyPruvodce volby = m.volby();
    volby.rezim = RezimDetekce::odpocet;
    m.nastavVolby(volby);
    // Read again so that the second change starts from the first one. If the model had not taken
    // the mode over, this edit would put `zeptat` back and the stored mode below would be wrong.
    volby = m.volby();
    volby.odpovednostPotvrzena = true;
    m.nastavVolby(volby);
    k.over(m.paticka().hlavni && m.paticka().hlavni->povoleno, "po potvrzení jde pokračovat");
    k.over(u.hodnota(PolozkyNastaveni::rezim) == QVariant(QStringLiteral("odpocet")),
           "režim se ukládá jako RezimDetekce.rawValue");
    // The choices hold a plain bool, while the store keeps the moment of confirmation under this
    // key.
    k.over(jeDatum(u, PolozkyNastaveni::pruvodce::odpovednostPotvrzena),
           "potvrzení odpovědnosti se ukládá s datem");

    m.proved(akce(Druh::pokracovat));
    k.over(m.krok() == PruvodceKrok::pojmenovani, "pátý krok Pojmenování");
    k.over(!m.volby().pojmenovaniVCloudu && !m.paticka().hlavni,
           "cloud není předvybraný a Enter nic nevybere");
    // An invalid variant means that the key is absent, which keeps "not decided yet" apart from a
    // stored refusal.
    k.over(!u.hodnota(PolozkyNastaveni::pruvodce::pojmenovaniVCloudu).isValid(),
           "bez volby se souhlas neukládá");
    m.zvolPojmenovani(true);
    k.over(m.krok() == PruvodceKrok::projekty, "volba posune průvodce dál");
    k.over(u.hodnota(PolozkyNastaveni::pruvodce::pojmenovaniVCloudu) == QVariant(true) &&
               jeDatum(u, PolozkyNastaveni::pruvodce::pojmenovaniVCloudDatum),
           "souhlas s cloudem uložený i s datem");
    // With the choice already made, returning to the step shows a main button, so the user can go
    // on without choosing again.
    m.zpet();
    k.over(m.krok() == PruvodceKrok::pojmenovani && hlavni(m, akce(Druh::pokracovat)),
           "po návratu ke kroku 5 je Pokračovat");

    m.proved(akce(Druh::pokracovat));
    k.over(m.krok() == PruvodceKrok::projekty && m.paticka().preskocit &&
               hlavni(m, akce(Druh::pokracovat)),
           "Projekty: Přeskočit i Pokračovat");
    // The first row loses its outer spaces. The second then equals it except for letter case and
    // is dropped, so the first spelling stays. The third is kept as it is, in its original order.
    const QStringList radky{QStringLiteral("  Nový web "), QStringLiteral("nový WEB"),
                            QStringLiteral("Klient Lipnice")};
    const QStringList ocekavane{QStringLiteral("Nový web"), QStringLiteral("Klient Lipnice")};
    // The rows are written by position; a step with fewer rows fails here.
    if (m.projektyPole().size() >= radky.size()) {
        // Edits a copy and hands it back whole, so rows beyond the first three keep their content.
        QStringList pole = m.projektyPole();
        for (qsizetype i = 0; i < radky.size(); ++i) {
            pole[i] = radky[i];
        }
        m.nastavProjektyPole(pole);
    }
    k.over(m.projektyKZalozeni() == ocekavane, [&] {
        return QStringLiteral("projekty: oříznout a vynechat opakování, je ") +
               SamotestHodnota::seznam(m.projektyKZalozeni());
    });
    m.proved(akce(Druh::pokracovat));
    // Once the projects exist, the input rows must be empty again, their names having moved to
    // `existujiciProjekty`.
    const QStringList pole = m.projektyPole();
    k.over(m.existujiciProjekty() == ocekavane &&
               std::all_of(pole.begin(), pole.end(), [](const QString& p) { return p.isEmpty(); }),
           "Pokračovat projekty založí");
    k.over(m.krok() == PruvodceKrok::zkusebniNahravka &&
               m.stavKroku(PruvodceKrok::projekty) == PruvodceStavKroku::hotovo,
           "po projektech zkušební schůzka");
}

}  // namespace kvelo::PruvodceSamotest
