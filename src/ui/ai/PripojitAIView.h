#pragma once

#include "app/ai/PAModel.h"

#include <QScrollArea>

#include <map>
#include <optional>

class QCheckBox;
class QVBoxLayout;

namespace kvelo {

class LiText;
class PAKontrolaView;
class PARadekView;
class PASekce;
class PAUvod;

// The panel that connects Kvelo to the AI clients of this computer: what it
// does, the installed clients with their state and actions, questions to
// copy, the server command for other applications, the read-only switch and
// what AI sees. The settings window's "Připojit k AI" tab shows it; it also
// renders alone. It shows its model and acts only through it.
class PripojitAIView : public QScrollArea {
    Q_OBJECT

public:
    // Without `jenCist` the read-only switch is not shown and the
    // introduction speaks of full access.
    explicit PripojitAIView(PAModel& model, std::optional<bool> jenCist = std::nullopt,
                            QWidget* rodic = nullptr);
    // A panel closed while shown stops the watching it started.
    ~PripojitAIView() override;

    // What tests and renders look at.
    PAUvod* uvod() const { return uvod_; }
    QCheckBox* prepinacJenCist() const { return jenCist_; }
    PAKontrolaView* kontrola() const { return kontrola_; }
    QList<PARadekView*> radky() const;
    // The sentence instead of rows when no client is installed, and the
    // footer naming the clients that are not; empty when not shown.
    QString zadnaAplikace() const;
    QString nenainstalovane() const;

    // The fade over the bottom of the panel while more of it lies below.
    QWidget* prechodDole() const { return prechod_; }

protected:
    void showEvent(QShowEvent* udalost) override;
    void hideEvent(QHideEvent* udalost) override;
    void resizeEvent(QResizeEvent* udalost) override;

private:
    void obnov();
    void umistiPrechod();
    void odsadOdPosuvniku();
    void ukazKontrolu();
    void ukazKlienty();

    PAModel& model_;
    QVBoxLayout* sloupec_;
    PAUvod* uvod_ = nullptr;
    QCheckBox* jenCist_ = nullptr;
    QWidget* mistoKontroly_ = nullptr;
    PAKontrolaView* kontrola_ = nullptr;
    PASekce* klienti_ = nullptr;
    LiText* zadnaAplikace_ = nullptr;
    LiText* nenainstalovane_ = nullptr;
    std::map<PAKlientID, PARadekView*> radky_;
    QWidget* prechod_ = nullptr;
};

}  // namespace kvelo
