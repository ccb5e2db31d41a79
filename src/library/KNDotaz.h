#pragma once

#include "library/KNHledaciText.h"
#include "store/Prepis.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <optional>
#include <utility>
#include <vector>

namespace kvelo {

// The library window's list as values and pure functions: its sections,
// orders and day groups, and the list a query makes of the library's
// transcripts. No state of the window's; any thread.

// A section of the sidebar: which transcripts the list shows.
struct KNSekce {
    enum class Druh { vsechny, nezarazene, tyden, zpracovava, projekt };

    Druh druh = Druh::vsechny;
    QString projekt;  // for Druh::projekt only

    static KNSekce vsechny() { return {Druh::vsechny, {}}; }
    static KNSekce nezarazene() { return {Druh::nezarazene, {}}; }
    static KNSekce tyden() { return {Druh::tyden, {}}; }
    static KNSekce zpracovava() { return {Druh::zpracovava, {}}; }
    static KNSekce proProjekt(const QString& nazev) { return {Druh::projekt, nazev}; }

    friend bool operator==(const KNSekce&, const KNSekce&) = default;
};

// The orders of the list; the text is the sort menu's label.
enum class KNRazeni { nejnovejsi, nejstarsi, nejdelsi, nazev };

inline constexpr std::array<KNRazeni, 4> knVsechnaRazeni = {
    KNRazeni::nejnovejsi, KNRazeni::nejstarsi, KNRazeni::nejdelsi, KNRazeni::nazev};

QString text(KNRazeni razeni);

// The day groups of the list, with their headers.
enum class KNSkupina { dnes = 0, vcera = 1, tyden = 2, starsi = 3 };

QString nazev(KNSkupina skupina);
// 0 dnes, 1 vcera, 2 to 6 tyden, anything else (a future day too) starsi.
KNSkupina knSkupinaPodleDnu(int dnyZpet);

// What the list is asked for: the section, the search field and the order.
struct KNDotaz {
    std::optional<KNSekce> sekce = KNSekce::vsechny();
    QString hledani;
    KNRazeni razeni = KNRazeni::nejnovejsi;
};

// Whether a transcript of the library belongs to the section; every one
// belongs to no section at all, none to the transcripts being processed.
bool knVSekci(const Prepis& prepis, const std::optional<KNSekce>& sekce, const QDateTime& ted);

// The folded words of a search text: empty for a blank one.
QStringList knHledanaSlova(const QString& hledani);

// The transcripts the list shows for the query, in the list's order, given
// the library's transcripts newest first. Folding goes through the cache;
// the search runs on all cores. Any thread may call it. With `zruseno` set
// meanwhile it gives up early and returns nothing.
QList<Prepis> knViditelne(const QList<Prepis>& prepisy, const KNDotaz& dotaz, const QDateTime& ted,
                          KNHledaciText& cache, const std::atomic<bool>* zruseno = nullptr);
// The same as positions in `prepisy`, looking only at the positions of
// `kandidati` when given (in the list's order); nothing when cancelled.
std::optional<std::vector<qsizetype>> knViditelnePozice(
    const QList<Prepis>& prepisy, const KNDotaz& dotaz, const QDateTime& ted, KNHledaciText& cache,
    const std::atomic<bool>* zruseno = nullptr, const std::vector<qsizetype>* kandidati = nullptr);

// Whether the transcript at a position of `prepisy` belongs to the section
// of the last seven days (a date in the future too, an invalid one not), by
// the list's dates in the cache: a day count per transcript would convert
// ten thousand local dates. Holds `prepisy` by reference.
class KNPoslednichSedmDni {
public:
    KNPoslednichSedmDni(const QList<Prepis>& prepisy, const QDateTime& ted, KNHledaciText& cache);
    bool operator()(qsizetype i) const;

private:
    const QList<Prepis>& prepisy_;
    KNHledaciText::Datumy datumy_;
    qint64 od_ = 0;
};

// The transcripts at `pozice` in `prepisy`, in that order. When they are
// the whole list in its own order (all transcripts, newest first, the list
// a window opens on) the list itself is shared: copying ten thousand
// records would take longer than a frame.
QList<Prepis> knNaPozicich(const QList<Prepis>& prepisy, const std::vector<qsizetype>& pozice);

// The day groups of an ordered list: each group once, in the order of its
// first member, its members in the given order.
using KNSkupiny = QList<std::pair<KNSkupina, QList<Prepis>>>;
KNSkupiny knSkupiny(const QList<Prepis>& prepisy, const QDateTime& ted);
// The same for the list of the transcripts at `pozice` in `prepisy`, given
// their dates in milliseconds since the epoch by position in `prepisy`
// (KNHledaciText::datumy): each group with its members' places in that list.
using KNSkupinyPozic = QList<std::pair<KNSkupina, QList<qsizetype>>>;
KNSkupinyPozic knSkupinyPozic(const QList<Prepis>& prepisy, const std::vector<qsizetype>& pozice,
                              const std::vector<qint64>& datumy, const QDateTime& ted);

}  // namespace kvelo
