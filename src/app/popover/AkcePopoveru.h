#pragma once

#include "store/Prepis.h"
#include "store/Seance.h"

#include <QList>
#include <QString>

#include <functional>

namespace kvelo {

// What the popover's controls do beyond the state object's fields: the
// recording's start and stop, the windows and programs they open. The one
// who makes the popover fills them (the tray in the application, a test
// with its own recorders); an empty one does nothing. Actions that open a
// window or another program run after the popover has closed.
struct AkcePopoveru {
    // Starts a recording by hand: the offered call, else the detector's
    // active one, else none (the record button, a notice's retry).
    std::function<void()> nahrat;
    // Stops the recording and hands it on for processing, without a limit.
    std::function<void()> zastavit;
    // Moves the recording to the Trash without a transcript.
    std::function<void()> zahodit;
    // The name of the device the recording takes its sound from, the
    // microphone (`vstup`) or the computer's output, for the meters'
    // tooltips; empty when unknown.
    std::function<QString(bool vstup)> nazevZarizeni;
    std::function<void()> otevriNastaveni;
    // The library window with no transcript selected.
    std::function<void()> otevriKnihovnu;
    // The library window with that transcript selected.
    std::function<void(const QString& id)> otevriPrepis;
    // The file manager with that file selected.
    std::function<void(const QString& cesta)> zobrazitSoubor;
    // The transcript's text onto the clipboard.
    std::function<void(const Prepis& prepis)> kopirujPrepis;
    // The first-run wizard: from its first step, or where the user left it.
    std::function<void(bool odZacatku)> otevriPruvodce;
    // The wizard is still due but has stopped opening by itself, so the
    // footer offers to finish it; an existing installation never is.
    std::function<bool()> dokoncitNastaveni;
    // Updates are offered in the footer: a production build with an update
    // service configured.
    std::function<bool()> aktualizace;
    // A check for updates that the user asked for.
    std::function<void()> zkontrolujAktualizace;
    // Asks the application to end.
    std::function<void()> ukoncit;
    std::function<void()> otevriPovoleni;
    // The problem report with a description of the problem.
    std::function<void(const QString& popis)> nahlasit;
    // Queues a failed recording again and publishes the processing list.
    std::function<void(const QString& id)> zaradZnovu;
    // Every recording on disk, latest first (a background thread reads it).
    std::function<QList<Seance>()> vsechnySeance;

    // The disk as it is, the settings and reports by their programs; the
    // recording's start, stop, discard and device names stay empty for the
    // one who owns the recording lifecycle, and the retry for the one who
    // owns the processing list.
    static AkcePopoveru vychozi();
};

}  // namespace kvelo
