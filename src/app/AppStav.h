#pragma once

#include "detection/DetektorHovoru.h"
#include "recorder/Pripravenost.h"

#include <QObject>

#include <optional>

namespace kvelo {

class SpravceModelu;

// The application's central state object: it owns the call detector and
// publishes the call offered to the user with its countdown. Main thread
// only.
class AppStav final : public QObject, public NabidkaHovoru {
    Q_OBJECT

public:
    // Created on first use.
    static AppStav& shared();

    DetektorHovoru& detektor() { return *detektor_; }

    std::optional<ZjistenyHovor> nabidka() const override { return nabidka_; }
    std::optional<int> zbyvaOdpocet() const override { return zbyvaOdpocet_; }
    void setNabidka(const std::optional<ZjistenyHovor>& nabidka);
    void setZbyvaOdpocet(std::optional<int> sekund);
    // Stops the countdown and leaves the offer open.
    void pozastavitOdpocet() override;

    // A recording runs. Nothing records yet, so it stays false until the
    // recorder is started from here.
    bool nahrava() const { return nahrava_; }
    void setNahrava(bool nahrava);

    // Why recording would fail now, for the menu bar; absent when ready.
    const std::optional<Pripravenost::Problem>& nepripraveno() const { return nepripraveno_; }
    void setNepripraveno(const std::optional<Pripravenost::Problem>& problem);

    // Posts an insistent notice; whoever shows notices listens to oznameni.
    void oznam(const QString& titulek, const QString& text);

    // Gives the readiness check what it reads of the application (this
    // state, the model manager, the wizard's window, the sound server) and,
    // in the production build on real data, starts it.
    void spustPripravenost(SpravceModelu* modely);

signals:
    void nabidkaChanged();
    void zbyvaOdpocetChanged();
    void nahravaChanged();
    void nepripravenoChanged();
    void oznameni(const QString& titulek, const QString& text);

private:
    AppStav();

    std::unique_ptr<DetektorHovoru> detektor_;
    std::optional<ZjistenyHovor> nabidka_;
    std::optional<int> zbyvaOdpocet_;
    bool nahrava_ = false;
    std::optional<Pripravenost::Problem> nepripraveno_;
};

}  // namespace kvelo
