#pragma once

#include <QString>

// The keys of the settings domain, one per setting, named as the setting.
// Every piece of code that reads or writes a setting's key uses these, so a
// typo cannot split one setting into two.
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

}  // namespace kvelo::KliceNastaveni
