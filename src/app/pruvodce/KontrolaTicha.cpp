/*
 * Runs the wizard's sound check as a small timed state machine on one timer. Starting it picks the
 * level source: the application's running recording if there is one, otherwise a temporary
 * recorder in a new folder. Each tick then starts a due tone, reads the level, reports it and
 * decides whether to finish. Success, timeout and a failed start all take the result callback out,
 * clean up and only then report, so the callback runs at most once and finds nothing of the check
 * still running.
 */
#include "app/pruvodce/KontrolaTicha.h"

#include "app/pruvodce/HraniNaVychozim.h"
#include "core/Log.h"
#include "recorder/Nahravac.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUuid>

#include <sys/stat.h>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

namespace kvelo {

namespace {

constexpr double frekvenceTonu = 880;
constexpr double delkaTonu = 0.6;
constexpr float hlasitostTonu = 0.6F;
constexpr double vzorkovani = 48000;
// Fading in and out keeps the tone from clicking.
constexpr double nabeh = 0.02;

// Gives 0.6 × 48000 = 28800 samples. The envelope is the smallest of 1, the rise and the fall, so
// 0.01 s from either end it is 0.5 and the peak there is 0.3 instead of 0.6.
std::vector<float> vzorkyTonu() {
    const auto snimku = static_cast<std::size_t>(delkaTonu * vzorkovani);
    std::vector<float> v(snimku);
    for (std::size_t i = 0; i < snimku; ++i) {
        const double t = static_cast<double>(i) / vzorkovani;
        const double obalka = std::min({1.0, t / nabeh, (delkaTonu - t) / nabeh});
        v[i] = hlasitostTonu *
               static_cast<float>(obalka * std::sin(2 * std::numbers::pi * frekvenceTonu * t));
    }
    return v;
}

// A private folder: the recording of the computer's sound is nobody else's
// business.
void zalozSoukromou(const QString& cesta) {
    const QFileInfo info(cesta);
    // Only the parent path is made with mkpath. The folder itself needs mkdir, which sets the mode
    // at creation and fails if the path already exists, so an existing folder is never taken over.
    if (!QDir().mkpath(info.absolutePath()) ||
        ::mkdir(QFile::encodeName(cesta).constData(), 0700) != 0) {
        throw std::runtime_error(std::strerror(errno));
    }
}

}  // namespace

KontrolaTicha::KontrolaTicha(Zdroje zdroje) : zdroje_(std::move(zdroje)) {
    // A check under way when the application quits leaves no folder behind.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { uklid(); });
    }
}

KontrolaTicha::~KontrolaTicha() {
    uklid();
}

void KontrolaTicha::spust(std::function<void(double)> uroven, std::function<void(bool)> hotovo) {
    uroven_ = std::move(uroven);
    hotovo_ = std::move(hotovo);
    start_.start();
    tonu_ = 0;
    slyseno_ = false;
    if (!zdroje_.urovenAplikace()) {
        const QString slozka =
            QDir(zdroje_.docasnaSlozka)
                .filePath(predponaSlozky + QUuid::createUuid().toString(QUuid::WithoutBraces));
        try {
            zalozSoukromou(slozka);
            // Remembered before the recorder is created, so that uklid removes the folder even
            // when the recorder throws.
            slozka_ = slozka;
            auto nahravac = std::make_unique<Nahravac>(zdroje_.zvuk, Nahravac::ZdrojSpanku());
            nahravac->start(slozka, QDateTime::currentDateTime());
            nahravac_ = std::move(nahravac);
        } catch (const std::exception& e) {
            log(QStringLiteral("Průvodce: kontrola ticha se nespustila: ") +
                QString::fromUtf8(e.what()));
            const auto h = std::exchange(hotovo_, {});
            uklid();
            if (h) {
                h(false);
            }
            return;
        }
    }
    casovac_ = new QTimer(this);
    casovac_->setInterval(tikMs);
    connect(casovac_, &QTimer::timeout, this, [this] { tikni(); });
    casovac_->start();
}

void KontrolaTicha::tikni() {
    const double t = static_cast<double>(start_.elapsed()) / 1000.0;
    // The count rises even if the tone fails to start, so a failed tone is logged and not retried;
    // the check goes on to the next one.
    if (tonu_ < casyTonu.size() && t >= casyTonu[tonu_]) {
        ++tonu_;
        zahrajTon();
    }
    float uroven = 0;
    if (nahravac_) {
        uroven = nahravac_->urovenSystem();
    } else if (const std::optional<float> u = zdroje_.urovenAplikace()) {
        uroven = *u;
    }
    if (uroven_) {
        uroven_(uroven);
    }
    // Sound that was already playing before the first tone must not pass for it. Once set,
    // slyseno_ ends the check in this same tick.
    if (tonu_ > 0 && uroven >= prahSlyseni) {
        slyseno_ = true;
    }
    if (slyseno_ || t >= limit) {
        skonci(slyseno_);
    }
}

void KontrolaTicha::skonci(bool slyseno) {
    const auto h = std::exchange(hotovo_, {});
    uklid();
    if (h) {
        h(slyseno);
    }
}

void KontrolaTicha::zahrajTon() {
    QString chyba;
    if (auto p = zdroje_.ton(chyba)) {
        // Kept until uklid, because destroying the playback cuts the tone off.
        prehravace_.push_back(std::move(p));
    } else {
        log(QStringLiteral("Průvodce: tón kontroly se nepřehrál: ") + chyba);
    }
}

void KontrolaTicha::uklid() {
    if (casovac_) {
        casovac_->stop();
        // This can run inside the timer's own timeout, through tikni and skonci, so the timer is
        // deleted later and not on the spot.
        casovac_->deleteLater();
        casovac_ = nullptr;
    }
    prehravace_.clear();
    // The recorder has to stop before its folder is removed below, or it could still be writing
    // there.
    if (nahravac_) {
        nahravac_->stop();
        nahravac_.reset();
    }
    if (slozka_) {
        QDir(std::exchange(slozka_, std::nullopt).value()).removeRecursively();
    }
}

KontrolaTicha::PrehravacTonu KontrolaTicha::tonNaVychozimVystupu() {
    return [](QString& chyba) { return hrajNaVychozim(vzorkyTonu(), vzorkovani, chyba); };
}

}  // namespace kvelo
