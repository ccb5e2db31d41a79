#pragma once

#include "processing/MereniStopy.h"
#include "store/Odstavec.h"
#include "store/Seance.h"
#include "store/Uctenka.h"

#include <QList>
#include <QString>

#include <optional>

// Filling a processed recording's receipt from the run's measurements and
// the saved transcript.
namespace kvelo {

// Words of the paragraphs: parts of each text between spaces and line
// breaks, empty parts not counted.
qint64 zpPocetSlov(const QList<Odstavec>& odstavce);

// What the run knows when the transcript is saved.
struct ZpPodkladyUctenky {
    std::optional<MereniStopy::Vysledek> mic;     // measurement of the mic pieces
    std::optional<MereniStopy::Vysledek> system;  // of the computer-sound pieces
    double oriznutoJa = 0;                        // seconds of sound past the limit
    double oriznutoOstatni = 0;
    QList<Odstavec> odstavce;     // of the saved transcript
    QString projekt;              // the saved transcript's project
    bool osobni = false;          // the in-person rule held for the assembled paragraphs
    QStringList neprepsaneStopy;  // tracks ("Já") with audio left out of recognition
};

// The receipt of the recording; `ted` stands for the end while the
// recording has none.
Uctenka zpVyplnUctenku(const Seance& seance, const ZpPodkladyUctenky& podklady,
                       const QDateTime& ted = Hodiny::tedUtc());

// The log line of a receipt: "Účtenka <id>: " and the summary, the project
// named only as DoLogu says, and the problems after " PROBLÉM: ".
QString zpRadekUctenky(const QString& id, const Uctenka& uctenka);

}  // namespace kvelo
