#pragma once

#include "models/SouhrnModelu.h"

#include <QObject>

#include <functional>
#include <optional>

namespace kvelo {

class SpravceModelu;
class ZpravyVrstev;
class ZverejnenyStav;

// Ties the speech models to the rest of the application: recordings put
// aside for a missing model are queued again once the models are there; a
// download that cannot succeed without the user while recordings wait is
// published as the model problem and announced once; a download pauses
// while a recording runs. Main thread.
class DohledModelu : public QObject {
    Q_OBJECT

public:
    // What it does to the processing queue and how it tells the user; the
    // application passes the real queue and notifications.
    struct Okoli {
        std::function<bool()> cekaNecoNaModel;
        std::function<void()> zaradCekajiciNaModel;
        std::function<void(const QString& titulek, const QString& text)> oznam;
    };

    // The published problem: where to continue, in the panel's menu or,
    // `bezListy`, in the menu's window.
    static QString textProblemu(bool bezListy);
    static const QString titulekOznameni;

    // `stav` publishes the model problem and says whether a recording runs;
    // `zpravy` reports a recording put aside for a missing model.
    DohledModelu(SpravceModelu& modely, ZverejnenyStav& stav, ZpravyVrstev& zpravy, Okoli okoli,
                 QObject* rodic = nullptr);

    // Connects the observations and derives the problem once.
    void zapoj();
    // Derives and publishes the model problem.
    void zkontrolujProblemModelu();

    bool stahovaniPozastaveno() const { return pozastaveno_; }

    // Whether a speech model is being prepared, so that the readiness check
    // does not report it missing yet: `modely` (none in a run without them)
    // fetch or check one, or the first-run guide is open, which takes care
    // of the model itself.
    static bool modelSeChysta(const SpravceModelu* modely);

    // The phase as a stable text: the log's words and the key against
    // announcing the same error twice.
    static QString popisFaze(const SouhrnModelu::Faze& faze);

private:
    void priNahravani(bool nahrava);

    SpravceModelu& modely_;
    ZverejnenyStav& stav_;
    ZpravyVrstev& zpravy_;
    Okoli okoli_;
    std::optional<QString> ohlasenaChyba_;
    bool pozastaveno_ = false;
};

}  // namespace kvelo
