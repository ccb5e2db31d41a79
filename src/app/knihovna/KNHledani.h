#pragma once

#include "core/Mutex.h"
#include "library/KNDotaz.h"
#include "library/KNHledaciText.h"
#include "store/Prepis.h"

#include <QDate>
#include <QList>
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace kvelo {

class Knihovna;
class KNStav;

// The transcript list of the library window, searched off the main thread:
// every change of the section, the search field, the order or the library
// starts a search on a worker thread of its own and cancels the one running,
// and the answer comes back to the main thread. So typing into the search
// field of a library of ten thousand long transcripts never stops the
// window. The main thread only hands over the library's list and the query
// and takes the result. The one exception is the first list over a library:
// when its query needs no folded text (no search words), it is worked out at
// once, so that a window shows it with its first frame; folding the bodies
// for the first search then follows on the worker.
class KNHledani final : public QObject {
    Q_OBJECT

public:
    // With a library, searches again whenever it publishes its transcripts.
    explicit KNHledani(KNStav& stav, Knihovna* knihovna = nullptr, QObject* rodic = nullptr);
    ~KNHledani() override;

    KNHledani(const KNHledani&) = delete;
    KNHledani& operator=(const KNHledani&) = delete;

    // The list of the last finished search.
    const QList<Prepis>& viditelne() const { return viditelne_; }
    // Its day groups, for the two orders by date (empty for the others):
    // each with its members' places in viditelne().
    const KNSkupinyPozic& skupiny() const { return skupiny_; }

    // Searches the given transcripts (newest first) with the state's query.
    void hledej(const QList<Prepis>& prepisy);
    // The same over the last given transcripts, after the query changed.
    void hledejZnovu();
    // Searches again when the day has changed since the last search: the day
    // groups and the rows' dates follow the calendar while the library stays
    // as it was and publishes nothing.
    void hledejPoZmeneDne();
    // While the window is closed, nothing is searched or folded: the running
    // search stops, and the library's lists are only taken. probud()
    // searches the last one.
    void uspi();
    void probud();

signals:
    // A search finished; viditelne() holds its result.
    void viditelneChanged();

private:
    struct Ukol {
        quint64 poradi = 0;
        QList<Prepis> prepisy;
        KNDotaz dotaz;
        // The folded texts, held while the search runs.
        std::shared_ptr<KNHledaciText> cache;
        // What the main thread found itself: the worker only folds ahead.
        std::optional<std::vector<qsizetype>> nalezeno;
    };

    // The list for the query at once, when it needs no folded text; false
    // when it does, and nothing changed.
    bool hledejHned();
    void smycka();

    KNStav& stav_;
    QList<Prepis> prepisy_;
    bool spi_ = false;
    QList<Prepis> viditelne_;
    KNSkupinyPozic skupiny_;
    quint64 poradi_ = 0;
    QDate denHledani_;

    Mutex zamek_;
    std::condition_variable podminka_;
    std::optional<Ukol> dalsi_ KVELO_GUARDED_BY(zamek_);
    // The list the main thread no longer shows, to be freed by the worker.
    QList<Prepis> odpad_ KVELO_GUARDED_BY(zamek_);

    bool konec_ KVELO_GUARDED_BY(zamek_) = false;
    // Set when a newer search is asked: the running one stops early.
    std::atomic<bool> zruseno_{false};
    std::thread vlakno_;
};

}  // namespace kvelo
