#pragma once

#include <QString>

// The key of every setting in the settings domain, spelled once and named as
// the setting, so that a typo cannot split one setting into two. The
// declarations (core/PolozkyNastaveni.h) use them; nothing outside core names
// a key, since nothing there reaches the store but through a declaration.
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

// The launch-at-login switch: the settings window shows it through a control
// of its own, since the desktop's login item holds the state beside it.
inline const QString spoustetPoPrihlaseni = QStringLiteral("spoustetPoPrihlaseni");

// The settings no window shows.
// The program path the login item was registered with.
inline const QString spoustetPoPrihlaseniCesta = QStringLiteral("spoustetPoPrihlaseniCesta");
// The login item of every build but the production one.
inline const QString testSpousteniZapnuto = QStringLiteral("testSpousteniZapnuto");
// The update channel, over the one the package names.
inline const QString kanalAktualizaci = QStringLiteral("kanalAktualizaci");
// Whether transcription runs while a call records: "bezet" or "pozastavit".
inline const QString prepisPriNahravani = QStringLiteral("prepisPriNahravani");
// The recorder's fallbacks: the microphone through the engine, the computer
// sound the old way.
inline const QString nahravaniMikrofonEngine = QStringLiteral("nahravaniMikrofonEngine");
inline const QString nahravaniSystemPostaru = QStringLiteral("nahravaniSystemPostaru");
// Where the transcripts folder's default came from ("icloud", "dokumenty" or
// "uzivatel"), and that the Documents default has been created.
inline const QString slozkaPrepisuVychozi = QStringLiteral("slozkaPrepisuVychozi");
inline const QString slozkaPrepisuZalozena = QStringLiteral("slozkaPrepisuZalozena");
// The moment until which the naming service asked not to be called (its
// monthly fair-use limit), kept across starts.
inline const QString pojmenovaniPauzaDo = QStringLiteral("pojmenovaniPauzaDo");
// The reply address last given in the problem report, offered again by the
// next one.
inline const QString hlaseniEmail = QStringLiteral("hlaseniEmail");
// The missing permissions after the move from the earlier identifier were
// seen granted.
inline const QString povoleniPoMigraciPotvrzena = QStringLiteral("povoleniPoMigraciPotvrzena");
// Present once the settings were taken over from the earlier identifier; the
// time of it as ISO 8601 text in UTC.
inline const QString migraceZeStarehoID = QStringLiteral("migraceZeStarehoID");
// The windows' places: the settings window's, and the library window's with
// its columns and section (its frame under the key earlier versions used too,
// read while the new one is missing).
inline const QString oknoNastaveni = QStringLiteral("KveloNastaveni");
inline const QString oknoKnihovny = QStringLiteral("KveloKnihovna");
inline const QString knihovnaGeometrie = QStringLiteral("knihovnaGeometrie");
inline const QString knihovnaSloupce = QStringLiteral("knihovnaSloupce");
inline const QString knihovnaSekce = QStringLiteral("knihovnaSekce");
// The windows' frames as the first edition kept them; read only as a sign of
// an earlier installation.
inline const QString ramecKnihovnyDrive = QStringLiteral("NSWindow Frame KveloKnihovna");
inline const QString ramecNastaveniDrive = QStringLiteral("NSWindow Frame KveloNastaveni");
// Whether this installation found an earlier one at its first start.
inline const QString pruvodceStavajiciInstalace = QStringLiteral("pruvodceStavajiciInstalace");

// The guide's own stored state.
namespace pruvodce {
inline const QString dokoncen = QStringLiteral("pruvodceDokoncen");
// The guide version that was finished.
inline const QString verze = QStringLiteral("pruvodceVerze");
inline const QString dokoncenDatum = QStringLiteral("pruvodceDokoncenDatum");
// The number of the step shown last; an unfinished guide resumes there.
inline const QString posledniKrok = QStringLiteral("pruvodcePosledniKrok");
// The last computer-sound check heard its tone.
inline const QString zvukOveren = QStringLiteral("pruvodceZvukOveren");
// How often the guide opened by itself.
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
}  // namespace pruvodce

}  // namespace kvelo::KliceNastaveni
