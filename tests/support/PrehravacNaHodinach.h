#pragma once

#include "core/Hodiny.h"
#include "library/PrehravacZvuku.h"

#include <QString>
#include <QStringList>

#include <algorithm>

namespace kvelo::test {

// A substitute for the audio player that plays on the injectable clock: the
// position moves with Hodiny::monotonni() at the rate while playing and
// stops at the length the test gives. Nothing is decoded; every call is
// written to `volani` ("otevri <file>", "hraj 1.5", "skoc 0", …). The end
// and the length arrive when the test says so, as the real player reports
// them later from its own loop.
class PrehravacNaHodinach final : public PrehravacZvuku {
public:
    double delkaSouboru = 100;
    QStringList volani;

    bool hraje() const { return hraje_; }
    float rychlost() const { return rychlost_; }

    void otevri(const QString& soubor) override {
        volani.append(QStringLiteral("otevri ") + soubor);
        pozice_ = 0;
        hraje_ = false;
    }
    void zavri() override {
        volani.append(QStringLiteral("zavri"));
        hraje_ = false;
    }
    void hraj(float rychlost) override {
        volani.append(QStringLiteral("hraj ") + QString::number(rychlost));
        pozice_ = pozice();
        rychlost_ = rychlost;
        od_ = Hodiny::monotonni();
        hraje_ = true;
    }
    void pozastav() override {
        volani.append(QStringLiteral("pozastav"));
        pozice_ = pozice();
        hraje_ = false;
    }
    void nastavRychlost(float rychlost) override {
        volani.append(QStringLiteral("rychlost ") + QString::number(rychlost));
        pozice_ = pozice();
        od_ = Hodiny::monotonni();
        rychlost_ = rychlost;
    }
    void skoc(double sekundy) override {
        volani.append(QStringLiteral("skoc ") + QString::number(sekundy));
        pozice_ = sekundy;
        od_ = Hodiny::monotonni();
    }
    double pozice() const override {
        if (!hraje_) {
            return pozice_;
        }
        return std::min(delkaSouboru, pozice_ + (Hodiny::monotonni() - od_) * rychlost_);
    }

    // Reports the end when the position has reached the length.
    void kontrolujKonec() {
        if (hraje_ && pozice() >= delkaSouboru) {
            pozice_ = delkaSouboru;
            hraje_ = false;
            if (priKonci) {
                priKonci(delkaSouboru);
            }
        }
    }
    void ohlasDelku(double delka) {
        if (priDelce) {
            priDelce(delka);
        }
    }

private:
    double pozice_ = 0;
    double od_ = 0;
    float rychlost_ = 1;
    bool hraje_ = false;
};

}  // namespace kvelo::test
