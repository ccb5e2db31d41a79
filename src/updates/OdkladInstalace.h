#pragma once

#include "core/CasovacHodin.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace kvelo {

// Holds back an install that became ready while the application is busy and
// runs it, once, at the first 2-second tick that finds it free. The ticks
// count the injectable clock (Hodiny), so a test moves it instead of
// waiting. Main thread.
class OdkladInstalace : public QObject {
    Q_OBJECT
public:
    OdkladInstalace(std::function<bool()> zaneprazdnena, std::function<void(const QString&)> zapis,
                    QObject* rodic = nullptr);

    // False when the application is free (install at once); otherwise keeps
    // `akce` (replacing one that still waited), writes the deferral line and
    // answers true.
    bool odloz(const QString& verze, std::function<void()> akce);

    bool odlozeno() const { return odlozeno_; }
    bool ceka() const { return static_cast<bool>(blok_); }
    // The 2-second re-check runs: from a deferral until its install ran.
    bool tika() const { return static_cast<bool>(casovac_); }

    static constexpr double krok = 2.0;

private:
    void tik();

    std::function<bool()> zaneprazdnena_;
    std::function<void(const QString&)> zapis_;
    std::function<void()> blok_;
    // While an install waits.
    std::unique_ptr<CasovacHodin> casovac_;
    bool odlozeno_ = false;
};

}  // namespace kvelo
