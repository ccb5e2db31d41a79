#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace kvelo {

class PruvodceModel;
class PruvodceNadpis;

// The projects step: five fields for project or client names, each behind a
// coloured dot, and notes naming the projects that exist already and where
// they are described; above them, why the typed projects could not be
// created, when they could not. The fields hold the raw text in the model; the model
// cleans it when the step is left forward.
class PruvodceKrokProjekty : public QWidget {
    Q_OBJECT

public:
    // Existing projects the note names at most.
    static constexpr int vypsanychProjektu = 6;

    explicit PruvodceKrokProjekty(PruvodceModel& model, QWidget* rodic = nullptr);

    PruvodceNadpis& nadpis() const { return *nadpis_; }
    const QList<QLineEdit*>& pole() const { return pole_; }

private:
    void obnov();

    QPointer<PruvodceModel> model_;
    PruvodceNadpis* nadpis_;
    QList<QLineEdit*> pole_;
    QVBoxLayout* poznamky_;
    std::optional<QStringList> existujici_;
    std::optional<QString> chyba_;
};

}  // namespace kvelo
