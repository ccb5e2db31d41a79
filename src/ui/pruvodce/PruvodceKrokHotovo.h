#pragma once

#include "ui/pruvodce/PodobaKrokuHotovo.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace kvelo {

class PruvodceModel;
class PruvodceNadpis;
class PruvodceZaskrtavatko;

// The last step: what the application does now, what is still missing with
// a way back to fix it, and the remaining first-run settings in one card
// (transcripts folder, transcription language, notifications, meetings in
// the browser), launch at login, and two closing notes. The card's rows are
// shorter and explain less while something is missing or the speech model
// is not ready.
class PruvodceKrokHotovo : public QWidget {
    Q_OBJECT

public:
    explicit PruvodceKrokHotovo(PruvodceModel& model, QWidget* rodic = nullptr);

    PruvodceNadpis& nadpis() const { return *nadpis_; }
    PruvodceZaskrtavatko& spousteni() const { return *spousteni_; }

private:
    void obnov();
    void postav(const PodobaKrokuHotovo& p);
    QWidget* karta(const PodobaKrokuHotovo& p);
    QWidget* radek(const QString& ikona, const QString& nazev, const std::optional<QString>& popis,
                   QWidget* akce, bool kompaktni);

    QPointer<PruvodceModel> model_;
    std::optional<PodobaKrokuHotovo> podoba_;
    PruvodceNadpis* nadpis_;
    QVBoxLayout* horni_;
    PruvodceZaskrtavatko* spousteni_;
    QVBoxLayout* poznamky_;
};

}  // namespace kvelo
