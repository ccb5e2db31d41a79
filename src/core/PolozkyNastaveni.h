#pragma once

#include "core/Cesty.h"
#include "core/DomenaNastaveni.h"
#include "core/KliceNastaveni.h"
#include "core/RezimDetekce.h"
#include "core/Vzhled.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <tuple>

namespace kvelo {

// The values a control offers for a whole-number setting. A stored value is
// not held to it: the setting keeps whatever was stored, and the code that
// uses it applies its own limits (the countdown counts at least 3 s).
struct RozsahNastaveni {
    int nejmene;
    int nejvice;
    int krok = 1;
};

class Nastaveni;

// What the settings window shows of a setting: the label beside its control
// (or a switch's own text, or a section's title), the explanation under it,
// and the name a screen reader says for the control, which is the label
// unless the declaration gives one of its own.
struct PopisNastaveni {
    QStringView text = {};
    QStringView napoveda = {};
    QStringView nazevProCtecku = {};

    QString popisek() const { return text.toString(); }
    QString pristupnyNazev() const {
        return (nazevProCtecku.isEmpty() ? text : nazevProCtecku).toString();
    }
};

// What a condition reads besides the settings: facts of this computer that
// no setting holds. The settings window supplies them and asks them again
// each time a tab shows.
struct OkoliNastaveni {
    // The claude program is here to name transcripts (never in the
    // window's preview, whose values are fixed).
    bool claudeVMacu = false;
    // The naming level, as stored text, that a preview shows in place of
    // the stored one; none outside a preview.
    std::optional<QString> urovenNahledu;
};

// When a setting's control is shown, or can be changed, by the value of
// another setting and the computer's facts: asked when the control is made,
// after every assignment of the setting it follows and whenever its tab
// shows.
struct PodminkaNastaveni {
    const QString& sleduje;
    bool (*plati)(const Nastaveni&, const OkoliNastaveni&);
};

// One user setting, declared once: the key it is stored under, its type, the
// value it has when the key is missing or holds a value of another kind, for
// a number the values a control offers, the texts its control shows and the
// conditions that show its control's row and let the control be changed
// (none: always). The settings object stores
// and announces it (Nastaveni::cti, zapis, zmeneno), and the settings window
// lays out and binds its control from it.
template <typename T>
struct Polozka {
    const QString& klic;
    // Given the domain, because one default depends on another stored key.
    T (*vychozi)(const DomenaNastaveni&);
    std::optional<RozsahNastaveni> rozsah = std::nullopt;
    PopisNastaveni popis = {};
    const PodminkaNastaveni* ukazuje = nullptr;
    const PodminkaNastaveni* povoluje = nullptr;
};

// A setting that is read straight from the store each time, since another
// process, the guide or a file may have written it since: the switches and
// marks no window shows, which are all of them but the launch-at-login switch
// (its control shows the desktop's login item beside it), and so are marked
// `skryta`. Declared once, like the table's, by its key and the type of its
// value; it has no default, as the code that reads it tells a missing value
// from a stored one. Read and written through UlozeneNastaveni.
template <typename T>
struct PrimaPolozka {
    const QString& klic;
    bool skryta = false;
};

// The naming provider's default when the setting is missing: "claude" only
// when the stored consent is present and true and the claude program is
// executable; "server" otherwise. The naming subsystem's rule is this one.
QString vychoziUrovenPojmenovani(std::optional<bool> ulozenyPrepinac, bool claudeVMacu);
// The rule with the consent stored in `d` and the claude program at its path.
QString vychoziUrovenPojmenovani(const DomenaNastaveni& d);

// Every user setting; how each type is stored is in core/PodobaNastaveni.h.
namespace PolozkyNastaveni {

namespace klic = KliceNastaveni;
using Domena = const DomenaNastaveni&;

namespace podminky {
bool rezimOdpoctu(const Nastaveni& n, const OkoliNastaveni& o);
bool pojmenovaniPresClaude(const Nastaveni& n, const OkoliNastaveni& o);
bool urovenClaude(const Nastaveni& n, const OkoliNastaveni& o);
bool volbaUrovne(const Nastaveni& n, const OkoliNastaveni& o);
}  // namespace podminky

// The countdown means something only in countdown mode.
inline constexpr PodminkaNastaveni vRezimuOdpoctu{klic::rezim, podminky::rezimOdpoctu};
// The claude model is the one cloud naming runs with, and only at the
// claude level.
inline constexpr PodminkaNastaveni sPojmenovanimVCloudu{klic::pojmenovatPresClaude,
                                                        podminky::pojmenovaniPresClaude};
inline constexpr PodminkaNastaveni naUrovniClaude{klic::urovenPojmenovani, podminky::urovenClaude};
// The naming level is a choice at the claude level, or where the claude
// program is here.
inline constexpr PodminkaNastaveni sVolbouUrovne{klic::urovenPojmenovani, podminky::volbaUrovne};

inline constexpr Polozka<RezimDetekce> rezim{
    .klic = klic::rezim,
    .vychozi = [](Domena) { return RezimDetekce::zeptat; },
    .popis = {.text = u"Když začne hovor",
              .napoveda = u"Kvelo pozná hovor podle toho, že Meet, Zoom, Teams nebo jiná "
                          u"hovorová aplikace začne používat mikrofon."}};
inline constexpr Polozka<int> odpocetSekund{.klic = klic::odpocetSekund,
                                            .vychozi = [](Domena) { return 15; },
                                            .rozsah = RozsahNastaveni{5, 60, 5},
                                            .popis = {.text = u"Odpočet před nahráním"},
                                            .ukazuje = &vRezimuOdpoctu};
// Computed at construction and not written: the first start's folder choice
// decides and writes the real first value.
inline constexpr Polozka<QString> slozkaPrepisu{
    .klic = klic::slozkaPrepisu,
    .vychozi = [](Domena) { return Cesty::vychoziPrepisy(); },
    .popis = {.text = u"Složka přepisů"}};
inline constexpr Polozka<QString> slovnik{.klic = klic::slovnik,
                                          .vychozi = [](Domena) { return QString(); },
                                          .popis = {.text = u"Slovník"}};
// 0 or a negative number keeps the audio indefinitely.
inline constexpr Polozka<int> uchovatAudioDni{
    .klic = klic::uchovatAudioDni,
    .vychozi = [](Domena) { return 60; },
    .popis = {.text = u"Uchovávat audio",
              .napoveda = u"Potom se audio nahrávky smaže. Přepis zůstane navždy, jen už "
                          u"nepůjde přehrát ani přepsat znovu."}};
inline constexpr Polozka<bool> pojmenovatPresClaude{
    .klic = klic::pojmenovatPresClaude,
    .vychozi = [](Domena) { return false; },
    .popis = {.text = u"Pojmenování v\u00A0cloudu"}};
inline constexpr Polozka<bool> aiJenCist{
    .klic = klic::aiJenCist,
    .vychozi = [](Domena) { return false; },
    .popis = {.text = u"AI smí přepisy jen číst",
              .napoveda = u"Když je vypnuto, může AI přepis na tvoje požádání i\u00A0přejmenovat "
                          u"a\u00A0přesunout do jiného projektu. Platí hned pro všechny "
                          u"připojené aplikace."}};
inline constexpr Polozka<QString> modelClaude{
    .klic = klic::modelClaude,
    .vychozi = [](Domena) { return QStringLiteral("haiku"); },
    .popis = {.text = u"Model"},
    .ukazuje = &naUrovniClaude,
    .povoluje = &sPojmenovanimVCloudu};
// The raw value of the naming provider: "server" or "claude".
inline constexpr Polozka<QString> urovenPojmenovani{.klic = klic::urovenPojmenovani,
                                                    .vychozi = vychoziUrovenPojmenovani,
                                                    .popis = {.text = u"Pojmenování"},
                                                    .ukazuje = &sVolbouUrovne};
// The raw value of the transcription language: "auto", "cs", "en", "de", "pl"
// or "sk".
inline constexpr Polozka<QString> jazykPrepisu{
    .klic = klic::jazykPrepisu,
    .vychozi = [](Domena) { return QStringLiteral("cs"); },
    .popis = {.text = u"Jazyk"}};
inline constexpr Polozka<bool> slovnikCelouSchuzku{.klic = klic::slovnikCelouSchuzku,
                                                   .vychozi = [](Domena) { return false; }};
inline constexpr Polozka<bool> slovnikPodleProjektu{.klic = klic::slovnikPodleProjektu,
                                                    .vychozi = [](Domena) { return false; }};
inline constexpr Polozka<QStringList> vzdyNahravat{
    .klic = klic::vzdyNahravat,
    .vychozi = [](Domena) { return QStringList(); },
    .popis = {.text = u"Vždy nahrávat",
              .napoveda = u"U\u00A0těchto aplikací začne nahrávání hned, bez nabídky a\u00A0"
                          u"odpočtu."}};
inline constexpr Polozka<QStringList> nikdyNenabizet{
    .klic = klic::nikdyNenabizet,
    .vychozi = [](Domena) { return QStringList(); },
    .popis = {.text = u"Nikdy nenabízet",
              .napoveda = u"Hovory v\u00A0těchto aplikacích Kvelo přejde bez nabídky. Nahrát je "
                          u"jde dál ručně."}};
inline constexpr Polozka<Vzhled> vzhled{.klic = klic::vzhled,
                                        .vychozi = [](Domena) { return Vzhled::system; },
                                        .popis = {.text = u"Vzhled"}};

// All of them, in the order the settings object reads them.
inline constexpr std::tuple vsechny{
    &rezim,        &odpocetSekund,       &slozkaPrepisu,
    &slovnik,      &uchovatAudioDni,     &pojmenovatPresClaude,
    &aiJenCist,    &modelClaude,         &urovenPojmenovani,
    &jazykPrepisu, &slovnikCelouSchuzku, &slovnikPodleProjektu,
    &vzdyNahravat, &nikdyNenabizet,      &vzhled,
};

// The settings read straight from the store.

inline constexpr PrimaPolozka<bool> spoustetPoPrihlaseni{.klic = klic::spoustetPoPrihlaseni};
inline constexpr PrimaPolozka<QString> spoustetPoPrihlaseniCesta{
    .klic = klic::spoustetPoPrihlaseniCesta, .skryta = true};
// The login item that every build but the production one switches instead of
// the desktop's.
inline constexpr PrimaPolozka<bool> testSpousteniZapnuto{.klic = klic::testSpousteniZapnuto,
                                                         .skryta = true};
inline constexpr PrimaPolozka<QString> kanalAktualizaci{.klic = klic::kanalAktualizaci,
                                                        .skryta = true};
inline constexpr PrimaPolozka<QString> prepisPriNahravani{.klic = klic::prepisPriNahravani,
                                                          .skryta = true};
inline constexpr PrimaPolozka<bool> nahravaniMikrofonEngine{.klic = klic::nahravaniMikrofonEngine,
                                                            .skryta = true};
inline constexpr PrimaPolozka<bool> nahravaniSystemPostaru{.klic = klic::nahravaniSystemPostaru,
                                                           .skryta = true};
inline constexpr PrimaPolozka<QString> slozkaPrepisuVychozi{.klic = klic::slozkaPrepisuVychozi,
                                                            .skryta = true};
inline constexpr PrimaPolozka<bool> slozkaPrepisuZalozena{.klic = klic::slozkaPrepisuZalozena,
                                                          .skryta = true};
inline constexpr PrimaPolozka<QDateTime> pojmenovaniPauzaDo{.klic = klic::pojmenovaniPauzaDo,
                                                            .skryta = true};
inline constexpr PrimaPolozka<QString> hlaseniEmail{.klic = klic::hlaseniEmail, .skryta = true};
inline constexpr PrimaPolozka<bool> povoleniPoMigraciPotvrzena{
    .klic = klic::povoleniPoMigraciPotvrzena, .skryta = true};
inline constexpr PrimaPolozka<QString> migraceZeStarehoID{.klic = klic::migraceZeStarehoID,
                                                          .skryta = true};
inline constexpr PrimaPolozka<QString> oknoNastaveni{.klic = klic::oknoNastaveni, .skryta = true};
inline constexpr PrimaPolozka<QString> oknoKnihovny{.klic = klic::oknoKnihovny, .skryta = true};
inline constexpr PrimaPolozka<QString> knihovnaGeometrie{.klic = klic::knihovnaGeometrie,
                                                         .skryta = true};
inline constexpr PrimaPolozka<QStringList> knihovnaSloupce{.klic = klic::knihovnaSloupce,
                                                           .skryta = true};
inline constexpr PrimaPolozka<QString> knihovnaSekce{.klic = klic::knihovnaSekce, .skryta = true};
inline constexpr PrimaPolozka<QString> ramecKnihovnyDrive{.klic = klic::ramecKnihovnyDrive,
                                                          .skryta = true};
inline constexpr PrimaPolozka<QString> ramecNastaveniDrive{.klic = klic::ramecNastaveniDrive,
                                                           .skryta = true};
inline constexpr PrimaPolozka<bool> pruvodceStavajiciInstalace{
    .klic = klic::pruvodceStavajiciInstalace, .skryta = true};

// The guide's own stored state.
namespace pruvodce {
namespace k = KliceNastaveni::pruvodce;
inline constexpr PrimaPolozka<bool> dokoncen{.klic = k::dokoncen, .skryta = true};
inline constexpr PrimaPolozka<int> verze{.klic = k::verze, .skryta = true};
inline constexpr PrimaPolozka<QDateTime> dokoncenDatum{.klic = k::dokoncenDatum, .skryta = true};
inline constexpr PrimaPolozka<int> posledniKrok{.klic = k::posledniKrok, .skryta = true};
inline constexpr PrimaPolozka<bool> zvukOveren{.klic = k::zvukOveren, .skryta = true};
// Read as a whole number of any size where only "more than none" counts.
inline constexpr PrimaPolozka<qint64> automatickyOtevren{.klic = k::automatickyOtevren,
                                                         .skryta = true};
inline constexpr PrimaPolozka<QDateTime> odpovednostPotvrzena{.klic = k::odpovednostPotvrzena,
                                                              .skryta = true};
inline constexpr PrimaPolozka<bool> pojmenovaniVCloudu{.klic = k::pojmenovaniVCloudu,
                                                       .skryta = true};
inline constexpr PrimaPolozka<QDateTime> pojmenovaniVCloudDatum{.klic = k::pojmenovaniVCloudDatum,
                                                                .skryta = true};
inline constexpr PrimaPolozka<QString> pojmenovaniVCloudZdroj{.klic = k::pojmenovaniVCloudZdroj,
                                                              .skryta = true};
inline constexpr PrimaPolozka<bool> hlaseniOPadech{.klic = k::hlaseniOPadech, .skryta = true};
}  // namespace pruvodce

}  // namespace PolozkyNastaveni

}  // namespace kvelo
