#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QString>

#include <optional>

namespace kvelo {

// A permission's state; each case's raw text is its name.
enum class PruvodcePovoleni { nezjisteno, ceka, povoleno, zamitnuto };
QString text(PruvodcePovoleni povoleni);
std::optional<PruvodcePovoleni> povoleniZTextu(const QString& text);

// The two permissions a recording needs.
enum class PruvodceOpravneni { mikrofon, zvukSystemu };

// Whether the application may capture the microphone and the computer's
// sound and post notifications. Linux asks nobody before a program captures
// sound, so the real answer comes from the sound server; builds other than
// the production one can replace the whole answer with KVELO_TEST_POVOLENI.
namespace KontrolaPovoleni {

struct Stav {
    PruvodcePovoleni mikrofon = PruvodcePovoleni::povoleno;
    std::optional<PruvodcePovoleni> zvuk = PruvodcePovoleni::povoleno;
    std::optional<PruvodcePovoleni> oznameni;
    QList<PruvodceOpravneni> chybi() const;
    bool operator==(const Stav&) const = default;
};

// The override text: comma-separated "mikrofon=…", "zvuk=…" (or "nelze"),
// "oznameni=…" pairs over a start of both captures granted.
Stav zTextu(const QString& text);

Stav aktualni(const QProcessEnvironment& prostredi = QProcessEnvironment::systemEnvironment());

// Notifications would not reach the user: their state, with one not read yet
// counted as granted, is not granted.
bool oznameniNedorazi(
    const QProcessEnvironment& prostredi = QProcessEnvironment::systemEnvironment());

struct Vyzva {
    QList<PruvodceOpravneni> chybi;
    QString titulek;
    QString text;
    QString kratce;
    bool jenLista = false;
    bool operator==(const Vyzva&) const = default;
};

// The prompt about missing capture permissions, or none.
std::optional<Vyzva> vyhodnot(const Stav& stav, bool stavajici, bool pruvodceDokoncen,
                              bool poMigraci, bool pruvodceZavren = false);

// "povoleniPoMigraciPotvrzena".
QString klicPotvrzeno();
// The settings migration ran and the permissions have not been seen granted
// since.
bool poMigraci();

}  // namespace KontrolaPovoleni
}  // namespace kvelo
