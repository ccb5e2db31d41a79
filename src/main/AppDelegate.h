#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace kvelo {

class GlobalniZkratka;
class KorenAplikace;
class SpravceSezeni;
class VypnutiSystemu;

// The tray application's entry: it makes the application's composition
// root, runs the start's own steps and starts the root, and hands it what
// the system reports: the terminate signal, the desktop session's end, the
// machine's shut-down, the global shortcut, a clicked notification, the
// application's activation and a second start. Main thread.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    explicit AppDelegate(QObject* rodic = nullptr);
    ~AppDelegate() override;

    // The launch sequence, once, after the application object exists.
    void spust();
    // What runs first when the event loop has ended (KorenAplikace).
    void priUkonceni();
    // Kvelo was started again while it runs (KorenAplikace).
    void znovuOtevreno(bool knihovna);

private:
    void instalujSIGTERM();
    void priSIGTERM();

    std::unique_ptr<KorenAplikace> koren_;
    std::unique_ptr<GlobalniZkratka> zkratka_;
    std::unique_ptr<QSocketNotifier> zdrojSIGTERM_;
    std::unique_ptr<SpravceSezeni> sezeni_;
    std::unique_ptr<VypnutiSystemu> vypnuti_;
};

// The quit reason of the desktop session's end, as the quit rule knows
// them: a log-out, or one without asking when the session manager lets no
// application ask the user.
std::uint32_t duvodKonceSezeni(bool smiSeZeptat);

}  // namespace kvelo
