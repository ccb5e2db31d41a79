#include "TestovaciLog.h"

#include "core/Cesty.h"
#include "core/Log.h"

#include <QFile>

namespace kvelo::test {

namespace {

QString precti(qint64 od) {
    logVyprazdni();
    QFile soubor(Cesty::logSoubor());
    if (!soubor.open(QIODevice::ReadOnly)) {
        return {};
    }
    // A rotated log starts afresh and is shorter than the remembered end.
    if (od > soubor.size()) {
        od = 0;
    }
    soubor.seek(od);
    return QString::fromUtf8(soubor.readAll());
}

}  // namespace

TestovaciLog::TestovaciLog() {
    logVyprazdni();
    zacatek_ = QFile(Cesty::logSoubor()).size();
}

QString TestovaciLog::nove() const {
    return precti(zacatek_);
}

QString TestovaciLog::cely() {
    return precti(0);
}

}  // namespace kvelo::test
