#pragma once

#include "detection/DetektorHovoru.h"
#include "wizard/ZkusebniPokus.h"

#include <QSet>
#include <QString>

#include <optional>

namespace kvelo {

class Nastaveni;
class OvladacNabidky;
class OvladacNahravani;
class ZverejnenyStav;
struct Seance;

// The first-run wizard's test recording, from the attempt that waits for
// its permission to the end of the recording: its attempts, which recording
// is the test one, its cap, its turning into a call's recording when the
// call it caught is one the user records, and the call taken up once it
// ends. The recording itself starts and stops like any other
// (OvladacNahravani). Main thread.
class ZkusebniNahravka {
public:
    ZkusebniNahravka(ZverejnenyStav& stav, const Nastaveni& nastaveni, OvladacNahravani& nahravani,
                     OvladacNabidky& nabidky);

    // The attempt waits for its start.
    bool startCeka() const { return pokus_.ceka(); }
    // The test recording running now; none when another or none runs.
    const std::optional<QString>& seance() const { return seance_; }

    // A new attempt, waiting; returns its number.
    int novyPokus();
    // Cancels a waiting attempt and logs so; nothing otherwise.
    void zrus();
    // The permission for attempt `pokus` arrived. False, having logged it
    // and cleared what the wait showed, when the attempt no longer waits: the
    // test recording must then not start.
    bool muzeZacit(std::optional<int> pokus);

    // Recording `id` started, as the test recording when `zkusebni`; or the
    // start failed (none).
    void zacala(const std::optional<QString>& id);
    // Stops the test recording `id` once it runs longer than its cap; true
    // when it did.
    bool hlidejStrop(const QString& id, double cas);
    // A call started during the recording `s`: when `s` is the test
    // recording that caught this call and the user records such calls, the
    // test recording goes on as the call's recording.
    void priHovoru(const Seance& s, const ZjistenyHovor& hovor, const QSet<QString>& odmitnuto);
    // Recording `id` ended; after the test recording a call that runs is
    // taken up as if it had just started.
    void skoncila(const QString& id);

private:
    ZverejnenyStav& stav_;
    const Nastaveni& nastaveni_;
    OvladacNahravani& nahravani_;
    OvladacNabidky& nabidky_;
    ZkusebniPokus pokus_;
    std::optional<QString> seance_;
};

}  // namespace kvelo
