#pragma once

#include <QString>

class QTranslator;

namespace kvelo {

// Qt's own texts in Czech: the standard buttons of its dialogs (OK, Zrušit)
// and the text fields' context menu (Zpět, Vyjmout, Kopírovat, Vložit). The
// interface is Czech whatever the session's language, so the translations
// are Czech too. Taken from Qt's folder of translations (Debian's
// qt6-translations-l10n). After the application object, before any window.
// The installed catalogue, owned by the application; none when they are not
// installed: Qt then speaks English.
QTranslator* nactiPrekladyQt();

// Where they are looked for.
QString slozkaPrekladuQt();

}  // namespace kvelo
