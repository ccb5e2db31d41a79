#pragma once

#include "store/Prepis.h"
#include "store/VerzePrepisu.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The versions sheet of a transcript without its widgets: its rows, the
// transcript a row previews, and restoring a version. Main thread only; the
// version files are read synchronously, as they are small and local.
namespace kvelo {
class Knihovna;
}

namespace kvelo::KNVerze {

// The row that stands for the transcript's current text.
inline const QString soucasna = QStringLiteral("soucasna");

struct Radek {
    QString id;  // soucasna, or the version's file name
    QString titulek;
    QString popis;

    friend bool operator==(const Radek&, const Radek&) = default;
};

// "Současná verze" first, then the versions in their order (newest first),
// each with when (relative to `ted`) and why it was kept.
QList<Radek> radky(const QList<VerzePrepisu::Zaznam>& zaznamy, const QDateTime& ted);

// The version of that id among `zaznamy`; nothing for soucasna or an
// unknown id.
std::optional<VerzePrepisu::Zaznam> zaznam(const QList<VerzePrepisu::Zaznam>& zaznamy,
                                           const std::optional<QString>& vybrana);

// What the sheet previews for the selected row: the transcript as the sheet
// received it for soucasna, the version read at the current file's place
// for a version, nothing when that cannot be read or nothing is selected.
std::optional<Prepis> nahled(const Prepis& prepis, const QList<VerzePrepisu::Zaznam>& zaznamy,
                             const std::optional<QString>& vybrana);

// Puts the version back as the transcript's text; the text it replaces
// becomes a version itself. Nothing on success (the library is reloaded),
// else the store's message, which is also logged.
std::optional<QString> obnov(Knihovna& knihovna, const Prepis& prepis,
                             const VerzePrepisu::Zaznam& verze);

// The sheet's texts.
struct Texty {
    static inline const QString titulek = QStringLiteral("Verze přepisu");
    static QString vysvetleni();
    static inline const QString zadna =
        QStringLiteral("Tenhle přepis se zatím neměnil, žádná starší verze není.");
    static inline const QString soucasnaTitulek = QStringLiteral("Současná verze");
    static inline const QString soucasnaPopis = QStringLiteral("takhle přepis vypadá teď");
    static inline const QString vyberVerzi = QStringLiteral("Vyber verzi vlevo.");
    static inline const QString zavrit = QStringLiteral("Zavřít");
    static inline const QString obnovit = QStringLiteral("Obnovit tuto verzi");
};

}  // namespace kvelo::KNVerze
