#pragma once

#include "models/SouhrnModelu.h"

#include <QList>
#include <QString>

#include <optional>

namespace kvelo {

// What a button of the download panel asks for.
enum class AkceModelu { stahnout, pozastavit, pokracovat, zahodit, otevritUloziste, otevritWeb };

// The texts of the download panel per phase of the summary. The menu-bar
// model row uses the title too.
namespace TextyStahovani {

struct Tlacitko {
    QString nazev;
    AkceModelu akce;
    bool hlavni = false;  // the panel's main button
    bool operator==(const Tlacitko&) const = default;
};

struct Prubeh {
    QString vlevo;                  // "312 MB z 575 MB"
    std::optional<QString> vpravo;  // "Zbývá asi 2 min"
    bool operator==(const Prubeh&) const = default;
};

QString titulek(const SouhrnModelu& souhrn);
QString popis(const SouhrnModelu& souhrn);
std::optional<Prubeh> prubeh(const SouhrnModelu& souhrn);
QList<Tlacitko> tlacitka(const SouhrnModelu& souhrn);

}  // namespace TextyStahovani
}  // namespace kvelo
