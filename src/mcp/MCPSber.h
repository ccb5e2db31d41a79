#pragma once

#include <QStringList>

namespace kvelo {

// What one tool call touched, for its AI access journal record. A fresh
// collector is handed to every tool run and read right after it.
struct MCPSber {
    // Ids of the transcripts the tool returned or changed, in that order.
    QStringList ids;
    // The call asked for something in a confidential project.
    bool duverny = false;

    template <typename Prepisy>
    void dotceno(const Prepisy& prepisy) {
        for (const auto& prepis : prepisy) {
            ids.append(prepis.id);
        }
    }
};

}  // namespace kvelo
