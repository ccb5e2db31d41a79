#pragma once

#include "detection/DetekceKatalog.h"
#include "detection/DetekceProces.h"

#include <QSet>
#include <QString>

#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace kvelo {

// One sample of the processes that use audio. `cas` is in seconds on the
// clock that keeps counting through sleep. `webrtc` lists the holders of a
// WebRTC lock; absent when the locks could not be read or were not asked for,
// empty when they were read and none is held.
struct DetekceVzorek {
    double cas = 0;
    std::vector<DetekceProces> procesy;
    std::optional<std::vector<DetekceProces>> webrtc;
};

// A call as the state machine sees it.
struct DetekceHovor {
    DetekceAplikace aplikace;
    qint32 pid = 0;
    // In a start: the application holds a WebRTC lock in this sample. In an
    // end: the WebRTC rule ended the call.
    bool webrtc = false;
    // The start was confirmed by a strong signal (sound played or WebRTC).
    bool jisty = false;
    // This start promotes an announced weak call to a certain one.
    bool povyseni = false;

    bool operator==(const DetekceHovor&) const = default;
};

struct DetekceZacatek {
    DetekceHovor hovor;
    bool operator==(const DetekceZacatek&) const = default;
};
struct DetekceKonec {
    DetekceHovor hovor;
    bool operator==(const DetekceKonec&) const = default;
};
// An application the catalogue does not know uses the microphone.
struct DetekceNeznamy {
    qint32 pid = 0;
    QString bundleID;
    bool operator==(const DetekceNeznamy&) const = default;
};
using DetekceUdalost = std::variant<DetekceZacatek, DetekceKonec, DetekceNeznamy>;

// The decision core of call detection: fed one sample at a time, it answers
// the starts, promotions and ends of calls and the unknown microphone users
// the sample causes. Reads no clock: time comes in the samples. Not
// thread-safe; its owner calls it from one queue.
class DetekceAutomat {
public:
    static constexpr double prahZacatku = 5;
    static constexpr double prahZacatkuBezWebRTC = 12;
    static constexpr double prahZacatkuSlaby = 30;
    static constexpr double prahKonce = 20;
    static constexpr double prahKonceBezWebRTC = 5;
    static constexpr double prahKonceBezWebRTCPrehrava = 30;
    static constexpr double toleranceVypadku = 5;
    static constexpr double maxDrzeniWebRTC = 10800;
    static constexpr double maxDrzeniProhlizece = 900;
    static constexpr double klidNeznamych = 600;

    explicit DetekceAutomat(qint32 vlastniPID);

    std::vector<DetekceUdalost> zpracuj(const DetekceVzorek& vzorek);
    void reset();
    void zapomen(const QString& bundleID);
    // Active calls whose microphone has been gone for prahKonce or longer.
    QSet<QString> bezMikrofonu(double cas) const;
    bool sleduje() const { return !stavy_.empty(); }
    std::vector<QString> aktivniBundleID() const;

    // The system's own speech, assistant and audio services, which take the
    // microphone without any call.
    static bool jeSystemovy(const QString& identifikator);

private:
    struct Stav {
        DetekceAplikace aplikace;
        qint32 pid = 0;
        double od = 0;
        double naposledy = 0;
        std::optional<double> silnyOd;
        bool aktivni = false;
        bool jisty = false;
        std::optional<double> webrtcNaposledy;
        std::optional<double> prehravaloNaposledy;
    };

    qint32 vlastniPID_;
    // Ordered by identifier, so the events of one sample come in that order.
    std::map<QString, Stav> stavy_;
    std::unordered_map<QString, double> neznami_;
    std::unordered_set<QString> ohlaseneSystemove_;
};

}  // namespace kvelo
