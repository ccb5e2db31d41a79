#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace kvelo {

// What happens when a call is detected; stored as its raw text.
enum class RezimDetekce {
    odpocet,      // offer, then record after a countdown
    zeptat,       // only offer
    automaticky,  // record at once without asking
    vypnuto,      // off
};

QList<RezimDetekce> vsechnyRezimyDetekce();
QString textRezimu(RezimDetekce rezim);
// Exactly one of the raw texts; any other text is no mode.
std::optional<RezimDetekce> rezimZTextu(const QString& text);
// The label in the settings window.
QString popis(RezimDetekce rezim);

}  // namespace kvelo
