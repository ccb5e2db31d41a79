#pragma once

#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodceKarta.h"
#include "ui/pruvodce/PruvodceSazba.h"

#include <QPointer>

#include <optional>

namespace kvelo {

class PruvodcePruhPostupu;
class PruvodceUrovne;

// The test step's recording card: a header with the state of the test (a
// mark, a label, and the stopwatch or the transcription's progress) over the
// two level tracks "Já" and "Ostatní", or over the failure when the test
// failed. While recording, the label and the stopwatch follow the levels'
// time by themselves; everything else is fixed when the card is built.
// `hustota`: how low its header and tracks are, as the step has room. With
// `serverNebezi` the failure layout names the sound server that does not run.
class PruvodceKartaNahravky : public PruvodceKarta {
    Q_OBJECT

public:
    PruvodceKartaNahravky(const PruvodceUrovne& urovne, const PruvodceFazeNahravky& faze,
                          const QString& nazevMikrofonu, bool cekaNaModel,
                          const std::optional<PruvodceUkazkaSchuzky>& ukazka,
                          PruvodceMiry::Zkusebni::HustotaKarty hustota, bool serverNebezi = false,
                          QWidget* rodic = nullptr);

    // The header's label and, while recording, its stopwatch.
    PruvodceSazba& stav() const { return *stav_; }
    PruvodceSazba* stopky() const { return stopky_; }
    // The transcription's progress, when it is known.
    PruvodcePruhPostupu* pruh() const { return pruh_; }
    PruvodceSazba* procenta() const { return procenta_; }

private:
    QWidget* hlavicka();
    QWidget* stopa(PruvodceMluvci mluvci);
    void obnovCas();
    // Screen readers read the header as one line: its label and its time or
    // progress.
    void pojmenujHlavicku();

    QPointer<const PruvodceUrovne> urovne_;
    PruvodceFazeNahravky faze_;
    QString nazevMikrofonu_;
    bool cekaNaModel_;
    bool serverNebezi_;
    std::optional<PruvodceUkazkaSchuzky> ukazka_;
    PruvodceMiry::Zkusebni::VyskyKarty vysky_;
    QWidget* hlavicka_ = nullptr;
    PruvodceSazba* stav_ = nullptr;
    PruvodceSazba* stopky_ = nullptr;
    PruvodcePruhPostupu* pruh_ = nullptr;
    PruvodceSazba* procenta_ = nullptr;
};

}  // namespace kvelo
