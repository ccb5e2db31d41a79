#pragma once

#include "permissions/VyzvaPovoleni.h"

#include <QObject>
#include <QTimer>

namespace kvelo {

// What the permission window shows and does: the permission state, read
// again every second while the window is on screen; a preview model (the
// snapshot renderer's) never reads and never acts.
class ModelPovoleni : public QObject {
    Q_OBJECT

public:
    ModelPovoleni(KontrolaPovoleni::Stav stav, bool poMigraci, bool nahled,
                  QObject* rodic = nullptr);
    // The open window's: the permission state now, read again while shown.
    explicit ModelPovoleni(bool poMigraci, QObject* rodic = nullptr);

    const KontrolaPovoleni::Stav& stav() const { return stav_; }
    bool poMigraci() const { return poMigraci_; }
    bool nahled() const { return nahled_; }
    bool zvukUzZadan() const { return zvukUzZadan_; }
    bool sleduje() const { return casovac_.isActive(); }

    void sleduj();
    void prestan();
    // Asks again for a capture permission, or opens its settings when
    // asking no longer helps.
    void povol(PruvodceOpravneni opravneni);
    void otevriNastaveni(PruvodceOpravneni opravneni);
    void povolOznameni();

signals:
    void zmeneno();

private:
    // Reads the state; with `kontrola`, a changed state also runs the
    // application's permission check.
    void nactiZnovu(bool kontrola);

    KontrolaPovoleni::Stav stav_;
    const bool poMigraci_;
    const bool nahled_;
    QTimer casovac_;
    bool zvukUzZadan_ = false;
};

}  // namespace kvelo
