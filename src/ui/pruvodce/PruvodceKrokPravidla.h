#pragma once

#include "app/pruvodce/PruvodceModel.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace kvelo {

class PruvodceNadpis;
class PruvodceOdkaz;
class PruvodcePrepinac;
class PruvodceZaskrtavatko;

// The rules step's content: what the application does when it recognises an
// online meeting, the sentence that tells the other participants the meeting
// is recorded (Czech or English, with a copy button), and the confirmation
// that informing them is the user's own responsibility, without which the
// footer does not continue. Choices go straight into the model's options;
// the only state of its own is the sentence's language, which starts at
// `jazyk` each time the step is made.
class PruvodceKrokPravidla : public QWidget {
    Q_OBJECT

public:
    explicit PruvodceKrokPravidla(PruvodceModel& model,
                                  PruvodceVeta::Jazyk jazyk = PruvodceVeta::vychozi(),
                                  QWidget* rodic = nullptr);

    PruvodceNadpis& nadpis() const { return *nadpis_; }
    PruvodcePrepinac& rezim() const { return *rezim_; }
    // The modes the choice offers, in its order.
    const QList<RezimDetekce>& rezimy() const { return rezimy_; }
    PruvodceVeta::Jazyk jazyk() const { return jazyk_; }
    PruvodceOdkaz& jazykVety(PruvodceVeta::Jazyk jazyk) const;
    QLabel& veta() const { return *veta_; }
    PruvodceOdkaz& kopirovat() const { return *kopirovat_; }
    PruvodceZaskrtavatko& odpovednost() const { return *odpovednost_; }

    void nastavJazyk(PruvodceVeta::Jazyk jazyk);

protected:
    void changeEvent(QEvent* udalost) override;

private:
    void obnov();
    void obnovRezimy();
    void zaradDoTabulatoru();
    void obarviVetu();

    QPointer<PruvodceModel> model_;
    PruvodceVeta::Jazyk jazyk_;
    PruvodceNadpis* nadpis_;
    // Holds the mode switch where it stands on the page, also in the focus
    // chain.
    QWidget* mistoRezimu_;
    PruvodcePrepinac* rezim_ = nullptr;
    QList<RezimDetekce> rezimy_;
    QStringList textyRezimu_;
    QList<PruvodceOdkaz*> jazyky_;
    QLabel* veta_;
    PruvodceOdkaz* kopirovat_;
    PruvodceZaskrtavatko* odpovednost_;
};

}  // namespace kvelo
