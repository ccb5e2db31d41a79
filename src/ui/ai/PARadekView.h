#pragma once

#include "app/ai/PAModel.h"
#include "ui/spolecne/LiTlacitka.h"

#include <QWidget>

class QAbstractButton;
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
// message and the steps when they are open. It follows its row of the model.
class PARadekView : public QWidget {
    Q_OBJECT

public:
    PARadekView(PAKlientID id, PAModel& model, QWidget* rodic = nullptr);

    PAKlientID id() const { return id_; }
    // The main button, none when the state gives none or an action runs.
    QAbstractButton* hlavniTlacitko() const { return hlavni_; }
    QToolButton* nabidka() const { return nabidka_; }
    // The symbol of the state line and its text.
    const PASymbol* symbolStavu() const { return symbolStavu_; }
    QString textStavu() const;

private:
    void sestav();

    PAKlientID id_;
    PAModel& model_;
    // What the row shows now; it is rebuilt only when this changes.
    std::optional<PARadek> ukazany_;
    bool rozbaleny_ = false;
    QAbstractButton* hlavni_ = nullptr;
    QToolButton* nabidka_ = nullptr;
    PASymbol* symbolStavu_ = nullptr;
    LiText* textStavu_ = nullptr;
};

}  // namespace kvelo
