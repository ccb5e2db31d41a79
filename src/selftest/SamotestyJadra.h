#pragma once

#include "mcp/MCPNastroj.h"

#include <QList>
#include <QString>
#include <QStringList>

// The core suites of the built-in self-tests. Each runs the production code
// of its area on sample values, returns its failure texts in the order of its
// checks (empty: passed) and never throws. Those that need files work only
// inside the folders named by KVELO_KNIHOVNA and KVELO_PODPORA and remove
// what they made.
namespace kvelo {

// The user's home folder that the suites' sample paths are built under; they
// never read or write there.
inline const QString domovVzorku = QStringLiteral("/Users/nekdo");

// The transcript file format, safe names, time stamps, ids and the log's
// append primitive.
QStringList samotestModelu();

// Identity, settings migration, launch at login, temporary locations, the
// crash watchdog, the default transcripts folder and recovery rules.
QStringList samotestMigrace();

// Files a sync service has not downloaded: listed from the header cache,
// never read, never saved over.
QStringList samotestOdlozenych();

// Holding back an update install while the application is busy. Runs the
// event loop for about 4.8 s.
QStringList samotestAktualizaci();

// The test-run guard and the store's library boundary.
QStringList samotestOddelenychDat();

// The controller's pure decisions: follow-up calls, the test recording, the
// status icon and quit reasons.
QStringList samotestRizeni();

// Pinning, colours and deleting projects of the running process's library.
// Does nothing without KVELO_KNIHOVNA.
QStringList samotestProjektu();

// What turns a recording into a transcript: the recogniser's output, echo
// de-duplication, hallucination and loop filters, paragraphs, naming,
// prompts, and the mix and time axis of the audio. Writes only into the
// system's temporary folder and removes what it wrote.
QStringList samotestZpracovani();

// The audio toolkit that stands in for the ffmpeg program: recognising,
// converting, mixing, levelling and limiting, on tones it writes into its own
// temporary folder.
QStringList samotestZvuku();

namespace MCPServer {

// The tool table and the read-only mode.
QStringList samotestJenCist();

// The access rules for confidential projects, the tools' answers, the
// JSON-RPC core and the prompts, on a sample library in the separated
// transcripts folder. The second form calls the tools of `nastroje` instead
// of the server's own, so that a check can be shown to catch a broken tool.
QStringList samotestKontroly();
QStringList samotestKontroly(const QList<MCPNastroj>& nastroje);

}  // namespace MCPServer
}  // namespace kvelo
