#pragma once

#include "store/Barva.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kvelo {

// A project groups transcripts. Its name is its identity and, through the
// store's safe name, the name of its folder in the transcripts folder; its
// other data live in projekty.json (Projekty).
struct Projekt {
    QString nazev;
    QString popis;
    QStringList klicovaSlova;           // words that point to this project
    QString barva;                      // "#" and six hexadecimal digits
    std::optional<QString> slozkaZORV;  // kept and written back, no meaning here
    bool pripnuty = false;              // shown before the others
    bool duverny = false;               // hidden from AI clients

    bool operator==(const Projekt&) const = default;

    const QString& id() const { return nazev; }

    // The name under which transcripts without a project are shown, and their
    // folder. It has no entry in projekty.json and no record.
    static const QString nezarazeno;
};

}  // namespace kvelo
