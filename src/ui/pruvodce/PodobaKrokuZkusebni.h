#pragma once

#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodceVzhled.h"

#include <QList>
#include <QString>

#include <optional>

namespace kvelo {

// Everything the test step shows, read from the model in one go. The step
// rebuilds only when this changes, so the twenty level events a second of
// a recording redraw the meters and the stopwatch alone.
struct PodobaKrokuZkusebni {
    struct Poznamka {
        QString ikona;
        QString text;
        bool varovani = false;
        int odstup = 14;  // space above the note
        bool operator==(const Poznamka&) const = default;
    };
    struct Nalez {
        QString text;
        std::optional<PruvodceModel::Oprava> oprava;
        bool operator==(const Nalez&) const = default;
    };

    QString titulek;
    QString popis;
    // The done layout: the transcript card and the findings in place of the
    // recording card.
    std::optional<VysledekZkusebniNahravky> vysledek;
    QList<Nalez> nalezy;
    // The in-progress layout: the recording card, the model status while the
    // model is not ready, and the notes.
    PruvodceFazeNahravky fazeKarty;
    // No sound server runs: the card says so in place of the tracks, and
    // nothing waits to be recorded.
    bool serverNebezi = false;
    QString nazevMikrofonu;
    std::optional<PruvodceUkazkaSchuzky> ukazka;
    std::optional<PruvodceStavModelu> stavModelu;
    // Below the findings in the done layout, below the card otherwise.
    QList<Poznamka> poznamky;

    bool cekaNaModel() const { return stavModelu.has_value(); }
    // The test is recorded; its transcript runs or waits for the model.
    bool poNahrani() const { return fazeKarty.druh == PruvodceFazeNahravky::Druh::prepisuje; }
    // The recording card stands lower the more shows under it.
    PruvodceMiry::Zkusebni::HustotaKarty hustotaKarty() const;
    bool operator==(const PodobaKrokuZkusebni&) const = default;
};

PodobaKrokuZkusebni podobaKrokuZkusebni(const PruvodceModel& model);

}  // namespace kvelo
