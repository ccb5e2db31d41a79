#pragma once

#include <QString>

namespace kvelo {

// The exclusive lock of the models folder that decides which process of the
// application downloads into it: an advisory flock on ".zamek", created
// 0644, never written and never deleted. The descriptor is closed on exec,
// so a child such as whisper-cli never carries the lock away.
class ZamekSlozky {
public:
    explicit ZamekSlozky(QString cesta);
    ~ZamekSlozky();

    ZamekSlozky(const ZamekSlozky&) = delete;
    ZamekSlozky& operator=(const ZamekSlozky&) = delete;

    // Takes the lock without waiting. True when it is held now, and also
    // when the lock file cannot be opened at all (the caller goes on
    // without a lock); false while another holder has it. A later call
    // reuses the open file.
    bool zkus();

    // Gives the lock up and closes the file; harmless when nothing is open.
    void uvolni();

    const QString& cesta() const { return cesta_; }

private:
    QString cesta_;
    int fd_ = -1;
};

}  // namespace kvelo
