#pragma once

#include "app/nastaveni/ModelUloziste.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QMessageBox;
class QProgressBar;
class QPushButton;

namespace kvelo {

// Picks a folder, starting in `od`; none when the user cancels.
using VyberSlozky = std::function<std::optional<QString>(QWidget* rodic, const QString& od)>;
// The real VyberSlozky: the desktop's folder dialog, modal to `rodic`.
std::optional<QString> vyberSlozkuVDialogu(QWidget* rodic, const QString& od);
// Asks whether to delete the old audio, with the days kept.
using PotvrzeniSmazani = std::function<bool(QWidget* rodic, int dni)>;

// The real confirmation's dialog: "Smazat" deletes, "Zrušit" is the
// default and the Escape answer.
std::unique_ptr<QMessageBox> dotazSmazani(QWidget* rodic, int dni);

// The Storage tab: the transcripts folder with its buttons, the space the
// recordings' audio takes and the deletion of old audio. The size is counted
// each time the tab is shown.
class NastaveniUloziste : public QWidget {
    Q_OBJECT

public:
    explicit NastaveniUloziste(ModelUloziste& model, QWidget* rodic = nullptr);

    void nastavVyberSlozky(VyberSlozky vyber) { vyberSlozky_ = std::move(vyber); }
    void nastavPotvrzeni(PotvrzeniSmazani potvrzeni) { potvrzeni_ = std::move(potvrzeni); }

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
    VyberSlozky vyberSlozky_;
    PotvrzeniSmazani potvrzeni_;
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
