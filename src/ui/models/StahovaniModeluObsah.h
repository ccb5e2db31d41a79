#pragma once

#include "app/modely/TextyStahovani.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;
class QHBoxLayout;

namespace kvelo {

class LiPruh;

// Draws one summary with its texts, progress bar and buttons; knows nothing
// of the manager, so fixed summaries can be drawn too.
class StahovaniModeluObsah : public QWidget {
    Q_OBJECT

public:
    StahovaniModeluObsah(const SouhrnModelu& souhrn, bool vychoziAkce,
                         std::function<void(AkceModelu)> akce, QWidget* rodic = nullptr);

    // Redraws for another summary.
    void zobraz(const SouhrnModelu& souhrn);

protected:
    // The main button answers Return when the default action is on.
    void keyPressEvent(QKeyEvent* udalost) override;

private:
    bool vychoziAkce_;
    std::function<void(AkceModelu)> akce_;
    QLabel* ikona_;
    QLabel* titulek_;
    QLabel* popis_;
    QWidget* prubehBlok_;
    LiPruh* lista_;
    QLabel* vlevo_;
    QLabel* vpravo_;
    QHBoxLayout* tlacitka_;
    QAbstractButton* hlavni_ = nullptr;
};

}  // namespace kvelo
