#pragma once

#include "core/Samotest.h"
#include "iphone/PrevzetiIPhone.h"
#include "store/Prepis.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The phone world of the wave: a fake sync container, a library and a record
// file in the wave's folder, and the answers the test seams give. The
// copying passes and the checks after them share it, each step starting from
// what the previous ones left.
namespace kvelo::VlnaD2 {

struct Telefon {
    explicit Telefon(const QString& slozka);

    QString slozka;     // the wave's folder
    QString kontejner;  // the container's Documents folder
    QString zdroj;      // the phone's folder in it
    QString knihovna;
    QString zaznamy;

    QSet<QString> odlozene;   // names that count as not downloaded
    QSet<QString> konflikty;  // names with conflicting versions
    QStringList vyzadane;     // names whose download was asked for

    // Writes a transcript as the phone app does; `soubor` defaults to the
    // date, the time and the title, `zmena` above 0 sets the modification
    // time (seconds since 1970). Returns the file's path.
    QString iphone(const QString& id, const QString& nazev, const QString& text,
                   const QString& soubor = {}, qint64 zmena = 0) const;

    // The transcripts of every Markdown file below the library.
    QList<Prepis> vKnihovne() const;

    PrevzetiIPhone::Vysledek projdi() const;
};

// The copying passes, then the checks of the signature, the mirrored mode
// and the duplicate filter.
void prevzeti(Kontroly& k, Telefon& t);
void zrcadlo(Kontroly& k, Telefon& t);

}  // namespace kvelo::VlnaD2
