#pragma once

#include "permissions/KontrolaPovoleni.h"

#include <QList>
#include <QString>

#include <optional>

namespace kvelo::KontrolaPovoleni {

// What the start tells the user when a capture permission is missing.
struct Vyzva {
    QList<PruvodceOpravneni> chybi;
    QString titulek;
    QString text;
    QString kratce;
    bool jenLista = false;
    // No sound server answers: the texts say so and what to do, and no
    // permission window is offered, as nothing was refused.
    bool serverNebezi = false;
    bool operator==(const Vyzva&) const = default;
};

// The prompt about missing capture permissions, or none.
std::optional<Vyzva> vyhodnot(const Stav& stav, bool stavajici, bool pruvodceDokoncen,
                              bool poMigraci, bool pruvodceZavren = false);

// The settings migration ran and the permissions have not been seen granted
// since (PolozkyNastaveni::povoleniPoMigraciPotvrzena).
bool poMigraci();

}  // namespace kvelo::KontrolaPovoleni
