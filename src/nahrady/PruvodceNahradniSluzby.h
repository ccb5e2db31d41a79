#pragma once

#include "wizard/PruvodceSluzby.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The first-run guide's substitute services: each answers as its fields say
// and records what the guide asked of it. Without simulation nothing happens
// by itself: every answer comes before the call returns, and the test pushes
// the rest in through the hooks (dokonciKontrolu, posli, nastavStav). With
// simulation they produce levels, answers and progress on their own from
// timers on the project's clock, as lively screens need. The guide's
// built-in self-test and the project's tests run the guide over them. Main
// thread.
namespace kvelo {

class CasovacHodin;

class NahradniOpravneni final : public SluzbaOpravneni {
public:
    explicit NahradniOpravneni(PruvodcePovoleni mikrofon = PruvodcePovoleni::nezjisteno,
                               PruvodcePovoleni zvukSystemu = PruvodcePovoleni::nezjisteno,
                               bool simulovat = false);
    ~NahradniOpravneni() override;

    QHash<PruvodceOpravneni, PruvodcePovoleni> stavy;
    // What a request for an undecided permission is answered with.
    QHash<PruvodceOpravneni, PruvodcePovoleni> odpoved{
        {PruvodceOpravneni::mikrofon, PruvodcePovoleni::povoleno},
        {PruvodceOpravneni::zvukSystemu, PruvodcePovoleni::povoleno}};
    bool kontrolaSlysi = true;
    bool potrebujeMikrofon = true;
    // A check's completion held back for the test.
    std::function<void(std::optional<bool>)> hotovoKontroly;
    QString mikrofon = QStringLiteral("Vestavěný mikrofon");
    bool meri = false;
    std::function<void(double)> mereni;
    QList<PruvodceOpravneni> dotazy;
    QList<PruvodceOpravneni> otevrenaNastaveni;
    // False: no settings program, nothing opens.
    bool nastaveniJdeOtevrit = true;
    PruvodceServerZvuku server = PruvodceServerZvuku::pripraven;
    // False: as on Linux, nobody is asked before the computer's sound is
    // recorded.
    bool zvukSePovoluje_ = true;
    int pocetKontrol = 0;
    // Hold check results back until dokonciKontrolu or prerusKontrolu.
    bool odlozitVysledek = false;
    // Hold a request's answer back until odpovez, as a prompt the user has
    // not answered yet.
    bool odlozitOdpoved = false;
    std::function<void()> cekajiciDotaz;
    const bool simulovat;
    // A simulated check is running; metering stopped meanwhile leaves its
    // timer alone.
    bool kontrolaBezi = false;

    PruvodcePovoleni stav(PruvodceOpravneni o) override;
    void pozadej(PruvodceOpravneni o, std::function<void(PruvodcePovoleni)> hotovo) override;
    bool otevriNastaveni(PruvodceOpravneni o) override;
    QString nazevMikrofonu() override { return mikrofon; }
    void spustMereniMikrofonu(std::function<void(double)> uroven) override;
    void zastavMereniMikrofonu() override;
    void zkontrolujTicho(std::function<void(double)> uroven,
                         std::function<void(std::optional<bool>)> hotovo) override;
    void zrusKontrolu() override;
    bool kontrolaPotrebujeMikrofon() override { return potrebujeMikrofon; }
    PruvodceServerZvuku serverZvuku() override { return server; }
    std::unique_ptr<OdberPruvodce> sledujServer(std::function<void()> zmena) override;
    bool zvukSePovoluje() override { return zvukSePovoluje_; }

    // The server starts or stops: `server` changes and the subscriber hears.
    void zmenServer(PruvodceServerZvuku novy);

    // Completes a pending check once with this result; nothing when none is
    // pending.
    void dokonciKontrolu(std::optional<bool> slysi);
    void prerusKontrolu() { dokonciKontrolu(std::nullopt); }
    // Delivers a held-back answer.
    void odpovez();

private:
    // Metering and the simulated check share one timer.
    std::unique_ptr<CasovacHodin> casovac_;
    std::shared_ptr<bool> zivy_ = std::make_shared<bool>(true);
    // Shared with the subscription, which empties it when it ends.
    std::shared_ptr<std::function<void()>> zmenaServeru_ =
        std::make_shared<std::function<void()>>();
};

class NahradniModelPrepisu final : public SluzbaModeluPrepisu {
public:
    // Simulated, a download runs to the end in 60 steps of 0.25 s.
    explicit NahradniModelPrepisu(PruvodceStavModelu stav = PruvodceStavModelu::hotov(),
                                  bool simulovat = false);
    ~NahradniModelPrepisu() override;

    int pocetPokracovani = 0;

    PruvodceStavModelu stav() override { return stav_; }
    // Delivers every later change, not the state at subscription.
    std::unique_ptr<OdberPruvodce> sleduj(
        std::function<void(const PruvodceStavModelu&)> zmena) override;
    void pokracovat() override;
    void nastavStav(const PruvodceStavModelu& stav);

private:
    PruvodceStavModelu stav_;
    // Shared with the subscriptions, so one that outlives the substitute
    // ends harmlessly.
    std::shared_ptr<QHash<int, std::function<void(const PruvodceStavModelu&)>>> odberatele_ =
        std::make_shared<QHash<int, std::function<void(const PruvodceStavModelu&)>>>();
    int dalsiOdber_ = 0;
    std::unique_ptr<CasovacHodin> casovac_;
};

class NahradniNastaveniPruvodce final : public SluzbaNastaveniPruvodce {
public:
    std::optional<QString> popis = QStringLiteral("Dokumenty › Kvelo");
    bool jdeZmenit = true;
    std::optional<PruvodcePovoleni> oznameni = PruvodcePovoleni::nezjisteno;
    PruvodcePovoleni odpovedOznameni = PruvodcePovoleni::povoleno;
    QList<PruvodceProhlizec> seznamProhlizecu{
        {QStringLiteral("firefox"), QStringLiteral("Firefox"), PruvodceProhlizec::Stav::nezjisteno},
        {QStringLiteral("chromium"), QStringLiteral("Chromium"),
         PruvodceProhlizec::Stav::nezjisteno}};
    QHash<QString, PruvodceProhlizec::Stav> odpovedKaret;
    QStringList projekty;
    int dotazuNaOznameni = 0;
    int otevrenaNastaveniOznameni = 0;
    int dotazuNaKarty = 0;
    int otevrenaNastaveniAutomatizace = 0;
    int zmenSlozky = 0;

    std::optional<QString> popisSlozky() override { return popis; }
    bool slozkuJdeZmenit() override { return jdeZmenit; }
    void zmenSlozku(std::function<void(std::optional<QString>)> hotovo) override;
    void stavOznameni(std::function<void(std::optional<PruvodcePovoleni>)> hotovo) override {
        hotovo(oznameni);
    }
    void pozadejOOznameni(std::function<void(PruvodcePovoleni)> hotovo) override;
    void otevriNastaveniOznameni() override { ++otevrenaNastaveniOznameni; }
    QList<PruvodceProhlizec> prohlizece() override { return seznamProhlizecu; }
    void povolCteniKaret(std::function<void(QList<PruvodceProhlizec>)> hotovo) override;
    void otevriNastaveniAutomatizace() override { ++otevrenaNastaveniAutomatizace; }
    QStringList existujiciProjekty() override { return projekty; }
    // Set: the list cannot be saved, and this is the reason.
    std::optional<QString> chybaZalozeni;
    std::optional<QString> zalozProjekty(const QStringList& nazvy) override {
        if (!chybaZalozeni) {
            projekty += nazvy;
        }
        return chybaZalozeni;
    }
};

class NahradniZkusebniNahravka final : public SluzbaZkusebniNahravky {
public:
    explicit NahradniZkusebniNahravka(bool simulovat = false);
    ~NahradniZkusebniNahravka() override;

    std::optional<PruvodceUkazkaSchuzky> ukazkaSchuzky;
    bool ztlumeno = false;
    bool bezi = false;
    bool zastaveno = false;
    bool zruseno = false;
    int pocetZastaveni = 0;
    int pocetStartu = 0;
    std::function<void(const UdalostZkusebniNahravky&)> udalost;
    const bool simulovat;

    void zacni(std::function<void(const UdalostZkusebniNahravky&)> u) override;
    void zastavAPrepis() override;
    void zrus() override;
    std::optional<PruvodceUkazkaSchuzky> ukazka() override { return ukazkaSchuzky; }
    bool vystupZtlumeny() override { return ztlumeno; }
    std::unique_ptr<OdberPruvodce> sledujVystup(std::function<void()> zmena) override;

    // Delivers the event to the stored callback; nothing without one.
    void posli(const UdalostZkusebniNahravky& u);
    // The output is muted or turned up: `ztlumeno` changes and the
    // subscriber, while there is one, hears.
    void zmenZtlumeni(bool ztlumit);
    bool sledujeVystup() const { return static_cast<bool>(*zmenaVystupu_); }

private:
    std::unique_ptr<CasovacHodin> casovac_;
    std::shared_ptr<std::function<void()>> zmenaVystupu_ =
        std::make_shared<std::function<void()>>();
};

class NahradniSpousteni final : public SluzbaSpousteni {
public:
    explicit NahradniSpousteni(bool zapnuto = false) : zap(zapnuto) {}

    bool zap;
    int pocetNastaveni = 0;

    bool zapnuto() override { return zap; }
    void nastav(bool zapnout) override {
        zap = zapnout;
        ++pocetNastaveni;
    }
};

// The substitutes and the bundle, kept together so a test can script them.
struct NahradniPruvodce {
    std::shared_ptr<NahradniOpravneni> opravneni;
    std::shared_ptr<NahradniZkusebniNahravka> nahravka;
    std::shared_ptr<NahradniSpousteni> spousteni;
    std::shared_ptr<UlozistePruvodce> uloziste;
    std::shared_ptr<NahradniNastaveniPruvodce> nastaveni;
    std::shared_ptr<NahradniModelPrepisu> model;
    PruvodceSluzby sluzby;
};

// A fresh store in memory: nothing is read from the settings or written to
// them.
std::shared_ptr<UlozistePruvodce> nahradniUloziste();

// A complete bundle of substitutes over a fresh in-memory store, launch at
// login off, naming available and a clipboard that keeps nothing.
NahradniPruvodce nahradniSluzby(PruvodcePovoleni mikrofon = PruvodcePovoleni::nezjisteno,
                                PruvodcePovoleni zvukSystemu = PruvodcePovoleni::nezjisteno,
                                PruvodceStavModelu model = PruvodceStavModelu::hotov(),
                                bool simulovat = false);

}  // namespace kvelo
