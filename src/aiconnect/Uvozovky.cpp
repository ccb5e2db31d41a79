/*
 * Builds a quoted string in one pass over the UTF-16 units, with the caller's predicate deciding
 * which units beyond the fixed short escapes are written numerically.
 */
#include "aiconnect/Uvozovky.h"

namespace kvelo {

QString vUvozovkach(const QString& text, bool (*uniknout)(char16_t), bool velkaPismena) {
    QString vysledek;
    vysledek.reserve(text.size() + 2);
    vysledek += u'"';
    for (const QChar znak : text) {
        const char16_t c = znak.unicode();
        switch (c) {
            case u'"':
                vysledek += QStringLiteral("\\\"");
                break;
            case u'\\':
                vysledek += QStringLiteral("\\\\");
                break;
            case u'\t':
                vysledek += QStringLiteral("\\t");
                break;
            case u'\n':
                vysledek += QStringLiteral("\\n");
                break;
            case u'\r':
                vysledek += QStringLiteral("\\r");
                break;
            default:
                if (uniknout(c)) {
                    const QString cislice =
                        QStringLiteral("%1").arg(int(c), 4, 16, QLatin1Char('0'));
                    vysledek +=
                        QStringLiteral("\\u") + (velkaPismena ? cislice.toUpper() : cislice);
                } else {
                    vysledek += znak;
                }
        }
    }
    vysledek += u'"';
    return vysledek;
}

}  // namespace kvelo
