#pragma once

#include "library/KNHledaciText.h"
#include "library/PrehravacZvuku.h"
#include "mcp/SlozenyText.h"
#include "store/Kos.h"
#include "store/Prepis.h"
#include "store/Projekt.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kvelo {

class Knihovna;
class KNPrehravac;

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

// One deletion the undo bar can still undo.
struct KNSmazani {
    QUuid id;
    QString popis;
    QList<Sklad::Vyhozeno> polozky;
    // The confidential projects the deleted transcripts belonged to, as they
    // were listed: restoring puts each entry back, flag included, before a
    // file of it returns, so that AI never sees one of them.
    QList<Projekt> duverne;

    friend bool operator==(const KNSmazani&, const KNSmazani&) = default;
};

// What the list is asked for: the section, the search field and the order.
struct KNDotaz {
    std::optional<KNSekce> sekce = KNSekce::vsechny();
    QString hledani;
    KNRazeni razeni = KNRazeni::nejnovejsi;
};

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

// The library window's one state: the chosen section, the selection, the
// search text, the order and the deletion that can still be undone; it owns
// the window's player. Main thread only; every setter emits its signal only
// when the value really changes. The state outlives the window, so reopening
// it shows the same section, search and selection.
class KNStav final : public QObject {
    Q_OBJECT

public:
    // `zvuk` plays the player's recordings; nothing means the system's.
    explicit KNStav(std::unique_ptr<PrehravacZvuku> zvuk = nullptr, QObject* rodic = nullptr);
    ~KNStav() override;

    // Created on first use, on the main thread.
    static KNStav& shared();

    const std::optional<KNSekce>& sekce() const { return sekce_; }
    // The selected transcripts by their keys (Knihovna::klic).
    const QSet<QString>& vyber() const { return vyber_; }
    const QString& hledani() const { return hledani_; }
    KNRazeni razeni() const { return razeni_; }
    const std::optional<KNSmazani>& posledniSmazani() const { return posledniSmazani_; }
    KNPrehravac& prehravac() { return *prehravac_; }

    void nastavSekci(const std::optional<KNSekce>& sekce);
    void nastavVyber(const QSet<QString>& vyber);
    void nastavHledani(const QString& hledani);
    void nastavRazeni(KNRazeni razeni);
    void nastavPosledniSmazani(const std::optional<KNSmazani>& smazani);

    KNDotaz dotaz() const { return {sekce_, hledani_, razeni_}; }

    // Shows one transcript of `knihovna`: clears the search, leaves the
    // section unless it hides the transcript (then all transcripts), and
    // selects it alone.
    void vyber(const QString& id, const Knihovna& knihovna);

    // The folded search text of a transcript, from the cache while valid.
    QString text(const Prepis& prepis) const;
    // The list for the current state, computed at once. A large library is
    // searched off the main thread by KNHledani instead.
    QList<Prepis> viditelne(const QList<Prepis>& prepisy) const;
    KNSkupiny skupiny(const QList<Prepis>& prepisy) const;

    // Shared with the searches running in the background. Made when first
    // asked after pustHledaciText.
    std::shared_ptr<KNHledaciText> hledaciText() const;
    // Lets go of the folded texts, which belong to an open window: a search
    // still running keeps them until it ends.
    void pustHledaciText();

signals:
    void sekceChanged();
    void vyberChanged();
    void hledaniChanged();
    void razeniChanged();
    void posledniSmazaniChanged();

private:
    std::optional<KNSekce> sekce_ = KNSekce::vsechny();
    QSet<QString> vyber_;
    QString hledani_;
    KNRazeni razeni_ = KNRazeni::nejnovejsi;
    std::optional<KNSmazani> posledniSmazani_;
    std::unique_ptr<KNPrehravac> prehravac_;
    mutable std::shared_ptr<KNHledaciText> hledaciText_;
};

}  // namespace kvelo
