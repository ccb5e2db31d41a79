#pragma once

#include "platform/spousteni/SpousteniSystemu.h"

#include <QObject>
#include <QString>

#include <optional>

namespace kvelo {

// The launch-at-login row of the settings: the switch, the desktop's state
// of the login item and the last error. With a fixed preview state it shows
// that state, on, and changes nothing. Main thread.
class ModelSpousteni : public QObject {
    Q_OBJECT

public:
    explicit ModelSpousteni(std::optional<StavSpousteni> nahled = std::nullopt,
                            QObject* rodic = nullptr);

    bool zapnuto() const { return nahled_ || zapnuto_; }
    // The state shown: the preview's, else the desktop's as last read.
    StavSpousteni stav() const { return nahled_.value_or(stav_); }
    bool nahled() const { return nahled_.has_value(); }

    // The line that the login item waits for approval, with its button.
    bool ukazCekani() const;
    // The note under the switch, when there is one.
    std::optional<QString> poznamka() const;

    // The user turned the switch; nothing with a preview state.
    void prepni(bool zapnout);
    // Reads the desktop's state again (the application came to the front:
    // the user may have changed the login item elsewhere).
    void obnov();
    void otevriNastaveni();

signals:
    void zmeneno();

private:
    const std::optional<StavSpousteni> nahled_;
    bool zapnuto_;
    StavSpousteni stav_;
    std::optional<QString> chyba_;
};

}  // namespace kvelo
