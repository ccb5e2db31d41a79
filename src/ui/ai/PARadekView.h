#pragma once

#include "app/ai/PAModel.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QPushButton;
class QToolButton;

namespace kvelo {

class LiText;
class PASymbol;

// The manual steps of one client.
QWidget* paPostup(const PARadek& radek, PAModel& model, QWidget* rodic = nullptr);

// One client's row: icon, name, state, note, actions, the last action's
// message and the steps when they are open. It follows its row of the model
// in place: its widgets stay, so that the keyboard focus stays on the button
// the user pressed (on the progress while the action runs) and the focus
// chain keeps the rows' order.
class PARadekView : public QWidget {
    Q_OBJECT

public:
    PARadekView(PAKlientID id, PAModel& model, QWidget* rodic = nullptr);

    PAKlientID id() const { return id_; }
    // The main button, none when the state gives none or an action runs.
    QAbstractButton* hlavniTlacitko() const;
    // The menu button, none when the state gives no menu or an action runs.
    QToolButton* nabidka() const;
    // The symbol of the state line and its text.
    const PASymbol* symbolStavu() const { return symbolStavu_; }
    QString textStavu() const;

signals:
    // Widgets that take the focus came or went.
    void sestaveno();

private:
    void obnov();
    void ukazAkce(const PARadek& r);
    void ukazZpravu(const PARadek& r);

    PAKlientID id_;
    PAModel& model_;
    // What the row shows now; it changes only when this changes.
    std::optional<PARadek> ukazany_;
    bool rozbaleny_ = false;
    // What the main button does now.
    std::function<void()> akce_;
    QWidget* ikona_ = nullptr;
    QWidget* info_ = nullptr;
    QWidget* prubeh_ = nullptr;
    QPushButton* hlavni_ = nullptr;
    QToolButton* nabidka_ = nullptr;
    PASymbol* symbolStavu_ = nullptr;
    LiText* textStavu_ = nullptr;
    QWidget* zprava_ = nullptr;
    PASymbol* symbolZpravy_ = nullptr;
    LiText* textZpravy_ = nullptr;
    QWidget* postup_ = nullptr;
};

}  // namespace kvelo
