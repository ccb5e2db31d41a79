#include "library/PrehravacZvuku.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

namespace kvelo {

namespace {

class PrehravacQt final : public PrehravacZvuku {
public:
    PrehravacQt() {
        hrac_.setAudioOutput(&vystup_);
        QObject::connect(&hrac_, &QMediaPlayer::mediaStatusChanged, &hrac_,
                         [this](QMediaPlayer::MediaStatus stav) {
                             if (stav == QMediaPlayer::EndOfMedia) {
                                 // The player stops there by itself: no advance,
                                 // no loop.
                                 if (priKonci) {
                                     priKonci(static_cast<double>(hrac_.duration()) / 1000.0);
                                 }
                             }
                         });
        QObject::connect(&hrac_, &QMediaPlayer::durationChanged, &hrac_, [this](qint64 ms) {
            if (ms > 0 && priDelce) {
                priDelce(static_cast<double>(ms) / 1000.0);
            }
        });
    }

    PrehravacQt(const PrehravacQt&) = delete;
    PrehravacQt& operator=(const PrehravacQt&) = delete;

    void otevri(const QString& soubor) override { hrac_.setSource(QUrl::fromLocalFile(soubor)); }
    void zavri() override {
        hrac_.stop();
        hrac_.setSource(QUrl());
    }
    void hraj(float rychlost) override {
        hrac_.setPlaybackRate(rychlost);
        hrac_.play();
    }
    void pozastav() override { hrac_.pause(); }
    void nastavRychlost(float rychlost) override { hrac_.setPlaybackRate(rychlost); }
    void skoc(double sekundy) override {
        hrac_.setPosition(static_cast<qint64>(sekundy * 1000.0 + 0.5));
    }
    double pozice() const override { return static_cast<double>(hrac_.position()) / 1000.0; }

private:
    // The output outlives the player that plays into it.
    QAudioOutput vystup_;
    QMediaPlayer hrac_;
};

}  // namespace

std::unique_ptr<PrehravacZvuku> systemovyPrehravacZvuku() {
    return std::make_unique<PrehravacQt>();
}

}  // namespace kvelo
