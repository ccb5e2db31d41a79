#pragma once

#include "app/pruvodce/PruvodceModel.h"

#include <QList>
#include <QString>

#include <optional>

namespace kvelo {

// What the done step shows above its check box and in its notes, read from
// the model in one go; the step rebuilds them only when it changes, so a
// download's progress does not rebuild (and close) the language menu.
struct PodobaKrokuHotovo {
    QString popis;
    QList<PruvodceKrok> chybejici;
    // No sound server answers: one row says so in place of the missing
    // steps, and no note offers to record meanwhile.
    bool serverNebezi = false;
    bool modelPripraven = true;
    // The model is downloading now, rather than waiting (offline, paused) or
    // failed.
    bool modelSeStahuje = false;
    std::optional<QString> popisSlozky;
    bool slozkuJdeZmenit = false;
    std::optional<PruvodcePovoleni> oznameni;
    QList<PruvodceProhlizec> prohlizece;
    bool cteniKaretZbyva = false;
    bool cteniKaretZamitnuto = false;
    bool cteniKaretProbiha = false;

    // Something is missing or the speech model is not ready: shorter rows,
    // no general explanations.
    bool kompaktni() const { return !chybejici.isEmpty() || serverNebezi || !modelPripraven; }
    // The browser row's description, before compact mode hides the general
    // explanation.
    QString popisKaret() const;
    // What the browser row says in this mode; none in compact mode when it
    // would only explain or repeat the badge.
    std::optional<QString> popisRadkuKaret() const;
    // What the notifications row says: the refusal always, the explanation
    // in roomy mode.
    std::optional<QString> popisRadkuOznameni() const;

    bool operator==(const PodobaKrokuHotovo&) const = default;
};

PodobaKrokuHotovo podobaKrokuHotovo(const PruvodceModel& model);

}  // namespace kvelo
