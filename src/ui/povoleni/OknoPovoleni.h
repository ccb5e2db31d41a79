#pragma once

#include "permissions/VyzvaPovoleni.h"

#include <QObject>
#include <QTimer>
#include <QWidget>

class QVBoxLayout;

namespace kvelo {

// What the permission window shows and does: the permission state, read
// again every second while the window is on screen; a preview model (the
// snapshot renderer's) never reads and never acts.
class ModelPovoleni : public QObject {
    Q_OBJECT

public:
    ModelPovoleni(KontrolaPovoleni::Stav stav, bool poMigraci, bool nahled,
                  QObject* rodic = nullptr);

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

// The window's content.
class PovoleniView : public QWidget {
    Q_OBJECT

public:
    PovoleniView(ModelPovoleni& model, std::function<void()> zavrit, QWidget* rodic = nullptr);

    QString titulek() const;
    QString podtitulek() const;

protected:
    void showEvent(QShowEvent* udalost) override;
    void hideEvent(QHideEvent* udalost) override;

private:
    void sestav();

    ModelPovoleni& model_;
    std::function<void()> zavrit_;
    QVBoxLayout* obsah_;
};

// The one permission window, titled "Kvelo". Main thread.
namespace OknoPovoleni {

// Opens it, or brings the open one forward unchanged.
void otevri(bool poMigraci = KontrolaPovoleni::poMigraci());
// The open window, or none.
QWidget* okno();

}  // namespace OknoPovoleni

}  // namespace kvelo
