#pragma once

#include "core/Mutex.h"
#include "detection/DetekceAutomat.h"
#include "detection/DetekceKatalog.h"
#include "detection/DetekceSkripty.h"
#include "detection/ZjistenyHovor.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kvelo {

class DetekceCasovac;
class DetekceSnimac;
class SeriovaFronta;

// What the detector asks of the state object that offers calls to the user:
// the offered call and its countdown. The state object that owns the
// detector registers itself (DetektorHovoru::nastavNabidku).
class NabidkaHovoru {
public:
    virtual ~NabidkaHovoru() = default;
    virtual std::optional<ZjistenyHovor> nabidka() const = 0;
    virtual std::optional<int> zbyvaOdpocet() const = 0;
    // Stops the countdown; the offer stays open.
    virtual void pozastavitOdpocet() = 0;
};

// Watches for calls while the application runs: samples the processes that
// use audio every 1.5 s on the queue "com.kvelo.mac.detekce", lets the state
// machine decide, reads the meeting from a browser's tabs when a call starts
// in a browser, and hands starts and ends to the main thread in the order
// they happened, through "com.kvelo.mac.detekce.doruceni". A stop (and every
// start) drops whatever was still on its way.
//
// Threads: start, stop, the callbacks, `aktivni`, `hovory`, zapomen and
// nastavNabidku belong to the main thread; the playback queries may be asked
// from any thread.
class DetektorHovoru {
public:
    using Zprava = std::function<void(const ZjistenyHovor&)>;

    static constexpr double intervalVzorku = 1.5;

    // The catalogue's applications as (identifier, name), in catalogue order.
    static const std::vector<std::pair<QString, QString>>& zname();

    // The built-in self-test of call detection (`kvelo --test`): its failure
    // texts, none when everything held.
    static QStringList samotest();

    // Samples the user's sound server with this program's own process left out.
    DetektorHovoru();
    DetektorHovoru(std::unique_ptr<DetekceSnimac> snimac, std::unique_ptr<DetekceCasovac> casovac,
                   Prohlizece& prohlizece, qint32 vlastniPID);
    ~DetektorHovoru();

    DetektorHovoru(const DetektorHovoru&) = delete;
    DetektorHovoru& operator=(const DetektorHovoru&) = delete;

    void start();
    void stop();
    // The application's quit: stops sampling and ends the detector's
    // threads, the timer's, the scan's and the delivery's, in that order;
    // returns once a scan under way has finished. Nothing starts again
    // afterwards. The destructor does the same.
    void ukonci();
    void zapomen(const QString& bundleID);
    bool prehrava(const QString& bundleID) const;
    bool drziJenPrehravani(const QString& bundleID) const;
    void sledujPrehravani(const std::optional<QString>& bundleID);
    void nastavNabidku(NabidkaHovoru* nabidka);

    Zprava onZacatek;
    Zprava onKonec;
    std::optional<ZjistenyHovor> aktivni;
    // The announced calls that have not ended, the latest announced last.
    const std::vector<ZjistenyHovor>& hovory() const { return hovory_; }

    // Waits until the work queued on the detection and delivery queues so far
    // is done (the main thread's share still waits for its event loop).
    void pockejNaFronty();

    // The processes that use the microphone now, as (pid, identifier): the
    // catalogue identifier, else the raw one; never this program's own.
    static std::vector<std::pair<qint32, QString>> procesySMikrofonem();
    static std::vector<std::pair<qint32, QString>> procesySMikrofonem(DetekceSnimac& snimac,
                                                                      qint32 vlastniPID);

private:
    struct Podrobnosti {
        QString popis;
        std::optional<QString> sluzba;
        std::optional<QString> nazev;
    };

    bool platna(quint64 generace) const;
    void tik(quint64 generace);
    void obsluz(const DetekceUdalost& udalost, quint64 generace);
    void dorucZacatek(const DetekceHovor& hovor, quint64 generace);
    void zacatekNaHlavnim(const DetekceHovor& hovor, const std::optional<Podrobnosti>& podrobnosti,
                          quint64 generace);
    void konecNaHlavnim(const DetekceHovor& hovor, quint64 generace);
    void naHlavnim(std::function<void()> ukol);
    void nastavAktivniPodleSeznamu();

    const qint32 vlastniPID_;
    mutable Mutex zamek_;
    bool bezi_ KVELO_GUARDED_BY(zamek_) = false;
    quint64 generace_ KVELO_GUARDED_BY(zamek_) = 0;
    std::unordered_map<QString, double> hraloNaposledy_ KVELO_GUARDED_BY(zamek_);
    QSet<QString> jenPrehravaji_ KVELO_GUARDED_BY(zamek_);
    std::optional<QString> sledovanePrehravani_ KVELO_GUARDED_BY(zamek_);

    DetekceAutomat automat_;
    std::unique_ptr<DetekceSnimac> snimac_;
    std::unique_ptr<DetekceCasovac> casovac_;
    Prohlizece& prohlizece_;
    DetekceSkripty skripty_;
    bool webrtcNecitelneHlaseno_ = false;
    bool predkontrolaHlasena_ = false;
    std::vector<ZjistenyHovor> hovory_;
    NabidkaHovoru* nabidka_ = nullptr;
    // Alive exactly as long as the detector: work handed to the main thread
    // holds it weakly and does nothing once it is gone.
    std::shared_ptr<int> kotva_ = std::make_shared<int>(0);

    // Main thread only.
    bool ukonceno_ = false;

    // Declared last, so they are ended first: their remaining work still
    // finds every other member in place. Empty once ended by ukonci().
    std::unique_ptr<SeriovaFronta> frontaDoruceni_;
    std::unique_ptr<SeriovaFronta> fronta_;
};

}  // namespace kvelo
