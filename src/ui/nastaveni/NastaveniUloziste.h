#pragma once

#include "app/nastaveni/ModelUloziste.h"

#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kvelo {

class Dialogy;

// Asks for the transcripts folder through `dialogy`, starting in `od`; none
// when the user cancels.
std::optional<QString> vyberSlozkuPrepisu(Dialogy& dialogy, const QString& od);

// The Storage tab: the transcripts folder with its buttons, the space the
// recordings' audio takes and the deletion of old audio. The size is counted
// each time the tab is shown.
class NastaveniUloziste : public QWidget {
    Q_OBJECT

public:
    explicit NastaveniUloziste(ModelUloziste& model, QWidget* rodic = nullptr);

    QPushButton* zmenit() const { return zmenit_; }
    QPushButton* smazat() const { return smazat_; }
    QLabel* mistoNaDisku() const { return misto_; }
    QLabel* poznamkaProstredi() const { return poznamkaProstredi_; }
    QLabel* slozka() const { return slozka_; }

protected:
    void showEvent(QShowEvent* udalost) override;

private:
    void obnovSlozku();
    void obnovDny(int dni);

    ModelUloziste& model_;
    QLabel* slozka_;
    QLabel* patickaSlozky_;
    QLabel* poznamkaProstredi_;
    QPushButton* zmenit_;
    QLabel* misto_;
    QLabel* uchovava_;
    QProgressBar* prubeh_;
    QPushButton* smazat_;
    QLabel* patickaAudia_;
};

}  // namespace kvelo
