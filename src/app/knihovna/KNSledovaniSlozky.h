#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <functional>

namespace kvelo {

// Watches the transcripts folder and its project folders while the library
// window lives, so that what a sync service, an MCP server process or the
// user in a file manager adds, renames, replaces or removes shows without a
// restart. A burst of changes (a sync writing many files, one save with its
// version and INDEX.md) calls `zmena` once, when the folder has been quiet
// for a moment. Main thread only.
class KNSledovaniSlozky final : public QObject {
    Q_OBJECT

public:
    // How long the folder must be quiet before `zmena` runs.
    static constexpr int klidMs = 400;

    explicit KNSledovaniSlozky(std::function<void()> zmena, QObject* rodic = nullptr);

private:
    // Watches the transcripts folder in force and every folder in it now
    // (hidden ones hold no transcripts):
    // project folders come and go, and the folder setting may change.
    void sleduj();

    std::function<void()> zmena_;
    QFileSystemWatcher hlidac_;
    QTimer klid_;
};

}  // namespace kvelo
