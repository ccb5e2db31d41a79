#pragma once

#include "updates/BehAktualizace.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

namespace kvelo {

// The application's updates: a scheduled check that only tells the
// application about a waiting release, with a notification unless Kvelo is
// busy, and never runs while it is busy; a check the user asks for, which
// installs (waiting while the application is busy) and starts the new
// version; and the application's quit after that. Main thread.
class SpravceAktualizaci : public QObject {
public:
    struct Hlaseni {
        // A newer release waits for the user's click: its version.
        std::function<void(const QString& verze)> nalezena;
        // The new version has been installed and started: quit now.
        std::function<void()> ukoncit;
        // A desktop notification to post, neither loud nor tied to a
        // transcript.
        std::function<void(const QString& titulek, const QString& text)> oznam;
        // The release found no longer waits: the user opened the update, or
        // its run ended.
        std::function<void()> vyrizena;
        // The panel shows no tray icon: the notification sends the user to
        // the menu's window instead. None: the icon is there.
        std::function<bool()> bezListy;
    };

    // The first scheduled check after start, then the interval between them.
    static constexpr int prvniKontrolaMs = 60'000;
    static constexpr int intervalMs = 24 * 3600 * 1000;

    explicit SpravceAktualizaci(Hlaseni hlaseni, QObject* rodic = nullptr);

    // Starts the schedule and logs the start. Call once.
    void spust();
    void zkontrolujNaPozadi();
    void zkontrolujRucne();
    // No run is under way, so a check may start now.
    bool lzeZkontrolovat() const { return !beh_; }

private:
    std::optional<BehAktualizace::Volby> volby(bool instalovat) const;
    void dokonceno(int kod, bool rucne);
    void vyrizena();

    Hlaseni hlaseni_;
    QTimer plan_;
    std::unique_ptr<BehAktualizace> beh_;
};

namespace Aktualizace {

// The application's start of updates: in the production build with feed and
// key, creates the manager (once) and starts it; in the production build
// without them logs why there are none; elsewhere nothing.
SpravceAktualizaci* spust(SpravceAktualizaci::Hlaseni hlaseni);

}  // namespace Aktualizace
}  // namespace kvelo
