#pragma once

#include "app/nastaveni/ModelNastaveni.h"

#include <QGroupBox>

#include <functional>
#include <optional>

class QVBoxLayout;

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

}  // namespace kvelo
