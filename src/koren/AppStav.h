#pragma once

#include "app/ModelyOken.h"
#include "app/ZpravyVrstev.h"
#include "app/ZverejnenyStav.h"
#include "app/popover/AkcePopoveru.h"

#include <QMetaObject>

#include <memory>
#include <vector>

namespace kvelo {

class DetektorHovoru;
class DotazModel;
class KnihovnaModel;
class NabidkaModel;
class SpravceModelu;
class ZvukovySystem;
struct Ovladace;

// The controllers' part of the application's composition root
// (koren/KorenAplikace.h makes it and starts it, and builds the rest of the
// application around it): it makes the published state the views read, the
// controllers that write it (koren/Ovladace.h), the models of the windows that
// answer a running recording and the signals the layers below report
// through (zapojOvladac() fills their hooks), connects them at start and
// hands each out. A view gets its window's model, which reads the state and
// calls the controllers for it (modelyOken(), napojKnihovnu()), never this
// object nor a controller; no controller reaches it. Main thread only.
class AppStav final {
public:
    // The one root, made on first use and kept to the end of the process;
    // throws std::logic_error when zapojOvladac() has not run yet.
    static AppStav& shared();

    ~AppStav();

    ZverejnenyStav& stav() { return stav_; }
    ZpravyVrstev& zpravy() { return zpravy_; }
    Ovladace& ovladace() { return *ovladace_; }
    // What the windows of a running recording are built from; the models
    // are made on the first call.
    ModelyOken modelyOken();
    // Gives the library window's model the published state and the
    // actions it asks of the application: recording by hand or into a
    // project through the recording's controller, and the processing
    // list's: a recording queued, imported or transcribed anew, a
    // transcript recognised anew, the failed recordings, and the list
    // published again after a recording was queued anew.
    void napojKnihovnu(KnihovnaModel& knihovna);
    // The popover's actions over the defaults (AkcePopoveru::vychozi()):
    // recording by hand, its stop and discard and the devices' names through
    // the recording's controller, a failed recording's retry through the
    // processing list, and the windows through the installed window port.
    // The composition root (koren/KorenAplikace.h) adds the update check
    // and the quit.
    AkcePopoveru akcePopoveru();

    // Connects the controllers to what the layers below and the
    // detection-mode setting report, and starts the processing list (which
    // puts unfinished recordings back into processing). The application
    // calls it once while launching, after zapojOvladac().
    void spust();

    // Gives the readiness check what it reads of the application and, in the
    // production build on real data, starts it.
    void spustPripravenost(SpravceModelu* modely);

    // For tests: the recorder on `zvuk` (without the system's sleep notices)
    // and the given detector in place of the real ones. Call zapojOvladac()
    // afterwards to hook them up.
    void nahradProTesty(std::shared_ptr<ZvukovySystem> zvuk,
                        std::unique_ptr<DetektorHovoru> detektor);
    // For tests: undoes spust(), so that the state again only publishes what
    // the hooks report, and stops the detector.
    void odpojProTesty();

private:
    friend void zapojOvladac();

    AppStav();
    // The root itself, for zapojOvladac() before it has marked its run.
    static AppStav& jedina();

    // Ends what spust() connected and scheduled.
    void zrusSledovani();

    ZverejnenyStav stav_;
    ZpravyVrstev zpravy_;
    std::unique_ptr<Ovladace> ovladace_;
    std::unique_ptr<NabidkaModel> nabidka_;
    std::unique_ptr<DotazModel> dotaz_;
    // Subscriptions made at start-up, kept for the whole run.
    std::vector<QMetaObject::Connection> sledovani_;
};

}  // namespace kvelo
