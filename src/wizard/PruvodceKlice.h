#pragma once

#include <QString>

// The keys of the wizard's own stored state. The application's settings that
// the wizard reads and writes (the detection mode, the countdown) are not
// here: it reaches them through their declarations (core/PolozkyNastaveni.h).
namespace kvelo::PruvodceKlice {

inline const QString dokoncen = QStringLiteral("pruvodceDokoncen");
// The wizard version that was finished.
inline const QString verze = QStringLiteral("pruvodceVerze");
inline const QString dokoncenDatum = QStringLiteral("pruvodceDokoncenDatum");
// The number of the step shown last; an unfinished wizard resumes there.
inline const QString posledniKrok = QStringLiteral("pruvodcePosledniKrok");
// The last computer-sound check heard its tone.
inline const QString zvukOveren = QStringLiteral("pruvodceZvukOveren");
// How often the wizard opened by itself.
inline const QString automatickyOtevren = QStringLiteral("pruvodceAutomatickyOtevren");
// When the user confirmed that informing the others is their
// responsibility; present means confirmed.
inline const QString odpovednostPotvrzena = QStringLiteral("odpovednostPotvrzenaDatum");
// The consent to cloud naming, when it was given and who stored it.
inline const QString pojmenovaniVCloudu = QStringLiteral("pojmenovaniVCloudu");
inline const QString pojmenovaniVCloudDatum = QStringLiteral("pojmenovaniVCloudDatum");
inline const QString pojmenovaniVCloudZdroj = QStringLiteral("pojmenovaniVCloudZdroj");
// Reserved for the crash-report choice, which is switched off.
inline const QString hlaseniOPadech = QStringLiteral("hlaseniOPadech");

}  // namespace kvelo::PruvodceKlice
