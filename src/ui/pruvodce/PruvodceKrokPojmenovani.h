#pragma once

#include <QPointer>
#include <QWidget>

namespace kvelo {

class PruvodceModel;
class PruvodceNadpis;
class PruvodceVolba;
class PruvodceZnak;

// The naming step: whether finished transcripts may be named in the cloud
// or only from the meeting and the time. Two choice cards hand a click to
// the model, which stores the answer and moves on; the yes card is dimmed
// and takes no clicks while naming cannot run, and a warning says why.
class PruvodceKrokPojmenovani : public QWidget {
    Q_OBJECT

public:
    explicit PruvodceKrokPojmenovani(PruvodceModel& model, QWidget* rodic = nullptr);

    PruvodceNadpis& nadpis() const { return *nadpis_; }
    PruvodceVolba& ano() const { return *ano_; }
    PruvodceVolba& ne() const { return *ne_; }

private:
    struct Karta {
        PruvodceVolba* volba;
        PruvodceZnak* fajfka;
    };
    Karta volba(bool ano, const QString& titulek, const QString& priklad);
    void obnov();

    QPointer<PruvodceModel> model_;
    PruvodceNadpis* nadpis_;
    PruvodceVolba* ano_ = nullptr;
    PruvodceVolba* ne_ = nullptr;
    PruvodceZnak* fajfkaAno_ = nullptr;
    PruvodceZnak* fajfkaNe_ = nullptr;
};

}  // namespace kvelo
