#pragma once

#include "ui/pruvodce/PodobaKrokuZkusebni.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace kvelo {

class PruvodceNadpis;

// The test meeting's step: the heading, then either the recording card with
// the model's status and a note for the phase, or, once the transcript is
// ready, the transcript card with the findings and their fixes. It follows
// the model and starts nothing itself: the buttons are in the footer.
class PruvodceKrokZkusebni : public QWidget {
    Q_OBJECT

public:
    explicit PruvodceKrokZkusebni(PruvodceModel& model, QWidget* rodic = nullptr);

    PruvodceNadpis& nadpis() const { return *nadpis_; }

private:
    void obnov();
    void postav(const PodobaKrokuZkusebni& p);
    void postavHotovo(const PodobaKrokuZkusebni& p);
    void postavNahravani(const PodobaKrokuZkusebni& p);

    QPointer<PruvodceModel> model_;
    std::optional<PodobaKrokuZkusebni> podoba_;
    PruvodceNadpis* nadpis_;
    // Everything under the heading, built anew when what it shows changes.
    QVBoxLayout* telo_;
};

}  // namespace kvelo
