#pragma once

#include "app/nastaveni/ModelNastaveni.h"

#include <QGroupBox>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;
class QButtonGroup;
class QSpinBox;
class QLabel;

namespace kvelo {

// Picks an installed application: its desktop-file id, none when the user
// cancels. Tests put in one that answers at once.
using VyberAplikace = std::function<std::optional<QString>(QWidget* rodic)>;

// The real chooser: the installed applications by name and icon, with a
// search field.
std::optional<QString> vyberAplikaciZeSeznamu(QWidget* rodic);

// One list of applications: a row per application (icon, name, id and a
// remove button) and "Přidat aplikaci…". Redrawn after every change of the
// list, made here or anywhere else.
class SekceAplikaci : public QGroupBox {
    Q_OBJECT

public:
    SekceAplikaci(ModelNastaveni& model, SeznamAplikaci seznam, QWidget* rodic = nullptr);

    void nastavVyber(VyberAplikace vyber) { vyber_ = std::move(vyber); }
    // Asks for an application and adds it.
    void vyberAplikaci();

private:
    void obnov();

    ModelNastaveni& model_;
    SeznamAplikaci seznam_;
    VyberAplikace vyber_;
    QVBoxLayout* radky_;
};

// The General tab: appearance, what a detected call does, the countdown,
// the global shortcut and the two application lists. Every control writes
// its setting at once.
class NastaveniObecne : public QWidget {
    Q_OBJECT

public:
    explicit NastaveniObecne(ModelNastaveni& model, QWidget* rodic = nullptr);

    SekceAplikaci* sekce(SeznamAplikaci seznam) const;
    // The detection mode's radio buttons, by the modes' order.
    QButtonGroup* rezim() const { return rezim_; }
    // The countdown's row, shown only in countdown mode.
    QWidget* radekOdpoctu() const { return radekOdpoctu_; }
    QSpinBox* odpocet() const { return odpocet_; }

private:
    QButtonGroup* rezim_ = nullptr;
    QWidget* radekOdpoctu_ = nullptr;
    QSpinBox* odpocet_ = nullptr;
    SekceAplikaci* vzdy_ = nullptr;
    SekceAplikaci* nikdy_ = nullptr;
};

}  // namespace kvelo
