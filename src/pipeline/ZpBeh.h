#pragma once

#include "processing/MereniStopy.h"
#include "processing/ZpDokonceniAudia.h"
#include "processing/ZpMix.h"
#include "processing/ZpNastroje.h"
#include "processing/ZpPotlaceniOzveny.h"
#include "processing/ZpPrevod.h"
#include "processing/Zpracovani.h"
#include "store/Projekt.h"
#include "transcription/JazykLogika.h"
#include "transcription/ZpUsek.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

// The pipeline run: a recorded or imported recording becomes a saved
// transcript. The queue calls it through its Beh seam, one recording at a
// time on the processing queue.
namespace kvelo {

// What one stage of a run leaves for the next.
struct ZpBehStav {
    Zpracovani& fronta;
    Seance& seance;
    std::optional<ZpZachovat> zachovat;  // the identity of the transcript a run replaces
    bool prepsat = false;                // a re-transcription: earlier outputs are not reused
    bool cekat = false;                  // the run waited for its conditions
    ZpNastroje nastroje;

    QList<Prevedeny> osa;  // the timeline, sorted by start
    std::optional<MereniStopy::Vysledek> mereniMic;
    std::optional<MereniStopy::Vysledek> mereniSystem;
    double zaLimitemMic = 0;  // seconds of sound past the processing limit
    double zaLimitemSystem = 0;
    QSet<QString> preskocit;                  // cleaned microphone WAVs with no own voice left
    QList<QPair<double, double>> bezOzveny;   // microphone windows that needed no echo removal
    QList<QPair<double, QString>> surovyMic;  // raw microphone pieces replaced by cleaned ones
    QList<ZpCistyMic> cisteMic;               // cleaned microphone tracks for the mix
    ZpUrovenJa urovenJa = ZpUrovenJa::nezmerena();
    // The final audio, begun with the conversion; none in a run that waited
    // for its conditions, whose encodes wait for the end of a recording.
    std::optional<ZpDokonceniAudia> dokonceniAudia;

    QList<Projekt> projekty;
    QHash<QString, ZjistenyJazyk> detekce;  // per WAV
    std::vector<JazykLogika::JazykSekundy> jazykSekundy;
    std::vector<ZpUsek> useky;

    const QString& id() const { return seance.id; }
};

// The whole run; the transcript as saved. Throws ZpChyba or a store error.
Prepis zpProved(Zpracovani& fronta, Seance& seance, const Zpracovani::Rezim& rezim);

// Installs the run into a queue.
void zpNainstalujBeh(Zpracovani& fronta);

// Waits until the recording may be processed: no recording holds
// recognition back and the disk has room for the run.
void zpPockejNaPodminky(Zpracovani& fronta, Seance& seance);

// The stages, in their order.
void zpPripravZvuk(ZpBehStav& beh);
void zpOzvenovyKrok(ZpBehStav& beh);
void zpRozpoznej(ZpBehStav& beh);
Prepis zpSlozAUloz(ZpBehStav& beh);

// The log line of the run for one recording.
void zpLogBehu(const QString& id, const QString& text);

}  // namespace kvelo
