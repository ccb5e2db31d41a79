#pragma once

#include "core/Nastaveni.h"
#include "core/PolozkyNastaveni.h"
#include "naming/UrovenPojmenovani.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kvelo {

class Dialogy;

class PAModel;

class KnihovnaModel;
class StahovaniModeluModel;

// Fixed values a settings tab shows instead of the live settings, library
// and folder measurements: the renders paint every tab over them, and the
// tab's actions that would change stored lists or projects do nothing.
struct KNNahledNastaveni {
    QStringList vzdy;
    QStringList nikdy;
    // The project selected first.
    std::optional<QString> projekt;
    // The audio size sentence; none: the real size is counted.
    std::optional<QString> velikostAudia;
    // The transcripts folder shown; none: the one in use.
    std::optional<QString> slozka;
    // The naming level the Transcription tab shows instead of the stored one.
    UrovenPojmenovani uroven = UrovenPojmenovani::server;
};

// The tabs of the settings window, in the order of its toolbar.
enum class KNZalozka { obecne, projekty, prepis, pripojitAI, uloziste };

QList<KNZalozka> vsechnyZalozky();
// The tab's name: the toolbar label and the window title while it is shown.
QString nazevZalozky(KNZalozka zalozka);
// The symbol name of its toolbar action (ui/spolecne/Symboly).
QString symbolZalozky(KNZalozka zalozka);

// The two application lists of the General tab.
enum class SeznamAplikaci { vzdyNahravat, nikdyNenabizet };

// What the settings window's tabs read and change: the settings object and,
// for the renders, the fixed values shown instead. Main thread.
class ModelNastaveni {
public:
    // `modely`: the application's speech-model downloads, which the
    // Transcription tab shows; none shows them as ready. `knihovna`: the
    // library whose projects the Projects tab edits; none shows that tab
    // empty. `claudeVMacu`: whether the claude program is an executable
    // file, asked each time.
    explicit ModelNastaveni(Nastaveni& nastaveni,
                            std::optional<KNNahledNastaveni> nahled = std::nullopt,
                            StahovaniModeluModel* modely = nullptr,
                            KnihovnaModel* knihovna = nullptr,
                            std::function<bool()> claudeVMacu = {});

    Nastaveni& nastaveni() const { return nastaveni_; }
    const std::optional<KNNahledNastaveni>& nahled() const { return nahled_; }
    StahovaniModeluModel* modely() const { return modely_; }
    KnihovnaModel* knihovna() const { return knihovna_; }
    bool claudeVMacu() const;
    // The computer's facts the settings' conditions read, as they are now.
    OkoliNastaveni okoli() const;
    // The dialogs the window asks its questions through: those installed
    // for the run, or a test's substitutes once it installs them.
    Dialogy& dialogy() const;

    // The model of the panel that connects AI clients, which the "Připojit
    // k AI" tab hosts; the application keeps one for its whole run. None
    // leaves the tab saying the panel is not here.
    PAModel* pripojeniAI() const { return pripojeniAI_; }
    void nastavPripojeniAI(PAModel* model) { pripojeniAI_ = model; }

    // The processing list's clean-up of old audio, which the Storage tab
    // runs off the main thread; the application gives it once. None leaves
    // the audio where it is.
    const std::function<void()>& uklidAudia() const { return uklidAudia_; }
    void nastavUklidAudia(std::function<void()> uklid) { uklidAudia_ = std::move(uklid); }

    // The desktop-file ids of the list, the fixed ones with preview values.
    QStringList aplikace(SeznamAplikaci seznam) const;
    // The name call detection knows an identifier by ("com.google.Chrome"
    // is Google Chrome), for one with no desktop entry here.
    static std::optional<QString> nazevZKatalogu(const QString& id);
    // Appends `id` to `seznam` when it is not there yet, and takes it out of
    // the other list, so one application is never in both. Nothing with
    // preview values.
    void pridej(SeznamAplikaci seznam, const QString& id);
    // Removes every copy of `id` from `seznam`. Nothing with preview values.
    void odeber(SeznamAplikaci seznam, const QString& id);

private:
    Nastaveni& nastaveni_;
    std::optional<KNNahledNastaveni> nahled_;
    StahovaniModeluModel* modely_;
    KnihovnaModel* knihovna_;
    std::function<bool()> claudeVMacu_;
    PAModel* pripojeniAI_ = nullptr;
    std::function<void()> uklidAudia_;
};

}  // namespace kvelo
