#pragma once

#include "app/AppStav.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <optional>

namespace kvelo {

// What the application tells the user outside its windows: the one path of
// notices (a desktop notification, and the own notice panel for a loud one
// that would not arrive), and the warnings around a recording that the
// popover's notice card shows: the recorder's problems, the computer's sound
// staying silent, the start that failed or warns about the disk, and the
// notices of finished and failed transcripts. Main thread.
class OvladacUpozorneni {
public:
    explicit OvladacUpozorneni(AppStav& stav);

    // The one notice path behind AppStav::oznam().
    static void oznamVBehu(const QString& titulek, const QString& text,
                           const std::optional<QString>& id, bool hlasite, bool ostryProvoz);
    static void nastavPanel(AppStav::PanelHlasek panel);
    static void zavriPanel();
    static bool otevriNastaveni(const QString& adresa);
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

private:
    void zrusVarovaniTicha();

    AppStav& stav_;
    std::optional<QDateTime> tichoSystemuOd_;
    bool tichoZobrazeno_ = false;
    bool tichoSkryto_ = false;
    // The recording's problems already notified, each once per recording.
    QSet<QString> ohlaseneProblemy_;
    // The distant past: the first low-disk warning is always due.
    QDateTime varovaniMistaPoslano_;
};

}  // namespace kvelo
