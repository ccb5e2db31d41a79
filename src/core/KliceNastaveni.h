#pragma once

#include <QString>

// The keys of the settings domain, one per setting, named as the setting.
// Every piece of code that reads or writes a setting's key uses these, so a
// typo cannot split one setting into two.
// The key of every user setting in the settings domain, spelled once. Code
// that must see another process's writes reads these keys straight from the
// domain.
namespace kvelo::KliceNastaveni {

inline const QString rezim = QStringLiteral("rezim");
inline const QString odpocetSekund = QStringLiteral("odpocetSekund");
inline const QString slozkaPrepisu = QStringLiteral("slozkaPrepisu");
inline const QString slovnik = QStringLiteral("slovnik");
inline const QString uchovatAudioDni = QStringLiteral("uchovatAudioDni");
inline const QString pojmenovatPresClaude = QStringLiteral("pojmenovatPresClaude");
inline const QString aiJenCist = QStringLiteral("aiJenCist");
inline const QString modelClaude = QStringLiteral("modelClaude");
inline const QString urovenPojmenovani = QStringLiteral("urovenPojmenovani");
inline const QString jazykPrepisu = QStringLiteral("jazykPrepisu");
inline const QString slovnikCelouSchuzku = QStringLiteral("slovnikCelouSchuzku");
inline const QString slovnikPodleProjektu = QStringLiteral("slovnikPodleProjektu");
inline const QString vzdyNahravat = QStringLiteral("vzdyNahravat");
inline const QString nikdyNenabizet = QStringLiteral("nikdyNenabizet");
inline const QString vzhled = QStringLiteral("vzhled");

// Not a setting the user sees: the moment until which the naming service
// asked not to be called (its monthly fair-use limit), kept across starts.
inline const QString pojmenovaniPauzaDo = QStringLiteral("pojmenovaniPauzaDo");

// Not a setting the user sees: the reply address last given in the problem
// report, offered again by the next one.
inline const QString hlaseniEmail = QStringLiteral("hlaseniEmail");

}  // namespace kvelo::KliceNastaveni
