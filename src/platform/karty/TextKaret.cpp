/*
 * Writes tab records one per line, first turning line-break characters inside a field into blanks.
 */
#include "platform/karty/TextKaret.h"

namespace kvelo {

namespace {

QString jednoRadkove(QString text) {
    for (QChar& c : text) {
        // The Unicode separators count too, since Unicode-aware line splitters also break at them.
        if (c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029) ||
            c == QChar(0x85) || c == u'\v' || c == u'\f') {
            c = u' ';
        }
    }
    return text;
}

}  // namespace

void TextKaret::radek(char druh, const QString& url, const QString& titulek) {
    text_ += QLatin1Char(druh);
    text_ += u'\t';
    text_ += jednoRadkove(url);
    text_ += u'\t';
    text_ += jednoRadkove(titulek);
    text_ += u'\n';
}

}  // namespace kvelo
