#pragma once

#include <QByteArray>
#include <QProcess>

namespace kvelo::test {

// Ends a child a test started: asks it to terminate, and kills it when it
// has not ended within 3 s.
inline void ukonciProces(QProcess& proces) {
    if (proces.state() == QProcess::NotRunning) {
        return;
    }
    proces.terminate();
    if (!proces.waitForFinished(3000)) {
        proces.kill();
        proces.waitForFinished(3000);
    }
}

// An environment variable of this process as it was at construction, put
// back (or removed again) at destruction.
class ZalohaPromenne {
public:
    explicit ZalohaPromenne(const char* jmeno)
        : jmeno_(jmeno), mela_(qEnvironmentVariableIsSet(jmeno)), hodnota_(qgetenv(jmeno)) {}
    ~ZalohaPromenne() {
        if (mela_) {
            qputenv(jmeno_, hodnota_);
        } else {
            qunsetenv(jmeno_);
        }
    }

    ZalohaPromenne(const ZalohaPromenne&) = delete;
    ZalohaPromenne& operator=(const ZalohaPromenne&) = delete;

private:
    const char* jmeno_;
    bool mela_;
    QByteArray hodnota_;
};

}  // namespace kvelo::test
