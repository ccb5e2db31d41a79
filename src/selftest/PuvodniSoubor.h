#pragma once

#include <QByteArray>
#include <QString>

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

}  // namespace kvelo
