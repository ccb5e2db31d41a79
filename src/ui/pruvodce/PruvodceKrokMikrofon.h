#pragma once

#include <QPointer>
#include <QWidget>

namespace kvelo {

class PruvodceModel;
class PruvodceNadpis;
class PruvodceObmena;
class PruvodceRadekStopy;
class PruvodceSazba;
class PruvodceStav;

// The microphone step's content: the heading, a card with the microphone's
// permission badge, the input device's name and the live meter of the track
// "Já", and notes that depend on the permission. It follows the model and
// sends nothing: the step's buttons are in the footer.
class PruvodceKrokMikrofon : public QWidget {
    Q_OBJECT

public:
    explicit PruvodceKrokMikrofon(PruvodceModel& model, QWidget* rodic = nullptr);

    PruvodceNadpis& nadpis() const { return *nadpis_; }
    PruvodceStav& stav() const { return *stav_; }
    PruvodceSazba& zarizeni() const { return *zarizeni_; }
    PruvodceRadekStopy& stopa() const { return *stopa_; }
    PruvodceObmena& poznamky() const { return *poznamky_; }

private:
    void obnov();

    QPointer<PruvodceModel> model_;
    PruvodceNadpis* nadpis_;
    PruvodceStav* stav_;
    PruvodceSazba* zarizeni_;
    PruvodceRadekStopy* stopa_;
    PruvodceObmena* poznamky_;
};

}  // namespace kvelo
