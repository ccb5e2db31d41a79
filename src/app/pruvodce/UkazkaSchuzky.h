#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace kvelo {
class Nastaveni;
}

namespace kvelo {

// One clip of the sample meeting installed with Kvelo.
struct SouborUkazky {
    QString cesta;
    QString jazyk;
    double delka = 0;  // seconds
};

// The sample meeting's clips: "zkusebni-schuzka-<code>.m4a", made at build
// time and installed with the program in share/kvelo/ukazky beside its bin
// folder (the same place in the build tree).
namespace UkazkaSchuzky {

QString slozka();
// Where the program in `slozkaProgramu` (its bin folder) finds them.
QString slozka(const QString& slozkaProgramu);

// The clip for the transcription language ("auto" follows the system's first
// language) and the system's language codes; none when it is missing or does
// not read as audio with a sample rate above 0.
std::optional<SouborUkazky> soubor(const QString& slozka, const QString& jazykPrepisu,
                                   const QStringList& kodySystemu);
// The same for the installed clips, the setting and the desktop's languages.
std::optional<SouborUkazky> soubor(const Nastaveni& nastaveni);

// Plays the clip on the default output through the sound server, as a call
// application's sound plays, without waiting for it; destroying the result
// cuts it off. Null, with `chyba` filled in, when it cannot be decoded or
// played.
std::shared_ptr<void> prehraj(const QString& soubor, QString& chyba);

}  // namespace UkazkaSchuzky
}  // namespace kvelo
