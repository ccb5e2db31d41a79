#pragma once

#include "core/OmezenyProud.h"
#include "core/PodrizenyProces.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <optional>

namespace kvelo {

// The outcome of one outside tool of the processing pipeline.
struct ZpVystup {
    // The exit status (the signal number when a signal ended it), or the
    // runner's own code: -1 not started, -2 time limit,
    // PrioritaPrepisu::kodPreruseno (-3) a recognition run that a starting
    // recording ended, kodPresahu (-4, core/Spust.h) an output past its
    // bound.
    int kod = 0;
    QString vystup;  // standard output, UTF-8 with invalid bytes replaced
    // Standard error (its last 64 kB, from a line's start, when it was
    // longer), or the runner's own error text.
    QString chyba;
    // A signal ended it and `kod` is that signal's number. Last, so that the
    // runner's own failures stay {kod, vystup, chyba}.
    bool signalem = false;
    // An output grew past its bound: `kod` is kodPresahu, the child was
    // ended, and `vystup` is only what was kept of it.
    bool vystupPresahl = false;
};

// The bounds of a run's two output streams (PodrizenyProces): by default
// the beginning of standard output up to 1 MiB and the last 64 kB of
// standard error.
struct ZpMeze {
    MezProudu vystup = MezProudu::zacatek(PodrizenyProces::nejvysVystupu);
    MezProudu chyby = MezProudu::konec(PodrizenyProces::nejvysChyb);
};

// Runs the pipeline's outside tools: ffprobe, ffmpeg, whisper-cli, claude.
//
// Shares the process machinery, the cleaned environment and the fixed search
// path with spust(); beyond it, `naRadek` gets every non-empty line of
// standard error (split at CR and LF) while the child runs, on the thread
// that runs the call, and `whisper` registers the child as a recognition run
// with PrioritaPrepisu, so that a recording can slow, stop or end it. The
// limit counts on the system's clock (core/Hodiny.h) and, for a recognition
// run, stands still while recognition is paused.
//
// After the limit the child is asked to terminate, killed 5 s later, and
// given 5 s more; readers that a grandchild keeps open cost at most 10 s.
// `vstup` is written to standard input, which is then closed; without it the
// child reads the end of its input at once. Each output stream is held
// within `meze`: a child that writes past a bound is ended as one that ran
// out of time is, and the run fails with kodPresahu and a sentence saying so
// at the end of `chyba`. Blocks the calling thread (never the main thread)
// and never throws.
ZpVystup zpSpust(const QString& program, const QStringList& argumenty,
                 const std::optional<QString>& vstup = std::nullopt, double limit = 60,
                 const std::optional<QString>& adresar = std::nullopt, bool whisper = false,
                 const std::function<void(const QString&)>& naRadek = {}, const ZpMeze& meze = {});

// Lines that a `naRadek` callback collects, kept under their own lock.
struct ZpRadky {
    std::mutex zamek;
    QStringList radky;

    void pridej(const QString& radek);
    QStringList snimek();
};

// A path for an ffmpeg or ffprobe argument: absolute, behind the file
// protocol, so that no name is ever taken for another protocol or an option.
QString zpProFfmpeg(const QString& cesta);

// The line of a tool's output that logs and error texts show: the last line
// that is not empty once trimmed, cut to its first 200 characters; empty
// when there is none.
QString zpPosledniRadek(const QString& text);

}  // namespace kvelo
