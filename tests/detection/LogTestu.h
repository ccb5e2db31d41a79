#pragma once

#include "TestovaciSoubory.h"
#include "core/Cesty.h"
#include "core/Log.h"

#include <QString>

namespace kvelo::test {

// The lines the program logs from the moment this object is made (the test
// home's log file is shared by every test of the program).
class LogTestu {
public:
    LogTestu() : od_(cely().size()) {}
    QString novy() const { return cely().mid(od_); }

private:
    static QString cely() {
        logVyprazdni();
        return QString::fromUtf8(prectiSoubor(Cesty::logSoubor()));
    }
    qsizetype od_;
};

}  // namespace kvelo::test
