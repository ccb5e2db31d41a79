#pragma once

#include "core/KliceNastaveni.h"

#include <QString>

// The keys of the wizard's stored state. Several are the application's own
// settings: that is how the wizard's choices become the settings.
namespace kvelo::PruvodceKlice {

inline const QString dokoncen = QStringLiteral("pruvodceDokoncen");
// The wizard version that was finished.
inline const QString verze = QStringLiteral("pruvodceVerze");
inline const QString dokoncenDatum = QStringLiteral("pruvodceDokoncenDatum");
// The number of the step shown last; an unfinished wizard resumes there.
inline const QString posledniKrok = QStringLiteral("pruvodcePosledniKrok");
// How often the wizard opened by itself.
// The last computer-sound check heard its tone.
inline const QString zvukOveren = QStringLiteral("pruvodceZvukOveren");
inline const QString automatickyOtevren = QStringLiteral("pruvodceAutomatickyOtevren");
inline const QString rezim = KliceNastaveni::rezim;
inline const QString odpocetSekund = KliceNastaveni::odpocetSekund;
// When the user confirmed that informing the others is their
// responsibility; present means confirmed.
inline const QString odpovednostPotvrzena = QStringLiteral("odpovednostPotvrzenaDatum");
// The consent to cloud naming, when it was given and who stored it.
inline const QString pojmenovaniVCloudu = QStringLiteral("pojmenovaniVCloudu");
inline const QString pojmenovaniVCloudDatum = QStringLiteral("pojmenovaniVCloudDatum");
inline const QString pojmenovaniVCloudZdroj = QStringLiteral("pojmenovaniVCloudZdroj");
inline const QString pojmenovatPresClaude = KliceNastaveni::pojmenovatPresClaude;
// Reserved for the crash-report choice, which is switched off.
inline const QString hlaseniOPadech = QStringLiteral("hlaseniOPadech");

}  // namespace kvelo::PruvodceKlice
