#pragma once

#include "nahrady/PuvodniSoubor.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace kvelo {

// What the renders write into the redirected folders and the settings,
// taken out again: while one lives, every file and folder made in the
// support folder and, where samples may be saved there, in the transcripts
// folder is new and goes at its end; the files it changes there (the project
// list, the index, the header cache) and the settings domain are put back
// byte for byte, or removed when there were none. The log, which every mode
// writes, stays. A later start over the same folders then finds them as
// they were: no transcripts, projects or settings of the samples that would
// make it an existing install. Main thread; the library's queue is drained
// first, so that nothing it still had to write comes after.
class UklidSnimku {
public:
    // `vystup` is the renders' folder, which keeps what was written into it
    // wherever it lies.
    explicit UklidSnimku(const QString& vystup);
    ~UklidSnimku();
    UklidSnimku(const UklidSnimku&) = delete;
    UklidSnimku& operator=(const UklidSnimku&) = delete;

private:
    QString vystup_;
    QStringList koreny_;
    QSet<QString> pred_;
    std::vector<PuvodniSoubor> soubory_;
};

}  // namespace kvelo
