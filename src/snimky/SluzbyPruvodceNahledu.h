#pragma once

#include "PruvodceNahledu.h"

#include "app/pruvodce/PruvodceModel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

// The guide's test recording, speech model and settings as a render needs
// them: every answer set by the scene, nothing recorded, downloaded or
// stored; and the sample voices and meeting the scenes play.
namespace kvelo {

// A track's level over the recording's time in seconds.
using Urovne = std::function<double(double)>;

// The test recording of a render: nothing is recorded; the scene pushes the
// events a real attempt would report.
class NahravkaKroku final : public SluzbaZkusebniNahravky {
public:
    std::optional<PruvodceUkazkaSchuzky> ukazkaSchuzky;
    bool ztlumeno = false;
    std::function<void(const UdalostZkusebniNahravky&)> udalost;

    void zacni(std::function<void(const UdalostZkusebniNahravky&)> u) override {
        udalost = std::move(u);
    }
    void zastavAPrepis() override {}
    void zrus() override { udalost = {}; }
    std::optional<PruvodceUkazkaSchuzky> ukazka() override { return ukazkaSchuzky; }
    bool vystupZtlumeny() override { return ztlumeno; }

    void posli(const UdalostZkusebniNahravky& u) const {
        if (udalost) {
            const auto kopie = udalost;
            kopie(u);
        }
    }
    // Level events every 0.05 s up to `do_` seconds.
    void urovne(double do_, const Urovne& ja, const Urovne& ostatni) const {
        for (int i = 1; i <= std::lround(do_ * 20); ++i) {
            const double t = i / 20.0;
            posli({UdalostZkusebniNahravky::Uroven{t, ja(t), ostatni(t)}});
        }
    }
};

class ModelKroku final : public SluzbaModeluPrepisu {
public:
    explicit ModelKroku(PruvodceStavModelu stav) : stav_(std::move(stav)) {}
    PruvodceStavModelu stav() override { return stav_; }
    std::unique_ptr<OdberPruvodce> sleduj(std::function<void(const PruvodceStavModelu&)>) override {
        return std::make_unique<OdberPruvodce>();
    }
    void pokracovat() override {}

private:
    PruvodceStavModelu stav_;
};

class NastaveniKroku final : public SluzbaNastaveniPruvodce {
public:
    std::optional<PruvodcePovoleni> oznameni = PruvodcePovoleni::povoleno;
    QList<PruvodceProhlizec> seznamProhlizecu{
        {QStringLiteral("firefox"), QStringLiteral("Firefox"), PruvodceProhlizec::Stav::povoleno},
        {QStringLiteral("chromium"), QStringLiteral("Chromium"),
         PruvodceProhlizec::Stav::povoleno}};
    QStringList projekty;

    std::optional<QString> popisSlozky() override { return QStringLiteral("Dokumenty › Kvelo"); }
    bool slozkuJdeZmenit() override { return true; }
    void zmenSlozku(std::function<void(std::optional<QString>)> hotovo) override {
        hotovo(std::nullopt);
    }
    void stavOznameni(std::function<void(std::optional<PruvodcePovoleni>)> hotovo) override {
        hotovo(oznameni);
    }
    void pozadejOOznameni(std::function<void(PruvodcePovoleni)> hotovo) override {
        hotovo(*oznameni);
    }
    void otevriNastaveniOznameni() override {}
    QList<PruvodceProhlizec> prohlizece() override { return seznamProhlizecu; }
    void povolCteniKaret(std::function<void(QList<PruvodceProhlizec>)> hotovo) override {
        hotovo(seznamProhlizecu);
    }
    void otevriNastaveniAutomatizace() override {}
    QStringList existujiciProjekty() override { return projekty; }
    std::optional<QString> zalozProjekty(const QStringList& nazvy) override {
        projekty += nazvy;
        return std::nullopt;
    }
};

// What a scene sets up before its model is made.
struct SluzbyNahledu {
    PruvodceNahledu zaklad{PruvodcePovoleni::povoleno, PruvodcePovoleni::povoleno};
    std::shared_ptr<NahravkaKroku> nahravka = std::make_shared<NahravkaKroku>();
    std::shared_ptr<NastaveniKroku> nastaveni = std::make_shared<NastaveniKroku>();
    PruvodceStavModelu model = PruvodceStavModelu::hotov();
    bool pojmenovaniDostupne = true;

    std::shared_ptr<PruvodceModel> otevri(PruvodceKrok krok) {
        zaklad.sluzby.nahravka = nahravka;
        zaklad.sluzby.nastaveni = nastaveni;
        zaklad.sluzby.model = std::make_shared<ModelKroku>(model);
        zaklad.sluzby.pojmenovaniDostupne = pojmenovaniDostupne;
        return zaklad.model(krok);
    }
};

// A voice that starts after `od` seconds.
Urovne hlas(double od, double sila = 1);
// The others' track while the sample plays, quiet otherwise.
Urovne ukazkaZazni();
// The done step's language menu with the options the application installs,
// until the result is dropped; then the hook it replaced is back.
std::shared_ptr<void> jazykyNahledu();

}  // namespace kvelo
