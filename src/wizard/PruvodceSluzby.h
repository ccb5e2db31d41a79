#pragma once

#include "wizard/PruvodceKrok.h"
#include "wizard/PruvodcePovoleni.h"
#include "wizard/PruvodceProhlizec.h"
#include "wizard/PruvodceTypy.h"
#include "wizard/ZkusebniSchuzka.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// What the wizard model reaches of the rest of the application: six service
// interfaces gathered in one bundle. The real bundle calls the application;
// tests build one of substitutes. Every member is called on the main thread
// and calls back there, before it returns or later from the event loop.
namespace kvelo {

// A subscription that ends when it is cancelled or destroyed.
class OdberPruvodce {
public:
    explicit OdberPruvodce(std::function<void()> zrus = {}) : zrus_(std::move(zrus)) {}
    ~OdberPruvodce() { zrus(); }
    OdberPruvodce(const OdberPruvodce&) = delete;
    OdberPruvodce& operator=(const OdberPruvodce&) = delete;

    void zrus() {
        if (zrus_) {
            std::exchange(zrus_, {})();
        }
    }

private:
    std::function<void()> zrus_;
};

// Microphone and computer-sound access, microphone metering and the
// computer-sound check.
class SluzbaOpravneni {
public:
    virtual ~SluzbaOpravneni() = default;
    // Read without asking anyone; never ceka.
    virtual PruvodcePovoleni stav(PruvodceOpravneni opravneni) = 0;
    virtual void pozadej(PruvodceOpravneni opravneni,
                         std::function<void(PruvodcePovoleni)> hotovo) = 0;
    // Opens the settings where the user grants it; false when they did not
    // open (no settings program), so nobody waits on them.
    virtual bool otevriNastaveni(PruvodceOpravneni opravneni) = 0;
    // The current input device's name, empty when there is none.
    virtual QString nazevMikrofonu() = 0;
    // Calls `uroven` with the level 0 to 1 until metering stops; replaces
    // metering in progress.
    virtual void spustMereniMikrofonu(std::function<void(double)> uroven) = 0;
    virtual void zastavMereniMikrofonu() = 0;
    // The result is true when the tone arrived, false for silence and none
    // when no check took place or it was broken off. Replaces a check in
    // progress.
    virtual void zkontrolujTicho(std::function<void(double)> uroven,
                                 std::function<void(std::optional<bool>)> hotovo) = 0;
    // Its result is then never delivered.
    virtual void zrusKontrolu() = 0;
    virtual bool kontrolaPotrebujeMikrofon() = 0;
    // Whether a sound server answers and has a microphone.
    virtual PruvodceServerZvuku serverZvuku() { return PruvodceServerZvuku::pripraven; }
    // Calls `zmena` whenever the application finds that a sound server
    // started or stopped, until the subscription ends.
    virtual std::unique_ptr<OdberPruvodce> sledujServer(std::function<void()> /*zmena*/) {
        return std::make_unique<OdberPruvodce>();
    }
    // Whether the system asks the user before the computer's sound is
    // recorded. Where nobody is asked (Linux) there is nothing to allow, and
    // only the check tells that the others' track works.
    virtual bool zvukSePovoluje() { return true; }
};

// The 30-second test recording and its transcript.
class SluzbaZkusebniNahravky {
public:
    virtual ~SluzbaZkusebniNahravky() = default;
    // Reports the attempt's course until a final event (finished transcript
    // or failure).
    virtual void zacni(std::function<void(const UdalostZkusebniNahravky&)> udalost) = 0;
    virtual void zastavAPrepis() = 0;
    // No further events; a recording still running is thrown away.
    virtual void zrus() = 0;
    virtual std::optional<PruvodceUkazkaSchuzky> ukazka() { return std::nullopt; }
    // The computer's output is muted or nearly silent.
    virtual bool vystupZtlumeny() { return false; }
    // Calls `zmena` on the main thread when the output may have been muted
    // or turned up, until the subscription ends.
    virtual std::unique_ptr<OdberPruvodce> sledujVystup(std::function<void()> /*zmena*/) {
        return std::make_unique<OdberPruvodce>();
    }
};

// Launch at login.
class SluzbaSpousteni {
public:
    virtual ~SluzbaSpousteni() = default;
    virtual bool zapnuto() = 0;
    // Failures are not the wizard's concern.
    virtual void nastav(bool zapnout) = 0;
};

// The wizard's stored state and the user's choices.
class UlozistePruvodce {
public:
    virtual ~UlozistePruvodce() = default;
    virtual bool dokonceno() const = 0;
    virtual std::optional<int> dokoncenaVerze() const = 0;
    virtual std::optional<PruvodceKrok> posledniKrok() const = 0;
    virtual int odpocetSekund() const = 0;
    virtual int automatickychOtevreni() const = 0;
    virtual void nastavAutomatickychOtevreni(int pocet) = 0;
    virtual VolbyPruvodce nactiVolby() const = 0;
    virtual void uloz(const VolbyPruvodce& volby) = 0;
    virtual void uloz(const VolbyPruvodce& volby, const VolbyPruvodce& zmenenoProti) = 0;
    virtual void doplnChybejici(const VolbyPruvodce& volby) = 0;
    virtual void ulozPosledniKrok(PruvodceKrok krok) = 0;
    virtual void oznacDokonceno(int verze) = 0;
    // The last computer-sound check heard its tone: kept across openings and
    // starts, as no system remembers it for us.
    virtual bool zvukOveren() const = 0;
    virtual void ulozZvukOveren(bool overen) = 0;
};

// Transcripts folder, notifications, browsers and projects.
class SluzbaNastaveniPruvodce {
public:
    virtual ~SluzbaNastaveniPruvodce() = default;
    virtual std::optional<QString> popisSlozky() = 0;
    virtual bool slozkuJdeZmenit() = 0;
    // Gets the new folder's description, or none when nothing changed.
    virtual void zmenSlozku(std::function<void(std::optional<QString>)> hotovo) = 0;
    // None when no state is known.
    virtual void stavOznameni(std::function<void(std::optional<PruvodcePovoleni>)> hotovo) = 0;
    virtual void pozadejOOznameni(std::function<void(PruvodcePovoleni)> hotovo) = 0;
    virtual void otevriNastaveniOznameni() = 0;
    virtual QList<PruvodceProhlizec> prohlizece() = 0;
    virtual void povolCteniKaret(std::function<void(QList<PruvodceProhlizec>)> hotovo) = 0;
    virtual void otevriNastaveniAutomatizace() = 0;
    virtual QStringList existujiciProjekty() = 0;
    // Creates the projects; the reason for the user when their list could
    // not be saved and none was created, else none.
    virtual std::optional<QString> zalozProjekty(const QStringList& nazvy) = 0;
};

// The transcription model's state.
class SluzbaModeluPrepisu {
public:
    virtual ~SluzbaModeluPrepisu() = default;
    virtual PruvodceStavModelu stav() = 0;
    // Calls `zmena` with each newly published state, never twice in a row
    // with an equal one, until the subscription ends.
    virtual std::unique_ptr<OdberPruvodce> sleduj(
        std::function<void(const PruvodceStavModelu&)> zmena) = 0;
    // (Re)starts preparing the models.
    virtual void pokracovat() = 0;
};

// A settings service that offers nothing; a double overrides what it offers.
class NastaveniPruvodceZadne : public SluzbaNastaveniPruvodce {
public:
    std::optional<QString> popisSlozky() override { return std::nullopt; }
    bool slozkuJdeZmenit() override { return false; }
    void zmenSlozku(std::function<void(std::optional<QString>)> hotovo) override {
        hotovo(std::nullopt);
    }
    void stavOznameni(std::function<void(std::optional<PruvodcePovoleni>)> hotovo) override {
        hotovo(std::nullopt);
    }
    void pozadejOOznameni(std::function<void(PruvodcePovoleni)> hotovo) override {
        hotovo(PruvodcePovoleni::nezjisteno);
    }
    void otevriNastaveniOznameni() override {}
    QList<PruvodceProhlizec> prohlizece() override { return {}; }
    void povolCteniKaret(std::function<void(QList<PruvodceProhlizec>)> hotovo) override {
        hotovo({});
    }
    void otevriNastaveniAutomatizace() override {}
    QStringList existujiciProjekty() override { return {}; }
    std::optional<QString> zalozProjekty(const QStringList&) override { return std::nullopt; }
};

// A model that is always ready.
class ModelPrepisuPripraven final : public SluzbaModeluPrepisu {
public:
    PruvodceStavModelu stav() override { return PruvodceStavModelu::hotov(); }
    std::unique_ptr<OdberPruvodce> sleduj(std::function<void(const PruvodceStavModelu&)>) override {
        return std::make_unique<OdberPruvodce>();
    }
    void pokracovat() override {}
};

// The bundle; copies share the same services.
struct PruvodceSluzby {
    std::shared_ptr<SluzbaOpravneni> opravneni;
    std::shared_ptr<SluzbaZkusebniNahravky> nahravka;
    std::shared_ptr<SluzbaSpousteni> spousteni;
    std::shared_ptr<UlozistePruvodce> uloziste;
    std::shared_ptr<SluzbaNastaveniPruvodce> nastaveni = std::make_shared<NastaveniPruvodceZadne>();
    std::shared_ptr<SluzbaModeluPrepisu> model = std::make_shared<ModelPrepisuPripraven>();
    // Naming can run at the current level: cloud naming may be chosen.
    bool pojmenovaniDostupne = true;
    // Copies a text for the user. The wizard's core has no clipboard: the
    // bundle of the running application brings it, and without one nothing
    // is copied.
    std::function<void(const QString&)> schranka;
    // Opens an outside address in the browser; likewise the running
    // application's, and without one nothing opens.
    std::function<void(const QString&)> otevriAdresu;
    // The desktop shows no tray item: Kvelo waits in its menu's window.
    bool bezListy = false;
};

}  // namespace kvelo
