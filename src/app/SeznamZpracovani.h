#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kvelo {

class CasovacHodin;
class Knihovna;
class ZverejnenyStav;
class Zpracovani;
struct Prepis;
struct Seance;

// The one writer of the published list of recordings in processing
// (ZverejnenyStav::zpracovavane): it publishes what the processing queue
// holds when a recording is queued through it, when asked, and when the
// queue reports a change. Whoever queues a recording or wants the list read
// again comes here; nobody else sets the field. It also keeps the queue's
// housekeeping of the run: the recordings left unfinished by the last run go
// back into it at start, and old audio is cleaned up. Whoever changes the
// queue does it through here. Main thread, but where a member says
// otherwise.
class SeznamZpracovani {
public:
    // `knihovna` gives the library the queue's transcripts go to, made on
    // the first call: making it starts reading every transcript.
    SeznamZpracovani(ZverejnenyStav& stav, Zpracovani& fronta, std::function<Knihovna&()> knihovna);
    ~SeznamZpracovani();

    // Queues the recording `id` and publishes the list once it is queued.
    // Its record is read and written off the main thread; until the list
    // shows it, zarazuje() says that a recording is on its way there.
    void zarad(const QString& id);
    bool zarazuje() const { return zarazovanych_ > 0; }
    // Imports the recording file `soubor` into the queue, into the project
    // when one is given. Any thread: imports run off the main thread, and
    // the queue reports the change itself. False, with `chyba` filled in,
    // when the file could not be imported.
    bool importuj(const QString& soubor, const std::optional<QString>& projekt,
                  QString& chyba) const;
    // Queues a transcript's recording to be transcribed again: the whole
    // recording with `cele`, otherwise the part of it transcribed before.
    void prepisZnovu(const Prepis& prepis, bool cele);
    // The transcription model is ready: the recordings that waited for it
    // go back into the queue.
    void zaradCekajiciNaModel();
    // Whether some recording in the queue waits for the model.
    bool cekaNecoNaModel() const;
    // The failed recordings of the last seven days that are not queued
    // again, newest first. Any thread.
    QList<Seance> selhane() const;
    // The wizard's test recording `krome` takes the place of the earlier
    // ones that still wait for the model. Any thread.
    void zahodZkusebniCekajiciNaModel(const QString& krome);
    // Finds a transcript's project (and title) again in the background;
    // `hotovo` gets the saved transcript, or nothing, on the main thread.
    void rozpoznejZnovu(const Prepis& prepis, std::function<void(std::optional<Prepis>)> hotovo);
    // Deletes the audio of processed recordings older than the retention.
    // Takes long: never on the main thread.
    void uklidStareAudio();
    // Publishes the queue's list as the queue last handed it over.
    void obnov();
    // The queue reported a change: the list is published, and when a
    // recording came, went or changed its state, the library is read again
    // in the background; progress alone changes no row of it.
    void priZmeneFronty();
    // A transcript came out of the queue: the library reads it in off the
    // main thread, and then `potom` runs, while this list lives.
    void priHotovemPrepisu(std::function<void()> potom);

    // The application starts: puts the recordings the last run left
    // unfinished back into processing off the main thread and publishes the
    // list once they are, and schedules the clean-up of old audio 60 s later
    // and then every 6 hours.
    void spust();
    // Ends the clean-up's schedule (tests that undo the start).
    void zastavUklid();
    // The start's recovery has not ended yet.
    bool obnovuje() const { return obnovuje_; }

private:
    ZverejnenyStav& stav_;
    Zpracovani& fronta_;
    std::function<Knihovna&()> knihovna_;
    int zarazovanych_ = 0;
    bool obnovuje_ = false;
    // What the queue's thread hands back to the main thread comes to this
    // list only while it lives.
    std::shared_ptr<bool> zije_ = std::make_shared<bool>(true);
    std::unique_ptr<CasovacHodin> uklidPoStartu_;
    std::unique_ptr<CasovacHodin> uklidTimer_;
};

}  // namespace kvelo
