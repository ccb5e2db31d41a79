#pragma once

#include "core/Mutex.h"
#include "store/Prepis.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace kvelo {

// The folded search texts of the transcripts (title, description, project,
// speakers and body, one per line), cached by id. A text is folded again
// only when its signature changes: the fields, the file's path and the
// body's length and hash, so that an edit that keeps the body's length is
// found too. Hashing a body is skipped while the record still shares the
// body that was hashed, which is what a list republished without a change
// hands over; a record whose body stayed in its file brings the hash of its
// read, and its body is read only to be folded. Any thread may call it;
// entries are never removed: the whole cache goes with the window it serves,
// and gives its memory back to the system as it goes.
class KNHledaciText {
public:
    KNHledaciText() = default;
    ~KNHledaciText();
    KNHledaciText(const KNHledaciText&) = delete;
    KNHledaciText& operator=(const KNHledaciText&) = delete;

    // The folded text as UTF-8: the search compares bytes, which for valid
    // UTF-8 finds exactly the matches the text would.
    QByteArray slozeny(const Prepis& prepis);
    QString text(const Prepis& prepis) { return QString::fromUtf8(slozeny(prepis)); }

    // The folded texts of a whole list, by position, folded on all cores.
    // The last list's are remembered: typing searches the same list again
    // and again, and then needs no lookup at all. Nothing when `zruseno`
    // was set meanwhile.
    using Texty = std::shared_ptr<const std::vector<QByteArray>>;
    Texty slozene(const QList<Prepis>& prepisy, const std::atomic<bool>* zruseno = nullptr);
    // The dates of a whole list in milliseconds since the epoch, by position,
    // remembered the same way: a local date converts through the time zone,
    // too slowly to do at every keystroke for ten thousand transcripts.
    using Datumy = std::shared_ptr<const std::vector<qint64>>;
    Datumy datumy(const QList<Prepis>& prepisy);

private:
    struct Podpis {
        QString nazev;
        std::optional<QString> popis;
        QStringList mluvci;
        QString url;
        qsizetype delkaTela = 0;  // -1 for a body left in its file
        std::size_t otiskTela = 0;

        friend bool operator==(const Podpis&, const Podpis&) = default;
    };
    struct Zaznam {
        Podpis podpis;
        QString telo;  // shares the hashed body's buffer
        QByteArray text;
    };

    // The search looks up every transcript on all cores at once: one lock
    // per part of the ids keeps the threads from queueing at a single one.
    struct Dil {
        Mutex zamek;
        QHash<QString, Zaznam> zaznamy KVELO_GUARDED_BY(zamek);
    };
    static constexpr std::size_t pocetDilu = 32;
    Dil& dil(const QString& id) { return dily_[qHash(id) % pocetDilu]; }

    std::array<Dil, pocetDilu> dily_;

    // What was worked out for the last list asked. The list is held so that
    // its buffer, which tells it apart, stays its own.
    template <class T>
    class Pamet {
    public:
        T najdi(const QList<Prepis>& prepisy) {
            const Zamek drzeni(zamek_);
            return seznam_.constData() == prepisy.constData() && seznam_.size() == prepisy.size()
                       ? hodnota_
                       : T();
        }
        void uloz(const QList<Prepis>& prepisy, T hodnota) {
            const Zamek drzeni(zamek_);
            seznam_ = prepisy;
            hodnota_ = std::move(hodnota);
        }

    private:
        Mutex zamek_;
        QList<Prepis> seznam_ KVELO_GUARDED_BY(zamek_);
        T hodnota_ KVELO_GUARDED_BY(zamek_);
    };

    Pamet<Texty> texty_;
    Pamet<Datumy> datumy_;
};

}  // namespace kvelo
