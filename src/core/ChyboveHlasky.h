#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kvelo {

// A failure described for the user: a short Czech sentence to act on, and the
// technical details that views show only on request.
struct LidskaChyba {
    QString veta;
    std::optional<QString> podrobnosti;

    bool operator==(const LidskaChyba&) const = default;
};

// The one table that turns failures into user texts. Every function is total:
// an unknown kind falls back to the general sentence.
namespace ChyboveHlasky {

// The kind of a processing failure. Its text is stored in a recording's
// meta.json ("chybaDruh"), so the texts are part of that file's format.
enum class Druh {
    zvuk,     // the audio is missing or the file is damaged
    ulozeni,  // saving the transcript failed
    soucast,  // a component needed for transcription is missing
};

QString textDruhu(Druh druh);
std::optional<Druh> druhZTextu(const QString& text);

extern const QString prepisNepovedl;
extern const QString zkusitZnovu;
extern const QString nahlasit;
extern const QString podrobnosti;
extern const QString prazdnyPrepisTelo;

// The message for a failed processing, from the stored kind and error text.
LidskaChyba prepis(const std::optional<QString>& druh, const std::optional<QString>& chyba);

// The text without the sentences that send a developer to a log file.
QString bezVyvojarskychOdkazu(const QString& text);

// Whether a transcript body is the body saved for a recording without speech.
bool jePrazdny(const QString& telo);

LidskaChyba prazdnyPrepis(const QStringList& problemy, bool maZvuk);

LidskaChyba nahravaniNespustilo(const QString& podrobnosti);

}  // namespace ChyboveHlasky

}  // namespace kvelo
