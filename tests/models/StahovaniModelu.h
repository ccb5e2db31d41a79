#pragma once

#include "Cekani.h"
#include "ServerModelu.h"
#include "TestovaciHodiny.h"
#include "models/SpravceModelu.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace kvelo {

// Readable failures of state comparisons.
void PrintTo(const StavModelu& stav, std::ostream* os);

}  // namespace kvelo

namespace kvelo::test {

// A second Kvelo process (kvelo_models_pomocnik) that keeps the models of
// `katalog` ready in `slozka`, with KVELO_PODPORA when `podpora` is given.
// `vDiteti` runs in the child before the program starts, to set its limits.
std::unique_ptr<QProcess> pomocnik(const QList<ModelWhisper>& katalog, const QString& slozka,
                                   const QString& podpora = {}, std::function<void()> vDiteti = {});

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
