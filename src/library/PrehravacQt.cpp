#include "library/PrehravacZvuku.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

#include <memory>

namespace kvelo {

namespace {

// The media player exists only while a recording is open: a closed one
// leaves no stream in the sound server's mixer and no decoder in memory.
class PrehravacQt final : public PrehravacZvuku {
public:
    PrehravacQt() = default;
    ~PrehravacQt() override { zavri(); }

    PrehravacQt(const PrehravacQt&) = delete;
    PrehravacQt& operator=(const PrehravacQt&) = delete;

    void otevri(const QString& soubor) override {
        zavri();
        vystup_ = std::make_unique<QAudioOutput>();
        hrac_ = std::make_unique<QMediaPlayer>();
        hrac_->setAudioOutput(vystup_.get());
        QMediaPlayer* hrac = hrac_.get();
        QObject::connect(hrac, &QMediaPlayer::mediaStatusChanged, hrac,
                         [this, hrac](QMediaPlayer::MediaStatus stav) {
                             // The player stops there by itself: no advance,
                             // no loop.
                             if (stav == QMediaPlayer::EndOfMedia && priKonci) {
                                 priKonci(static_cast<double>(hrac->duration()) / 1000.0);
                             }
                         });
        QObject::connect(hrac, &QMediaPlayer::durationChanged, hrac, [this](qint64 ms) {
            if (ms > 0 && priDelce) {
                priDelce(static_cast<double>(ms) / 1000.0);
            }
        });
        hrac_->setSource(QUrl::fromLocalFile(soubor));
    }
    void zavri() override {
        if (hrac_) {
            hrac_->stop();
        }
        // The player goes before the output it plays into.
        hrac_.reset();
        vystup_.reset();
    }
    void hraj(float rychlost) override {
        if (hrac_) {
            hrac_->setPlaybackRate(rychlost);
            hrac_->play();
        }
    }
    void pozastav() override {
        if (hrac_) {
            hrac_->pause();
        }
    }
    void nastavRychlost(float rychlost) override {
        if (hrac_) {
            hrac_->setPlaybackRate(rychlost);
        }
    }
    void skoc(double sekundy) override {
        if (hrac_) {
            hrac_->setPosition(static_cast<qint64>(sekundy * 1000.0 + 0.5));
        }
    }
    double pozice() const override {
        return hrac_ ? static_cast<double>(hrac_->position()) / 1000.0 : 0.0;
    }

private:
    std::unique_ptr<QAudioOutput> vystup_;
    std::unique_ptr<QMediaPlayer> hrac_;
};

}  // namespace

std::unique_ptr<PrehravacZvuku> systemovyPrehravacZvuku() {
    return std::make_unique<PrehravacQt>();
}

}  // namespace kvelo
