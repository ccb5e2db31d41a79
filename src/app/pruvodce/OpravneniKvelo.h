#pragma once

#include "app/pruvodce/KontrolaTicha.h"
#include "wizard/PruvodceSluzby.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace kvelo {

class OvladacNahravani;
class ZaznamZvuku;
class ZverejnenyStav;

// The wizard's microphone and computer-sound access on this desktop: the
// permissions as the application's permission check reads them, the default
// microphone's name, its level for the meter (from a stream of its own, or
// from the application's recorder while that records) and the
// computer-sound check. A recording that starts breaks a check off and moves
// metering onto the recorder. Main thread.
class SluzbaOpravneniKvelo final : public QObject, public SluzbaOpravneni {
public:
    SluzbaOpravneniKvelo(ZverejnenyStav& stav, OvladacNahravani& nahravani,
                         std::shared_ptr<ZvukovySystem> zvuk,
                         KontrolaTicha::PrehravacTonu ton = KontrolaTicha::tonNaVychozimVystupu());
    ~SluzbaOpravneniKvelo() override;

    PruvodcePovoleni stav(PruvodceOpravneni opravneni) override;
    void pozadej(PruvodceOpravneni opravneni,
                 std::function<void(PruvodcePovoleni)> hotovo) override;
    bool otevriNastaveni(PruvodceOpravneni opravneni) override;
    QString nazevMikrofonu() override;
    void spustMereniMikrofonu(std::function<void(double)> uroven) override;
    void zastavMereniMikrofonu() override;
    void zkontrolujTicho(std::function<void(double)> uroven,
                         std::function<void(std::optional<bool>)> hotovo) override;
    void zrusKontrolu() override;
    bool kontrolaPotrebujeMikrofon() override { return true; }
    // Asked of the sound server at once. Where the published state, which
    // every other surface follows, says otherwise, the application's check
    // looks again, so that they agree within its answer.
    PruvodceServerZvuku serverZvuku() override;
    // Follows the published state.
    std::unique_ptr<OdberPruvodce> sledujServer(std::function<void()> zmena) override;
    bool zvukSePovoluje() override;

private:
    void priNahravani(bool nahrava);
    // Hands a level to the meter, unless the meter's whole history already
    // holds that level: a silent microphone gives the same 0 again and
    // again, and each one would only repaint the same picture.
    void predejUroven(double uroven);

    ZverejnenyStav& stav_;
    OvladacNahravani& nahravani_;
    std::shared_ptr<ZvukovySystem> zvuk_;
    KontrolaTicha::PrehravacTonu ton_;
    // The answer to the last request for the computer's sound, where the
    // system asked the user.
    std::optional<PruvodcePovoleni> odpovedZvuku_;
    // Metering on a stream of its own, or on the recorder's level: never
    // both.
    std::unique_ptr<ZaznamZvuku> mereni_;
    QObject* prijemceUrovni_ = nullptr;
    QTimer* mereniCasovac_ = nullptr;
    std::function<void(double)> urovenMikrofonu_;
    // The last level handed over and how many times in a row.
    double posledniUroven_ = 0;
    int stejnychUrovni_ = 0;
    std::unique_ptr<KontrolaTicha> kontrola_;
    std::function<void(std::optional<bool>)> hotovoKontroly_;
};

}  // namespace kvelo
