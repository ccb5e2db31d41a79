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
// worker; a queue that serves the whole process is simply never destroyed.
class SeriovaFronta {
public:
    explicit SeriovaFronta(QString stitek);
    ~SeriovaFronta();

    SeriovaFronta(const SeriovaFronta&) = delete;
    SeriovaFronta& operator=(const SeriovaFronta&) = delete;

    const QString& stitek() const { return stitek_; }

    // Queues the task and returns at once. The task handles its own
    // failures: an exception that leaves it ends the process.
    void async(std::function<void()> ukol);

    // Queues the task and waits until it has run. Called from a task of this
    // same queue it would wait for itself forever: that is a programming
    // error and throws std::logic_error instead. An exception of the task
    // reaches the caller.
    void sync(const std::function<void()>& ukol);

    // True on this queue's worker thread.
    bool jeNaFronte() const;

    // What sync() does for any queue: hands `ukol` to `zarad` wrapped in a
    // task that reports back, waits for it, and passes its exception on.
    static void pockej(const std::function<void(std::function<void()>)>& zarad,
                       const std::function<void()>& ukol);

    // Hands a result back to the main thread: runs the task there from the
    // event loop. Without an application object nothing runs it, so it is
    // dropped.
    static void naHlavnimVlakne(std::function<void()> ukol);

private:
    void smycka();

    const QString stitek_;
    Mutex zamek_;
    std::condition_variable podminka_;
    std::deque<std::function<void()>> ukoly_ KVELO_GUARDED_BY(zamek_);
    bool konec_ KVELO_GUARDED_BY(zamek_) = false;
    std::thread vlakno_;
};

}  // namespace kvelo
