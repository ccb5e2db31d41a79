#pragma once

#include "store/Prepis.h"

#include <QList>
#include <QString>

#include <optional>

namespace kvelo {

class Knihovna;

// Sharing the plain text of transcripts: a menu at the pointer with
// "E-mail" (the desktop's mail program through a mailto: address),
// "Kopírovat" and "Uložit jako text…". Nothing passes through a shell.
namespace Sdileni {

// The subject: the title of one transcript, the Czech count of several.
QString predmet(const QList<Prepis>& prepisy);
// A mailto: address with the subject and the body percent-encoded.
QString adresaEmailu(const QString& predmet, const QString& text);
// Shows the menu for the transcripts and does what the user picks; nothing
// for none.
void nabidni(Knihovna& knihovna, const QList<Prepis>& prepisy);

}  // namespace Sdileni

// Saving transcripts as a plain-text file.
namespace UlozitJakoText {

inline const QString chybaZapisu = QStringLiteral("Text se nepodařilo uložit. Zkus jinou složku.");

// Asks where to save the transcript's text and writes it there; a failure
// goes to the library's alert.
void nabidni(Knihovna& knihovna, const Prepis& prepis);
// The same for a text of several transcripts, with the proposed file name.
void nabidniText(Knihovna& knihovna, const QString& text, const QString& navrh);
// Writes the transcript's plain text, UTF-8, replacing the file in one step;
// nothing on success, else the sentence for the user. The target is either
// complete or untouched, and nothing is created when its folder is missing.
std::optional<QString> zapis(const Prepis& prepis, const QString& soubor);
std::optional<QString> zapisText(const QString& text, const QString& soubor);

}  // namespace UlozitJakoText
}  // namespace kvelo
