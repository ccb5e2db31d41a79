#pragma once

#include "store/Prepis.h"
#include "store/Seance.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace kvelo {

// What the library window asks of the application besides the library:
// recording, the processing queue and the other windows. The application's
// root fills the recording and the queue (AppStav::napojKnihovnu), the
// window the other windows from the window port; tests of the views alone
// and the renders leave it empty, and a control whose action is empty is
// off.
struct KNAplikace {
    std::function<void()> prepniNahravani;
    std::function<void(const QString& projekt)> nahrajDoProjektu;
    std::function<void()> otevriNastaveni;
    std::function<void(const QString& popis)> nahlasProblem;
    std::function<void(const QString& id)> zkusZnovu;
    // The processing queue took a recording again: the application
    // publishes the processing list.
    std::function<void()> zarazeno;
    // Imports one recording file into the processing queue, into the
    // project when one is given; called off the main thread. False, with
    // `chyba` filled in, when the file could not be imported.
    using Import = std::function<bool(const QString& soubor,
                                      const std::optional<QString>& projekt, QString& chyba)>;
    Import importuj;
    // Queues a transcript's recording to be transcribed again.
    using PrepisZnovu = std::function<void(const Prepis& prepis, bool cele)>;
    PrepisZnovu prepisZnovu;
    // Finds a transcript's project (and title) again in the background;
    // `hotovo` gets the saved transcript, or nothing, on the main thread.
    using RozpoznejZnovu = std::function<void(const Prepis& prepis,
                                              std::function<void(std::optional<Prepis>)> hotovo)>;
    RozpoznejZnovu rozpoznejZnovu;
    // The processing queue's failed recordings of the last days, which the
    // processing list shows besides the queue's; called off the main
    // thread.
    std::function<QList<Seance>()> nepovedene;
};

}  // namespace kvelo
