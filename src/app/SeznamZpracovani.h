#pragma once

#include <QString>

namespace kvelo {

class ZverejnenyStav;

// The one writer of the published list of recordings in processing
// (ZverejnenyStav::zpracovavane): it publishes what the processing queue
// holds when a recording is queued through it, when asked, and when the
// queue reports a change. Whoever queues a recording or wants the list read
// again comes here; nobody else sets the field. Main thread.
class SeznamZpracovani {
public:
    explicit SeznamZpracovani(ZverejnenyStav& stav);

    // Queues the recording `id` and publishes the list at once, before the
    // queue reports the change.
    void zarad(const QString& id);
    // Publishes the queue's list as it is now.
    void obnov();
    // The queue reported a change: the list is published, and when a
    // recording came, went or changed its state, the library is read again;
    // progress alone changes no row of it.
    void priZmeneFronty();

private:
    ZverejnenyStav& stav_;
};

}  // namespace kvelo
