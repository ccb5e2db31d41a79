#pragma once

#include "app/knihovna/KnihovnaModel.h"

#include <QPointer>
#include <QTimer>
#include <QUuid>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QUndoStack;

namespace kvelo {

// The bar after a deletion, at the bottom of the list: the description and
// "Vrátit"; it leaves after 8 s of the clock.
class KNListaSmazani final : public QWidget {
    Q_OBJECT

public:
    KNListaSmazani(KnihovnaModel& knihovna, QUndoStack* undo, QWidget* rodic = nullptr);

    QString popis() const;
    QPushButton* vratit() const { return vratit_; }

private:
    void ukaz();
    void zkontroluj();
    // Shortens the description in the middle to the label's width.
    void zkrat();
    void paintEvent(QPaintEvent* udalost) override;
    void resizeEvent(QResizeEvent* udalost) override;

    KnihovnaModel& knihovna_;
    QPointer<QUndoStack> undo_;
    QLabel* popis_ = nullptr;
    QPushButton* vratit_ = nullptr;
    QTimer casovac_;
    std::optional<QUuid> id_;
    double konec_ = 0;
};

}  // namespace kvelo
