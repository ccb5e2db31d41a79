#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kvelo {

// A file's bytes as a suite found them, put back byte for byte when the suite
// is done with it, however its checks went.
class PuvodniSoubor {
public:
    explicit PuvodniSoubor(QString cesta);

    // Writes the bytes back atomically (private, 0600), or removes the file
    // when there was none. Errors are ignored: the suite's checks already
    // report what went wrong.
    void vrat() const;

private:
    QString cesta_;
    std::optional<QByteArray> obsah_;
};

// The versions that the store keeps of a suite's sample transcripts when a
// save goes through: put back to what there was before the suite, so that a
// save that should have been refused leaves nothing behind either.
class PuvodniVerze {
public:
    explicit PuvodniVerze(const QStringList& ids);

    // Removes the version folders of the ids that had none, and the versions
    // folder itself when there was none.
    void vrat() const;

private:
    QStringList nove_;
    bool korenByl_ = false;
};

}  // namespace kvelo
