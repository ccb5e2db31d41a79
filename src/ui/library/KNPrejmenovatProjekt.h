/*
 * Declares a dialog that keeps its own copy of the project and reaches the library by reference.
 */
#pragma once

#include "app/knihovna/KnihovnaModel.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kvelo {

// The form that renames a project.
class KNPrejmenovatProjekt final : public QDialog {
    Q_OBJECT

public:
    KNPrejmenovatProjekt(KnihovnaModel& knihovna, const Projekt& projekt, QWidget* rodic = nullptr);

    void prejmenuj();
    QLineEdit* pole() const { return nazev_; }
    QLabel* paticka() const { return paticka_; }
    QPushButton* tlacitko() const { return prejmenovat_; }

private:
    // Not owned: the model has to outlive the dialog.
    KnihovnaModel& knihovna_;
    // A copy, so its name stays the one to rename from.
    Projekt projekt_;
    QLineEdit* nazev_ = nullptr;
    QLabel* paticka_ = nullptr;
    QPushButton* prejmenovat_ = nullptr;
};

}  // namespace kvelo
