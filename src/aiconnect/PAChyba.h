#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace kvelo {

// A failure of reading or editing a client's configuration file: a Czech
// message and the byte offset it refers to.
class PAChyba : public std::exception {
public:
    PAChyba(QString zprava, qint64 pozice);

    QString zprava;
    qint64 pozice = 0;

    // "<zprava> (bajt <pozice>)", the form the user sees.
    QString popis() const;
    const char* what() const noexcept override;

private:
    QByteArray popisUtf8;
};

// Failures of the JSON and JSONC reader and of the JSON edits.
class PAJsonChyba : public PAChyba {
public:
    using PAChyba::PAChyba;
};

// Failures of the TOML reader and of the TOML edits.
class PATomlChyba : public PAChyba {
public:
    using PAChyba::PAChyba;
};

}  // namespace kvelo
