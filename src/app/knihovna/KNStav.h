#pragma once

#include "app/knihovna/KNSmazani.h"
#include "library/KNDotaz.h"
#include "library/KNHledaciText.h"
#include "library/PrehravacZvuku.h"
#include "store/Prepis.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace kvelo {

class Knihovna;
class KNPrehravac;

// The library window's one state: the chosen section, the selection, the
// search text, the order and the deletion that can still be undone; it owns
// the window's player. Main thread only; every setter emits its signal only
// when the value really changes. The state outlives the window, so reopening
// it shows the same section, search and selection; the application's root
// keeps one for the whole run and hands it to the window's model.
class KNStav final : public QObject {
    Q_OBJECT

public:
    // `zvuk` plays the player's recordings; nothing means the system's.
    explicit KNStav(std::unique_ptr<PrehravacZvuku> zvuk = nullptr, QObject* rodic = nullptr);
    ~KNStav() override;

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
