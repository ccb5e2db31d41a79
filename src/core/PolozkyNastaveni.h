#pragma once

#include "core/Cesty.h"
#include "core/DomenaNastaveni.h"
#include "core/KliceNastaveni.h"
#include "core/RezimDetekce.h"
#include "core/Vzhled.h"

#include <QString>
#include <QStringList>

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

// One user setting, declared once: the key it is stored under, its type, the
// value it has when the key is missing or holds a value of another kind, and
// for a number the values a control offers. The settings object stores and
// announces it (Nastaveni::cti, zapis, zmeneno), and a control of the
// settings window is bound to it (ui/SvazaniNastaveni.h).
template <typename T>
struct Polozka {
    const QString& klic;
    // Given the domain, because one default depends on another stored key.
    T (*vychozi)(const DomenaNastaveni&);
    std::optional<RozsahNastaveni> rozsah = std::nullopt;
};

// The naming provider's default when the setting is missing: "claude" only
// when the stored consent is present and true and the claude program is
// executable; "server" otherwise. The naming subsystem's rule is this one.
QString vychoziUrovenPojmenovani(std::optional<bool> ulozenyPrepinac, bool claudeVMacu);
// The rule with the consent stored in `d` and the claude program at its path.
QString vychoziUrovenPojmenovani(const DomenaNastaveni& d);

// Every user setting. Integers, Booleans, texts and lists of texts are stored
// as such; the detection mode and the appearance as their raw texts.
namespace PolozkyNastaveni {

namespace klic = KliceNastaveni;
using Domena = const DomenaNastaveni&;

inline constexpr Polozka<RezimDetekce> rezim{klic::rezim,
                                             [](Domena) { return RezimDetekce::zeptat; }};
inline constexpr Polozka<int> odpocetSekund{klic::odpocetSekund, [](Domena) { return 15; },
                                            RozsahNastaveni{5, 60, 5}};
// Computed at construction and not written: the first start's folder choice
// decides and writes the real first value.
inline constexpr Polozka<QString> slozkaPrepisu{klic::slozkaPrepisu,
                                                [](Domena) { return Cesty::vychoziPrepisy(); }};
inline constexpr Polozka<QString> slovnik{klic::slovnik, [](Domena) { return QString(); }};
// 0 or a negative number keeps the audio indefinitely.
inline constexpr Polozka<int> uchovatAudioDni{klic::uchovatAudioDni, [](Domena) { return 60; }};
inline constexpr Polozka<bool> pojmenovatPresClaude{klic::pojmenovatPresClaude,
                                                    [](Domena) { return false; }};
inline constexpr Polozka<bool> aiJenCist{klic::aiJenCist, [](Domena) { return false; }};
inline constexpr Polozka<QString> modelClaude{klic::modelClaude,
                                              [](Domena) { return QStringLiteral("haiku"); }};
// The raw value of the naming provider: "server" or "claude".
inline constexpr Polozka<QString> urovenPojmenovani{klic::urovenPojmenovani,
                                                    vychoziUrovenPojmenovani};
// The raw value of the transcription language: "auto", "cs", "en", "de", "pl"
// or "sk".
inline constexpr Polozka<QString> jazykPrepisu{klic::jazykPrepisu,
                                               [](Domena) { return QStringLiteral("cs"); }};
inline constexpr Polozka<bool> slovnikCelouSchuzku{klic::slovnikCelouSchuzku,
                                                   [](Domena) { return false; }};
inline constexpr Polozka<bool> slovnikPodleProjektu{klic::slovnikPodleProjektu,
                                                    [](Domena) { return false; }};
inline constexpr Polozka<QStringList> vzdyNahravat{klic::vzdyNahravat,
                                                   [](Domena) { return QStringList(); }};
inline constexpr Polozka<QStringList> nikdyNenabizet{klic::nikdyNenabizet,
                                                     [](Domena) { return QStringList(); }};
inline constexpr Polozka<Vzhled> vzhled{klic::vzhled, [](Domena) { return Vzhled::system; }};

// All of them, in the order the settings object reads them.
inline constexpr std::tuple vsechny{
    &rezim,        &odpocetSekund,       &slozkaPrepisu,
    &slovnik,      &uchovatAudioDni,     &pojmenovatPresClaude,
    &aiJenCist,    &modelClaude,         &urovenPojmenovani,
    &jazykPrepisu, &slovnikCelouSchuzku, &slovnikPodleProjektu,
    &vzdyNahravat, &nikdyNenabizet,      &vzhled,
};

}  // namespace PolozkyNastaveni

}  // namespace kvelo
