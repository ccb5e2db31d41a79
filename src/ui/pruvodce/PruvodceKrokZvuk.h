#pragma once

#include <QPointer>
#include <QWidget>

namespace kvelo {

class PruvodceModel;
class PruvodceNadpis;
class PruvodceObmena;
class PruvodceOdkaz;
class PruvodceRadekStopy;
class PruvodceStav;

// The computer-sound step's content: the heading, a card with the state of
// the computer-sound permission and of the tone check and the live meter of
// the track "Ostatní", and notes that guide the user when the tone was not
// heard. Its one control is "Zkusit znovu" in the silence note, which runs
// the check again; the other buttons are in the footer.
class PruvodceKrokZvuk : public QWidget {
    Q_OBJECT

public:
    explicit PruvodceKrokZvuk(PruvodceModel& model, QWidget* rodic = nullptr);

    PruvodceNadpis& nadpis() const { return *nadpis_; }
    PruvodceStav& stav() const { return *stav_; }
    PruvodceRadekStopy& stopa() const { return *stopa_; }
    PruvodceObmena& poznamky() const { return *poznamky_; }
    // The "Zkusit znovu" link while the silence note offers it, else none.
    PruvodceOdkaz* zkusitZnovu() const;

private:
    void obnov();
    QList<QWidget*> poznamkaTicha(bool sOdkazem, bool ceka);

    QPointer<PruvodceModel> model_;
    PruvodceNadpis* nadpis_;
    PruvodceStav* stav_;
    PruvodceRadekStopy* stopa_;
    PruvodceObmena* poznamky_;
    QPointer<PruvodceOdkaz> zkusitZnovu_;
};

}  // namespace kvelo
