#pragma once

#include "platform/zvuk/ZvukoveOvladani.h"
#include "platform/zvuk/ZvukovySystem.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

namespace kvelo {

class Nahravac;

// Proves that the computer's sound reaches the recording: plays a short tone
// twice on the default output and watches the level of the computer-sound
// track until the tone shows up or time runs out. When the application is
// idle it records with a temporary recorder of its own into a private
// temporary folder; while the application records it only reads that
// recording's level. One object per run. Main thread.
class KontrolaTicha final : public QObject {
public:
    // Starts one tone without waiting for it; destroying the result cuts it
    // off. Null, with `chyba` filled in, when it could not start.
    using PrehravacTonu =
        std::function<std::unique_ptr<ZvukoveOvladani::Prehravani>(QString& chyba)>;

    struct Zdroje {
        std::shared_ptr<ZvukovySystem> zvuk;
        // The computer-sound level of the application's running recording;
        // none while the application does not record.
        std::function<std::optional<float>()> urovenAplikace;
        PrehravacTonu ton;
        // Where the temporary folder of the own recorder goes.
        QString docasnaSlozka;
    };

    // Seconds from the start at which the first and the second tone start.
    static constexpr std::array<double, 2> casyTonu{1.2, 3.0};
    static constexpr int tikMs = 50;
    // A level at or above it after the first tone started is the tone heard.
    static constexpr float prahSlyseni = 0.3F;
    // Without the tone heard, the check ends with false at the first tick
    // at or after this.
    static constexpr double limit = 5.5;
    static inline const QString predponaSlozky = QStringLiteral("kvelo-pruvodce-kontrola-");

    explicit KontrolaTicha(Zdroje zdroje);
    // Cleans up without reporting.
    ~KontrolaTicha() override;

    // `uroven` gets the computer-sound level at every tick, `hotovo` once at
    // the end (true: heard), unless the check is cleaned up first.
    void spust(std::function<void(double)> uroven, std::function<void(bool)> hotovo);
    // Stops everything the check started and removes its temporary files,
    // without reporting. Harmless when run again.
    void uklid();
    // The result will never be reported.
    void zapomenVysledek() { hotovo_ = {}; }

    // The tone on the default output: a short sine at 0.6 of full scale,
    // played in this process through the sound server.
    static PrehravacTonu tonNaVychozimVystupu();

private:
    void tikni();
    void zahrajTon();
    void skonci(bool slyseno);

    Zdroje zdroje_;
    std::unique_ptr<Nahravac> nahravac_;
    std::optional<QString> slozka_;
    QTimer* casovac_ = nullptr;
    std::vector<std::unique_ptr<ZvukoveOvladani::Prehravani>> prehravace_;
    std::function<void(double)> uroven_;
    std::function<void(bool)> hotovo_;
    QElapsedTimer start_;
    std::size_t tonu_ = 0;
    bool slyseno_ = false;
};

}  // namespace kvelo
