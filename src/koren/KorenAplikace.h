#pragma once

#include <QObject>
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
class ModelNastaveni;
class OvladacAktualizaci;
class OvladacListy;
class PAModelAplikace;
class PASluzbyPlochy;
class PolozkaListy;
class SledovaniIPhone;
class SpravceModelu;
class SpravceOken;
class StahovaniModeluModel;

// The tray application's composition root: the one place that builds it.
// It wires the controllers to the layers below (zapojOvladac() and
// AppStav, whose controllers and recording panels' models it starts), makes
// each window's model with the actions its window asks of the application
// (the library's, the settings', the speech model's download, the AI
// connection's, the popover's), installs the windows built from them as the
// controllers' window port, and makes the tray item, the model supervision,
// the update service and the phone's watcher. It decides nothing: what a
// request does is a controller's or a model's; the program entry starts it
// and hands it what the system reports. Main thread.
class KorenAplikace final : public QObject {
    Q_OBJECT

public:
    KorenAplikace();
    ~KorenAplikace() override;

    // The launch sequence, once, after the application object exists and
    // the start's own steps on the settings and folders have run: they
    // found an existing installation (`stavajici`) and whether the previous
    // run ended uncleanly (`necisty`).
    void spust(bool stavajici, bool necisty);
    // What runs first when the event loop has ended: the call detector and
    // the phone's watcher end, the helper processes are stopped. The rest of
    // the workers end after the root (ukonciVlakna).
    void priUkonceni();

    // What the system reports, as the program entry hands it on.
    // A quit request; `duvod` is the session's four-character reason when
    // the system ends the session. False when the user chose to keep
    // recording.
    bool ukoncit(std::optional<std::uint32_t> duvod = std::nullopt);
    // The terminate signal arrived.
    void priSIGTERM();
    // The global shortcut was pressed.
    void zkratka();
    // Kvelo was started again while it runs; `knihovna` when asked for the
    // library window.
    void znovuOtevreno(bool knihovna);
    // A notification was clicked: opens the library at its transcript.
    void kliknutoNaOznameni(const std::optional<QString>& id);
    // The application became the active one.
    void aktivovano();

    PolozkaListy* polozka() const { return polozka_.get(); }

private:
    // The settings window's model with the AI panel's, made on first use.
    ModelNastaveni& modelNastaveni();
    // The tray's popover with its model and every action.
    QWidget* vytvorPopover();

    // The controllers, with their hooks in the layers below in place before
    // anything else is made.
    AppStav& app_;
    std::unique_ptr<SpravceModelu> modely_;
    std::unique_ptr<StahovaniModeluModel> stahovaniModelu_;
    // The AI panel's model, made with the settings window's model and kept
    // for the whole run; the windows that show it go first.
    std::unique_ptr<PASluzbyPlochy> sluzbyAI_;
    std::unique_ptr<PAModelAplikace> pripojeniAI_;
    std::unique_ptr<SpravceOken> okna_;
    std::unique_ptr<DohledModelu> dohled_;
    std::unique_ptr<PolozkaListy> polozka_;
    std::unique_ptr<OvladacListy> lista_;
    std::unique_ptr<OvladacAktualizaci> aktualizace_;
    // Whether a recording runs, as the phone's watcher asks it from its
    // own thread.
    std::atomic<bool> nahravaProIPhone_ = false;
    std::unique_ptr<SledovaniIPhone> iphone_;
    QTimer uklidVerzi_;
    bool ukonceno_ = false;
};

}  // namespace kvelo
