/*
 * Builds the UTF-8 message once, in the constructor, so that what() can return a pointer valid
 * while the exception lives.
 */
#include "aiconnect/PAChyba.h"

namespace kvelo {

PAChyba::PAChyba(QString zprava_, qint64 pozice_)
    : zprava(std::move(zprava_)), pozice(pozice_), popisUtf8(popis().toUtf8()) {}

QString PAChyba::popis() const {
    return QStringLiteral("%1 (bajt %2)").arg(zprava).arg(pozice);
}

const char* PAChyba::what() const noexcept {
    return popisUtf8.constData();
}

}  // namespace kvelo
