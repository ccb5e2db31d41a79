#pragma once

#include "app/ai/PAModel.h"
#include "ui/spolecne/LiIkonoveTlacitko.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QPushButton;
class QToolButton;

namespace kvelo {

class LiText;
class PASymbol;

// The panel's introduction: the symbol, the title and what AI may do.
class PAUvod : public QWidget {
    Q_OBJECT

public:
    explicit PAUvod(bool jenCist, QWidget* rodic = nullptr);
    void nastavJenCist(bool jenCist);
    QString text() const;

protected:
    void paintEvent(QPaintEvent* udalost) override;

private:
    LiText* text_;
};

// A copy button: its symbol, or a checkmark while the model marks its text
// as just copied; the tooltip then says so.
class PAKopirovat : public LiIkonoveTlacitko {
    Q_OBJECT

public:
    PAKopirovat(const QString& text, const QString& popis, PAModel& model, const QString& symbol,
                QWidget* rodic = nullptr);

    const QString& text() const { return text_; }
    bool zkopirovano() const { return symbolIkony() == QStringLiteral("checkmark"); }

private:
    void ukaz(const std::optional<QString>& zkopirovano);

    QString text_;
    QString popis_;
    QString symbol_;
};

// A block of text to paste by hand, with its copy button.
class PAKod : public QWidget {
    Q_OBJECT

public:
    PAKod(const QString& text, PAModel& model, QWidget* rodic = nullptr);

protected:
    void paintEvent(QPaintEvent* udalost) override;
};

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
