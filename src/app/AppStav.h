#pragma once

#include "detection/DetektorHovoru.h"

#include <QObject>

#include <optional>

namespace kvelo {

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

signals:
    void nabidkaChanged();
    void zbyvaOdpocetChanged();

private:
    AppStav();

    std::unique_ptr<DetektorHovoru> detektor_;
    std::optional<ZjistenyHovor> nabidka_;
    std::optional<int> zbyvaOdpocet_;
};

}  // namespace kvelo
