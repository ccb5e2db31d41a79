#pragma once

#include "Cekani.h"
#include "ServerModelu.h"
#include "TestovaciHodiny.h"
#include "models/SpravceModelu.h"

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

    // Pumps the event loop until `hotovo` holds. With `hodiny`, the test
    // clock moves on meanwhile so that waits before retries pass.
    template <typename Podminka>
    bool dokud(Podminka hotovo, TestovaciHodiny* hodiny = nullptr) {
        return dockejSUdalostmi([&] {
            if (hotovo()) {
                return true;
            }
            if (hodiny) {
                hodiny->posun(0.25);
            }
            return false;
        });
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
