#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

class QWidget;

namespace kvelo {

class AppStav;
class DohledModelu;
class PAModelAplikace;
class PASluzbyPlochy;
class GlobalniZkratka;
class PolozkaListy;
class SledovaniIPhone;
class SpravceAktualizaci;
class SpravceModelu;
class SpravceOken;
class SpravceSezeni;
class StahovaniModeluModel;
class VypnutiSystemu;

// The spine of the tray application: it brings the application up in a
// fixed order, installs the application's windows as the controller's
// window port for as long as it lives, answers quit requests (asking while a
// recording runs) and takes the application down. Main thread.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    explicit AppDelegate(QObject* rodic = nullptr);
    ~AppDelegate() override;

    // The launch sequence, once, after the application object exists.
    void spust();

    // A quit request; `duvod` is the session's four-character reason when
    // the system ends the session. False when the user chose to keep
    // recording.
    bool ukoncit(std::optional<std::uint32_t> duvod = std::nullopt);
    // What runs first when the event loop has ended: the call detector and
    // the phone's watcher end, the helper processes are stopped. The rest of
    // the workers end after the delegate (ukonciVlakna).
    void priUkonceni();

    PolozkaListy* polozka() const { return polozka_.get(); }
    SpravceModelu& modely() { return *modely_; }

    // The global shortcut's action: stops a running recording, else starts
    // one of the offered call or by hand.
    void zkratka();
    // Kvelo was started again while it runs: opens the library window
    // (unless the guide is open) when asked, else the popover.
    void znovuOtevreno(bool knihovna);
    // A notification was clicked: opens the library at its transcript.
    void kliknutoNaOznameni(const std::optional<QString>& id);

    // The tray's popover with every action wired to the application.
    QWidget* vytvorPopover();

private:
    // The desktop shows no tray item: says so and shows the popover.
    void bezListy();
    void instalujSIGTERM();
    void priSIGTERM();

    std::unique_ptr<SpravceModelu> modely_;
    std::unique_ptr<StahovaniModeluModel> stahovaniModelu_;
    // The AI panel's model, made with the settings window's model and kept
    // for the whole run; the windows that show it go first.
    std::unique_ptr<PASluzbyPlochy> sluzbyAI_;
    std::unique_ptr<PAModelAplikace> pripojeniAI_;
    std::unique_ptr<SpravceOken> okna_;
    std::unique_ptr<DohledModelu> dohled_;
    std::unique_ptr<PolozkaListy> polozka_;
    std::unique_ptr<GlobalniZkratka> zkratka_;
    std::unique_ptr<SpravceAktualizaci> aktualizace_;
    // Whether a recording runs, as the phone's watcher asks it from its
    // own thread.
    std::atomic<bool> nahravaProIPhone_ = false;
    std::unique_ptr<SledovaniIPhone> iphone_;
    std::unique_ptr<QSocketNotifier> zdrojSIGTERM_;
    std::unique_ptr<SpravceSezeni> sezeni_;
    std::unique_ptr<VypnutiSystemu> vypnuti_;
    QTimer uklidVerzi_;
    bool ukonceno_ = false;
};

// The quit reason of the desktop session's end, as the quit rule knows
// them: a log-out, or one without asking when the session manager lets no
// application ask the user.
std::uint32_t duvodKonceSezeni(bool smiSeZeptat);

}  // namespace kvelo
