#pragma once

#include <QString>
#include <QtGlobal>

namespace kvelo::test {

// The application log as tests read it. Lines reach the file through a
// queue, so every reading empties the queue first. A test that checks that
// something was NOT logged reads only what was written since its own start
// (nove()): other tests of the program may have logged that text before.
class TestovaciLog {
public:
    // Remembers where the log ends now.
    TestovaciLog();

    // What was written since; the whole log when it was rotated meanwhile.
    QString nove() const;

    // The whole log, also lines that other processes wrote to it.
    static QString cely();

private:
    qint64 zacatek_ = 0;
};

}  // namespace kvelo::test
