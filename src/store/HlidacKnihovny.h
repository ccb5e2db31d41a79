#pragma once

#include <QString>

namespace kvelo {

// Tells whether anything in a folder tree changed since it was armed, as
// the kernel reports it (inotify): a library of ten thousand files that
// nothing touched is then known unchanged without asking each file for its
// status. It answers only where the kernel sees every change, on a local
// file system; on a network or user-space one (NFS, SMB, FUSE) a change
// made on another machine raises no event, and the caller asks the files.
// Nor does it answer for a tree with a file reached through a link or with a
// second name (a hard link): written under its other name, it raises no
// event here.
// Used by one thread at a time.
class HlidacKnihovny {
public:
    HlidacKnihovny() = default;
    ~HlidacKnihovny();
    HlidacKnihovny(const HlidacKnihovny&) = delete;
    HlidacKnihovny& operator=(const HlidacKnihovny&) = delete;

    // Watches `koren` and every folder below it (hidden ones left out, as
    // the library's walk leaves them) from now on, forgetting any earlier
    // watch. Arm it before walking the files: what changes during the walk
    // or after it then shows in bezZmeny.
    void sleduj(const QString& koren);
    // True only when the watch is of `koren` (the library may have moved
    // since), holds every folder, all on local file systems, and nothing was
    // created, written, changed, moved or removed in them since sleduj. Once
    // it has said false it stays false until armed again.
    bool bezZmeny(const QString& koren);

private:
    void zrus();

    int fd_ = -1;
    QString koren_;
};

}  // namespace kvelo
