#pragma once

#include "core/Mutex.h"

#include <QString>

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <thread>

namespace kvelo {

// Tasks due at a time on the system's monotonic clock (Hodiny::monotonni),
// run one after another on a background thread of their own. A test moves
// the clock instead of waiting: the thread looks at the clock again in the
// short slices that a hand-moved clock asks for.
//
// Destroying it drops the tasks not yet due and ends the thread once the
// running task returned.
class CasovaFronta {
public:
    CasovaFronta();
    ~CasovaFronta();

    // What destruction does, at the application's quit: drops the tasks not
    // yet due and waits for the running one. Not from one of its own tasks.
    void ukonci();

    CasovaFronta(const CasovaFronta&) = delete;
    CasovaFronta& operator=(const CasovaFronta&) = delete;

    // Runs `ukol` on the background thread once `zaSekund` seconds have
    // passed; tasks due at the same time run in the order they were given.
    void pozdeji(double zaSekund, std::function<void()> ukol);

    // True on the background thread.
    bool jeNaFronte() const;

private:
    // Shared with the thread, which may outlive the object by the end of
    // the task it runs.
    struct Stav {
        Mutex zamek;
        std::condition_variable podminka;
        std::multimap<double, std::function<void()>> ukoly KVELO_GUARDED_BY(zamek);
        bool konec KVELO_GUARDED_BY(zamek) = false;
    };
    static void smycka(const std::shared_ptr<Stav>& stav);
    // Drops the tasks and tells the thread to end.
    void zastav();

    std::shared_ptr<Stav> stav_ = std::make_shared<Stav>();
    std::thread vlakno_;
};

}  // namespace kvelo
