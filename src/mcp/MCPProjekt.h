#pragma once

#include <QString>
#include <QStringList>

namespace kvelo {

// One project as AI sees it: from the project list, a folder of the
// transcripts folder, the transcripts' own project names, or the unassigned
// pseudo-project.
struct MCPProjekt {
    QString nazev;
    QString popis;
    QStringList klicovaSlova;
    // The transcripts folder and the project's safe folder name, whether or
    // not the folder exists.
    QString slozka;
    // The visible transcripts that belong to it.
    int pocet = 0;

    friend bool operator==(const MCPProjekt&, const MCPProjekt&) = default;
};

}  // namespace kvelo
