#pragma once

#include "store/Prepis.h"

#include "Pripravky.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

namespace kvelo::test {

// The library list's transcripts as the tests of the list and of the
// window's state make them: in memory, each with one line of body.

inline const QDateTime ted(QDate(2026, 11, 18), QTime(14, 0));

inline Prepis prepis(const QString& id, const QString& nazev, const QDateTime& datum = ted,
                     const QString& projekt = QString(), double delka = 60) {
    Prepis p;
    p.id = id;
    p.nazev = nazev;
    p.projekt = projekt;
    p.datum = datum;
    p.delka = delka;
    p.zdroj = QStringLiteral("mac");
    p.aplikace = QStringLiteral("Zoom");
    p.mluvci = {u("Já"), u("Ostatní")};
    p.telo = u("**[00:00:01] Já:** Dobrý den, jak se máte?");
    p.url = QStringLiteral("/knihovna/") + id + QStringLiteral(".md");
    return p;
}

inline QStringList ids(const QList<Prepis>& prepisy) {
    QStringList vysledek;
    for (const Prepis& p : prepisy) {
        vysledek.append(p.id);
    }
    return vysledek;
}

}  // namespace kvelo::test
