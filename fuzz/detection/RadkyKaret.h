#pragma once

#include "Over.h"

#include <QString>
#include <QStringList>

// Every line of a tab text a source produced is an "A" or "K" line that ends
// in a line feed, so a page's title cannot make lines of its own.
inline void overRadkyKaret(const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    over(text.endsWith(u'\n'));
    const QStringList radky = text.chopped(1).split(u'\n');
    for (const QString& r : radky) {
        over(r.startsWith(QLatin1String("A\t")) || r.startsWith(QLatin1String("K\t")));
        over(r.count(u'\t') >= 2);
        over(!r.contains(u'\r'));
    }
    over(radky.first().startsWith(u'A'));
}
