#include "PruvodceNahledu.h"

#include "nahrady/PruvodceNahradniSluzby.h"

#include <cmath>

namespace kvelo {

namespace {

class NahravkaNahledu final : public SluzbaZkusebniNahravky {
public:
    void zacni(std::function<void(const UdalostZkusebniNahravky&)>) override {}
    void zastavAPrepis() override {}
    void zrus() override {}
};

class SpousteniNahledu final : public SluzbaSpousteni {
public:
    bool zapnuto() override { return false; }
    void nastav(bool) override {}
};

}  // namespace

// The first 40 values stay at 0.02 whatever `sila` is. Later ones lie between 0.08 and 0.83 times
// `sila`, since `hlas` is a product of two sines' sizes and stays within 0 to 1.
QList<double> urovneNahledu(double sila) {
    QList<double> urovne;
    for (int i = 0; i < PruvodceUrovne::delkaHistorie; ++i) {
        const double hlas = std::abs(std::sin(i * 0.37)) * std::abs(std::sin(i * 0.11 + 0.4));
        urovne.append(i < 40 ? 0.02 : sila * (0.08 + 0.75 * hlas));
    }
    return urovne;
}

PruvodcePovoleni OpravneniNahledu::stav(PruvodceOpravneni o) {
    return o == PruvodceOpravneni::mikrofon ? mikrofon : zvukSystemu;
}

void OpravneniNahledu::pozadej(PruvodceOpravneni o, std::function<void(PruvodcePovoleni)> hotovo) {
    hotovo(stav(o));
}

void OpravneniNahledu::spustMereniMikrofonu(std::function<void(double)> uroven) {
    for (const double u : urovneNahledu()) {
        uroven(u);
    }
}

void OpravneniNahledu::zkontrolujTicho(std::function<void(double)> uroven,
                                       std::function<void(std::optional<bool>)> hotovo) {
    // An empty optional also differs from false, so a check that runs on still shows its levels,
    // but `hotovo` is then never called. False reports silence with no levels at all; true sends
    // the levels first, then the result.
    if (kontrola != false) {
        for (const double u : urovneNahledu(0.8)) {
            uroven(u);
        }
    }
    if (kontrola) {
        hotovo(*kontrola);
    }
}

PruvodceNahledu::PruvodceNahledu(PruvodcePovoleni mikrofon, PruvodcePovoleni zvukSystemu)
    : opravneni(std::make_shared<OpravneniNahledu>()) {
    opravneni->mikrofon = mikrofon;
    opravneni->zvukSystemu = zvukSystemu;
    sluzby.opravneni = opravneni;
    sluzby.nahravka = std::make_shared<NahravkaNahledu>();
    sluzby.spousteni = std::make_shared<SpousteniNahledu>();
    sluzby.uloziste = nahradniUloziste();
}

std::shared_ptr<PruvodceModel> PruvodceNahledu::model(PruvodceKrok krok) const {
    auto model = std::make_shared<PruvodceModel>(sluzby, krok);
    model->zacni();
    return model;
}

}  // namespace kvelo
