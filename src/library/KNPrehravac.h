#pragma once

#include "library/PrehravacZvuku.h"
#include "store/Odstavec.h"
#include "store/Prepis.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

namespace kvelo {

// The paragraph being heard, apart from the player, so that the transcript
// text redraws when it changes and not at every position update.
class KNSledovani final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const std::optional<int>& aktivni() const { return aktivni_; }
    void nastavAktivni(const std::optional<int>& aktivni);

signals:
    void aktivniChanged();

private:
    std::optional<int> aktivni_;
};

// The library window's one player: the mixed recording of the transcript in
// the detail, its position, length, rate and the paragraph being heard.
// Main thread only.
class KNPrehravac final : public QObject {
    Q_OBJECT

public:
    // How often the position is read while playing, in milliseconds.
    static constexpr int intervalMs = 250;

    // `zvuk` plays the recordings; nothing means the system's player.
    explicit KNPrehravac(std::unique_ptr<PrehravacZvuku> zvuk = nullptr, QObject* rodic = nullptr);
    ~KNPrehravac() override;

    double cas() const { return cas_; }
    double delka() const { return delka_; }
    bool hraje() const { return hraje_; }
    float rychlost() const { return rychlost_; }
    KNSledovani& sledovani() { return sledovani_; }
    const std::optional<QString>& idPrepisu() const { return idPrepisu_; }
    // A recording is open.
    bool maHrac() const { return maHrac_; }
    bool spusteno() const { return spusteno_; }
    bool simuluje() const { return simuluje_; }

    // Opens the transcript's recording; nothing when it is the loaded one.
    void nacti(const Prepis& prepis);
    void uvolni();
    void nastavOdstavce(const QList<Odstavec>& odstavce);
    void aktualizujOdstavec();
    void prehraj();
    void pozastav();
    void prepni();
    void prehrajOd(double cas);
    void skoc(double cas);
    // Applied at once while playing, else at the next play.
    void nastavRychlost(float rychlost);

    // Reads the position from the audio player; the timer calls it every
    // interval while playing.
    void obnovCas();

    // For the snapshot renderer: a pretended playback.
    void nastavSimulaci(const QString& idPrepisu, double delka, double cas);

signals:
    void casChanged();
    void delkaChanged();
    void hrajeChanged();
    void rychlostChanged();

private:
    struct CasOdstavce {
        int id = 0;
        double cas = 0;
    };

    // The loaded recording's file as it was when opened.
    struct Soubor {
        bool existuje = false;
        QDateTime zmenen;
        qint64 velikost = 0;

        friend bool operator==(const Soubor&, const Soubor&) = default;
    };
    static Soubor souborZvuku(const Prepis& prepis);

    void nastavCas(double cas);
    void nastavDelku(double delka);
    void nastavHraje(bool hraje);

    std::unique_ptr<PrehravacZvuku> zvuk_;
    QTimer hodiny_;
    double cas_ = 0;
    double delka_ = 0;
    bool hraje_ = false;
    float rychlost_ = 1.0F;
    KNSledovani sledovani_;
    std::optional<QString> idPrepisu_;
    Soubor soubor_;
    bool maHrac_ = false;
    // Counts the recordings opened, so that a length that arrives for an
    // earlier one is dropped.
    quint64 nacteni_ = 0;
    QList<CasOdstavce> casy_;
    bool spusteno_ = false;
    bool simuluje_ = false;
};

}  // namespace kvelo
