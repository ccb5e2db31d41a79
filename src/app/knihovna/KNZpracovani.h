#pragma once

#include "store/Seance.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The processing section of the library window without widgets: the failed
// recordings it lists besides the queue's, loaded off the main thread, and
// discarding one of them.
namespace kvelo {

// The failed recordings of the last days, loaded on a worker thread. Loads
// may overlap (a retry or a discard asks for a new one while an older one
// still reads the folders): only the newest load applies, so an older one
// that finishes later never puts back a recording that was just queued again
// or discarded. Main thread only.
class KNNepovedene final : public QObject {
    Q_OBJECT

public:
    using Nacteni = std::function<QList<Seance>()>;

    // `nacteni` runs on a worker thread; nothing lists no recording.
    explicit KNNepovedene(Nacteni nacteni = {}, QObject* rodic = nullptr);

    const QList<Seance>& seance() const { return seance_; }
    // Starts a load; the list changes when the newest load finishes.
    void nacti();

signals:
    void seanceChanged();

private:
    Nacteni nacteni_;
    quint64 generace_ = 0;
    QList<Seance> seance_;
};

// Moves a failed recording's folder to the Trash. Only a failed recording
// that is not `bezici` (the one being recorded now) is discarded, and only
// when its id names a recording folder of its own: a valid id, the folder
// of that name directly in the recordings folder, whose record carries the
// same id. A record read from a damaged or copied meta.json never reaches
// another recording or anything outside the folder. Nothing when discarded
// or when there was nothing to do; otherwise the sentence for the library's
// alert (nothing is moved then).
std::optional<QString> knZahoditNepovedenou(const Seance& seance,
                                            const std::optional<QString>& bezici);

}  // namespace kvelo
