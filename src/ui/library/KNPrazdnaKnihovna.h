#pragma once

#include "ui/library/KNNeniObsah.h"

#include <QAbstractButton>

#include <functional>

namespace kvelo {

// The welcome of a library without transcripts: the two voices, what to do,
// and the two large buttons that start a recording or import audio.
class KNPrazdnaKnihovna final : public KNNeniObsah {
    Q_OBJECT

public:
    // `nahrat` starts a recording, `importovat` asks for audio to import;
    // without them the buttons do nothing.
    KNPrazdnaKnihovna(std::function<void()> nahrat, std::function<void()> importovat,
                      QWidget* rodic = nullptr);

    // Without a sound server nothing can be recorded: the sentence says why
    // and the record button is off; importing still works.
    void nastavBezServeru(bool bezServeru);
    QAbstractButton* tlacitkoNahrat() const { return nahrat_; }

private:
    QAbstractButton* nahrat_ = nullptr;
};

}  // namespace kvelo
