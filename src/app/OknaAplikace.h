#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace kvelo {

// The one way the controller and the views reach the application's windows:
// the library, settings, the first-run guide, the problem report, the
// permission window, the popover's visibility and the two floating panels
// (the call offer and the question of a running recording). The interface
// implements it once (ui/okna/SpravceOken.h) and the application's root installs
// it before the controller starts; tests install a recording substitute.
// Every member runs on the main thread.
class OknaAplikace {
public:
    virtual ~OknaAplikace() = default;

    // Opens the library window, selecting the transcript `vybrat` when given.
    virtual void otevriKnihovnu(const std::optional<QString>& vybrat) = 0;
    virtual void otevriNastaveni() = 0;
    // The first-run guide, from its first step when `odZacatku`.
    virtual void otevriPruvodce(bool odZacatku) = 0;
    // The problem report, its description filled with `popis`.
    virtual void otevriHlaseni(const QString& popis) = 0;
    // The permission window, with the post-update wording when `poMigraci`;
    // an open one only comes forward.
    virtual void otevriPovoleni(bool poMigraci) = 0;

    // The tray's popover is on screen.
    virtual bool popoverJeVidet() const = 0;
    // The first-run guide's window is open.
    virtual bool pruvodceJeOtevreny() const = 0;

    // Whether the application may quit now: false while a window holds work
    // the user has not decided about (an unsaved edit), after asking them;
    // `pak` runs once such a window has finished what they chose to keep.
    virtual bool smiUkoncit(std::function<void()> pak) = 0;

    // The call-offer panel for ZverejnenyStav::nabidka().
    virtual void ukazNabidku() = 0;
    virtual void skryjNabidku() = 0;
    // The question panel for ZverejnenyStav::dotaz().
    virtual void ukazDotaz() = 0;
    virtual void skryjDotaz() = 0;
};

// Installs `okna` as the application's windows (none uninstalls) and gives
// back the one installed before. Main thread.
OknaAplikace* nainstalujOkna(OknaAplikace* okna);

// The installed windows; throws std::logic_error naming nainstalujOkna()
// and `co`, the reader, when none is installed, so an entry that forgot it
// fails at once instead of running with its windows silently missing.
OknaAplikace& oknaAplikace(const char* co);

// Whether the controllers open the permission window and the question panel
// of their own accord now: in the production build on real data only
// (Identita::ostryProvoz()), unless a test decided otherwise.
bool oteviraOkna();
// For tests: whether the controllers open those windows of their own
// accord; none goes back to the rule above.
void nastavOknaProTesty(std::optional<bool> otevira);

// Whether the first-run guide's window is open, as the installed windows
// say. While it is, the guide takes care of the speech model, so nobody else
// reports the model as missing, and nobody calls the user back to a guide
// already on screen. Without windows (a mode or a test that installed none)
// no guide is open. Main thread.
bool pruvodceOtevreny();

// Whether the first-run guide opens by itself at start: in the production
// build; a test build only when a test asks for it (KVELO_TEST_PRUVODCE), so
// that other tests meet no window of it.
bool pruvodceSeOteviraSam();

// Whether Kvelo started again while it runs opens the library window: not
// over an open wizard, which stays in front.
bool otevritKnihovnuZnovu(bool pruvodceOtevreny);

}  // namespace kvelo
