#pragma once

#include "core/Mutex.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <thread>

namespace kvelo {

// A serial queue: tasks run one after another, in the order they were
// queued, on one worker thread of its own, labelled for debuggers and logs
// ("com.kvelo.mac.log", …). Any thread may queue tasks.
//
// Destroying the queue runs the tasks already queued and then ends the
// worker. A queue that serves the whole process is ended with ukonci() at the
// application's quit, in the order its users need, before static
// destruction takes down what its tasks use.
class SeriovaFronta {
public:
    // What ukonci() does with the tasks queued and not yet started.
    enum class Zbytek {
        dokoncit,  // runs them first, as destruction does
        zahodit,   // drops them: only the running task is waited for
    };

    explicit SeriovaFronta(QString stitek);
    ~SeriovaFronta();

    SeriovaFronta(const SeriovaFronta&) = delete;
    SeriovaFronta& operator=(const SeriovaFronta&) = delete;

    const QString& stitek() const { return stitek_; }

    // Queues the task and returns at once. The task handles its own
    // failures: an exception that leaves it ends the process. Once the queue
    // has ended, the task is dropped without running.
    void async(std::function<void()> ukol);

    // Queues the task and waits until it has run. Called from a task of this
    // same queue it would wait for itself forever: that is a programming
    // error and throws std::logic_error instead. An exception of the task
    // reaches the caller. Once the queue has ended, or when it drops the
    // task while ending, it returns without the task having run.
    void sync(const std::function<void()>& ukol);

    // Ends the queue: deals with the queued tasks as `zbytek` says, waits
    // for the running one and ends the worker; from then on the queue runs
    // nothing. Any thread but the queue's own (std::logic_error); a second
    // call returns at once.
    void ukonci(Zbytek zbytek);

    // True on this queue's worker thread.
    bool jeNaFronte() const;

    // True once ukonci() has begun: no queued task starts any more.
    bool konci() const;

    // What sync() does for any queue: hands `ukol` to `zarad` wrapped in a
    // task that reports back, waits for it, and passes its exception on. A
    // wrapper that the queue destroys unrun ends the wait too.
    static void pockej(const std::function<void(std::function<void()>)>& zarad,
                       const std::function<void()>& ukol);

    // Hands a result back to the main thread: runs the task there from the
    // event loop. Without an application object nothing runs it, so it is
    // dropped.
    static void naHlavnimVlakne(std::function<void()> ukol);

private:
    void smycka();

    const QString stitek_;
    mutable Mutex zamek_;
    std::condition_variable podminka_;
    std::deque<std::function<void()>> ukoly_ KVELO_GUARDED_BY(zamek_);
    bool konec_ KVELO_GUARDED_BY(zamek_) = false;
    // Ended by ukonci(): tasks queued from then on are dropped.
    bool ukonceno_ KVELO_GUARDED_BY(zamek_) = false;
    std::thread vlakno_;
};

}  // namespace kvelo
