#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kvelo {

// The transcription language. The setting jazykPrepisu stores the raw value.
enum class JazykPrepisu {
    automaticky,  // "auto": detected per recording
    cs,
    en,
    de,
    pl,
    sk,
};

// Every case, in the order the settings offer them.
QList<JazykPrepisu> vsechnyJazykyPrepisu();
QString textJazyka(JazykPrepisu jazyk);
// Exactly one of the raw values; any other text is no language.
std::optional<JazykPrepisu> jazykZTextu(const QString& text);

// The name the user sees ("Automaticky", "Čeština", …).
QString nazevJazyka(JazykPrepisu jazyk);

// The codes that can be chosen as a fixed language and have an opening
// sentence for the prompt: cs, en, de, pl, sk.
const QStringList& podporovaneJazyky();

// The desktop's preferred languages as locale identifiers ("cs-CZ"), in the
// user's order, from LANGUAGE (a colon-separated list), LC_ALL, LC_MESSAGES
// and LANG. "C" and "POSIX" name no language. In a build that is not the
// production build a non-empty KVELO_TEST_JAZYKY_SYSTEMU replaces the list:
// comma-separated, each piece trimmed of spaces and tabs, empty ones dropped.
QStringList systemoveJazyky();

// The distinct language codes of locale identifiers: each lower-cased, cut at
// "-" and "_", its first piece kept when it has two or three characters.
QStringList kodySystemu(const QStringList& identifikatory);

// The first system code that is supported; "en" when there is none.
QString jazykSystemu(const QStringList& identifikatory = systemoveJazyky());

// The default setting: an installation that existed before the setting gets
// Czech, the language it always used; a new one follows the system.
JazykPrepisu vychoziJazykPrepisu(bool stavajiciInstalace,
                                 const QStringList& jazykySystemu = systemoveJazyky());

// At start: stores the default once, when the domain holds no text under the
// key yet, and logs which one it chose.
void jazykPrepisuPriStartu(bool stavajiciInstalace);

// The language now set; a stored text that is no raw value reads as Czech.
JazykPrepisu nastavenyJazykPrepisu();

}  // namespace kvelo
