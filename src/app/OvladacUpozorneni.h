#pragma once

#include "detection/DetektorHovoru.h"
#include "iphone/PrevzetiIPhone.h"
#include "permissions/KontrolaPovoleni.h"
#include "store/Prepis.h"
#include "store/Seance.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace kvelo {

class Knihovna;
class ZverejnenyStav;

// What the application tells the user outside its windows: the one path of
// notices (a desktop notification, and the own notice panel for a loud one
// that would not arrive), and the warnings around a recording that the
// popover's notice card shows: the recorder's problems, the computer's sound
// staying silent, the start that failed or warns about the disk, and the
// notices of finished and failed transcripts. Main thread.
class OvladacUpozorneni : public QObject {
    Q_OBJECT

public:
    // How a message reaches the user.
    enum class ZpusobOznameni {
        oznameni,  // a desktop notification
        panel,     // the own floating notice panel
    };

    // The own notice panel, a view: the interface installs it at start.
    struct PanelHlasek {
        std::function<void(const QString& titulek, const QString& text)> ukaz;
        std::function<void()> zavri;
    };

    // The warning the recording tick shows when the computer's sound stays
    // silent.
    static const QString zpravaTicho;
    // The warning a recording's start shows when the desktop's notifications
    // are off, so that its notices would not arrive; it names where it
    // shows: the panel's menu, or, `bezListy`, the menu's window.
    static QString zpravaOznameniVypnuta(bool bezListy);

    // `knihovna` gives the library, made when first asked for.
    OvladacUpozorneni(ZverejnenyStav& stav, std::function<Knihovna&()> knihovna);
    ~OvladacUpozorneni() override;

    // The one way to tell the user something outside the windows. Main
    // thread. Posts a desktop notification (a click opens the transcript
    // `id`); a loud message whose notification would not arrive is also
    // logged and, in the production build on real data, shown in the own
    // notice panel.
    static void oznam(const QString& titulek, const QString& text,
                      const std::optional<QString>& id = std::nullopt, bool hlasite = false);
    // The same with the kind of run given: oznam() passes
    // Identita::ostryProvoz().
    static void oznamVBehu(const QString& titulek, const QString& text,
                           const std::optional<QString>& id, bool hlasite, bool ostryProvoz);
    // `panel` when the message is loud and notifications would not arrive.
    static ZpusobOznameni zpusobOznameni(bool hlasite, bool oznameniNedorazi);
    // Installs the own notice panel (the interface does, at start); without
    // it a message meant for the panel is only logged and notified.
    static void nastavPanel(PanelHlasek panel);
    // Closes the notice panel when one is on screen.
    static void zavriPanel();
    // Opens the desktop's settings at `adresa` (a NastaveniSystemu place);
    // when no program for it is installed or it does not start, logs it and
    // tells the user instead of doing nothing, and returns false. Main
    // thread.
    static bool otevriNastaveni(const QString& adresa);
    // The sentence while a recording waits for the microphone or the
    // computer-sound permission; none otherwise.
    static std::optional<QString> vetaCekaNaPovoleni(const KontrolaPovoleni::Stav& stav);

    // A recording started: its warnings begin afresh.
    void novaNahravka();
    // A recording ended: what it warned about ends with it, a notice from
    // outside the recording stays.
    void konecNahravky();
    // The tick's part: warns once when the computer's sound of a call stays
    // silent for 45 s. `doznivani`: the call is over and its recording runs
    // on, so silence is expected.
    void hlidejTicho(bool doznivani);
    // The notice card's close action.
    void skryt();

    // The recorder reported a problem.
    void priProblemu(const QString& text);
    // A recording could not start; `hovor` is the call it was for.
    void nespustilo(const QString& veta, const std::optional<ZjistenyHovor>& hovor);
    // The disk has little room, found before a recording started.
    void varujPredStartem(const QString& varovani);
    void priHotovemPrepisu(const Prepis& prepis);
    void priSelhani(const Seance& seance);
    // The store may not write into the transcripts folder `popisSlozky`
    // names: the notice card says so unless it shows another notice, and a
    // loud message tells it every time.
    void priOdeprenemPristupu(const QString& popisSlozky);
    // The start's check of a transcripts folder chosen in the application's
    // iCloud container (VychoziSlozka::zkontrolujKontejner): when the
    // container has gone, its sentence is logged, on the notice card unless
    // it shows another notice, and told loud.
    void zkontrolujKontejner();
    // Transcripts arrived from the phone, or followed it: the library shows
    // them, and new ones are announced.
    void poPrevzetiZIPhonu(const PrevzetiIPhone::Vysledek& vysledek);

signals:
    // A message was posted through oznam().
    void oznameni(const QString& titulek, const QString& text);

private:
    void zrusVarovaniTicha();
    // A notice about the transcripts folder: on the card unless it shows
    // another, and a loud message every time.
    void naKartuAHlasite(const QString& titulek, const QString& veta);

    ZverejnenyStav& stav_;
    std::function<Knihovna&()> knihovna_;
    std::optional<QDateTime> tichoSystemuOd_;
    bool tichoZobrazeno_ = false;
    bool tichoSkryto_ = false;
    // The recording's problems already notified, each once per recording.
    QSet<QString> ohlaseneProblemy_;
    // The distant past: the first low-disk warning is always due.
    QDateTime varovaniMistaPoslano_;
};

}  // namespace kvelo
