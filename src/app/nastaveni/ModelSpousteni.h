#pragma once

#include "platform/spousteni/SpousteniSystemu.h"

#include <QObject>
#include <QString>

#include <optional>

namespace kvelo {

// The launch-at-login row of the settings: the switch, the state of the
// desktop's autostart entry and the last error. With a fixed preview entry
// it shows that entry, as if the user had chosen to launch at login, and
// changes nothing. Main thread.
class ModelSpousteni : public QObject {
    Q_OBJECT

public:
    explicit ModelSpousteni(std::optional<PolozkaSpousteni> nahled = std::nullopt,
                            QObject* rodic = nullptr);

    // A preview entry in the user's autostart folder.
    static PolozkaSpousteni ukazka(PolozkaSpousteni::Druh druh, const QString& program = {});

    bool zapnuto() const;
    // The state shown: the preview entry's, else the desktop's as last read.
    StavSpousteni stav() const { return nahled_ ? nahled_->stav() : stav_; }
    bool nahled() const { return nahled_.has_value(); }

    // What the autostart entry does, when the service has one.
    std::optional<QString> stavPolozky() const;
    // The note under the switch, when there is one.
    std::optional<QString> poznamka() const;

    // The user turned the switch; nothing with a preview entry.
    void prepni(bool zapnout);
    // Reads the desktop's state again (the application came to the front:
    // the user may have changed the autostart entry elsewhere).
    void obnov();

signals:
    void zmeneno();

private:
    const std::optional<PolozkaSpousteni> nahled_;
    bool zapnuto_;
    StavSpousteni stav_;
    std::optional<PolozkaSpousteni> polozka_;
    std::optional<QString> chyba_;
};

}  // namespace kvelo
