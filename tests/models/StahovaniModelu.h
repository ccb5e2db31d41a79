#pragma once

#include "ServerModelu.h"
#include "TestovaciHodiny.h"
#include "models/SpravceModelu.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

namespace kvelo {

// Readable failures of state comparisons.
void PrintTo(const StavModelu& stav, std::ostream* os);

}  // namespace kvelo

namespace kvelo::test {

// A models folder, a loopback server with the model files, and managers
// over them whose surroundings the test controls: free space answers nothing
// until set, no older folders, no network or wake sources, and every wait
// before a retry recorded.
class StahovaniModelu : public ::testing::Test {
protected:
    void SetUp() override;

    // A model of `velikost` random bytes served at the address of the fault
    // mode `rezim`.
    ModelWhisper model(const QString& id, qint64 velikost, const QString& rezim = {},
                       quint32 semeno = 1);

    std::unique_ptr<SpravceModelu> spravce(const QList<ModelWhisper>& modely);

    // Pumps the event loop until `hotovo` holds (a test guard of 30 s real
    // time). With `hodiny`, the test clock moves on meanwhile so that waits
    // before retries pass.
    template <typename Podminka>
    bool dokud(Podminka hotovo, TestovaciHodiny* hodiny = nullptr) {
        QElapsedTimer straz;
        straz.start();
        while (!hotovo()) {
            if (straz.elapsed() > 30'000) {
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (hodiny) {
                hodiny->posun(0.25);
            }
        }
        return true;
    }

    // Starts the ensure task and waits for its end.
    bool dobehni(SpravceModelu& spravce, TestovaciHodiny* hodiny = nullptr) {
        spravce.spust();
        return dokud([&] { return !spravce.bezi(); }, hodiny);
    }

    // The kinds of states a model went through, repeats of a kind removed.
    std::vector<StavModelu::Druh> prubeh(const QString& id) const;

    std::vector<int> prodlevy() const {
        const std::lock_guard<std::mutex> drzeni(*zamek_);
        return prodlevy_;
    }

    QString zdroj_;
    QString slozka_;
    std::unique_ptr<ServerModelu> server_;
    SpravceModelu::Prostredi prostredi_;
    QHash<QString, std::vector<StavModelu>> historie_;

private:
    std::shared_ptr<std::mutex> zamek_ = std::make_shared<std::mutex>();
    std::vector<int> prodlevy_;
};

}  // namespace kvelo::test
