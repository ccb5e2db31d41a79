#pragma once

#include "core/Nastaveni.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace kvelo {

// Binds a control of the settings window to a setting: the control shows the
// setting's value at once and after every assignment, made here or anywhere
// else, and every edit of the user assigns the setting. Showing a value
// assigns nothing, so a stored value a control cannot show (a number outside
// the spin box's range, a choice it does not list) stays as it is until the
// user changes it. The binding lives as long as the control.

void svaz(QCheckBox* ovladac, Nastaveni& nastaveni, const Polozka<bool>& polozka);
// Takes the setting's range, when it has one.
void svaz(QSpinBox* ovladac, Nastaveni& nastaveni, const Polozka<int>& polozka);
void svaz(QLineEdit* ovladac, Nastaveni& nastaveni, const Polozka<QString>& polozka);
void svaz(QPlainTextEdit* ovladac, Nastaveni& nastaveni, const Polozka<QString>& polozka);

// One entry of a picker: its label and the value it stores.
template <typename T>
struct Volba {
    QString popis;
    T hodnota;
};

// Fills the picker with `volby`. A stored value that is none of them gets
// one more entry at the end, labelled by `popisJine`, while it is stored;
// without `popisJine` the picker then shows no entry.
template <typename T>
void svaz(QComboBox* ovladac, Nastaveni& nastaveni, const Polozka<T>& polozka,
          const QList<Volba<T>>& volby, std::function<QString(const T&)> popisJine = {});

// A group of exclusive buttons (a segmented picker, radio buttons) whose
// button with id i stands for `hodnoty[i]`. A stored value that is none of
// them leaves every button unchecked.
template <typename T>
void svaz(QButtonGroup* skupina, Nastaveni& nastaveni, const Polozka<T>& polozka,
          const QList<T>& hodnoty);

namespace SvazaniNastaveni {

// What every binding shares: `ukaz` shows a value in the control; the
// returned function assigns the user's edit, and ignores the edits the
// control reports while `ukaz` runs.
template <typename T, typename Ovladac, typename Ukaz>
std::function<void(const T&)> svaz(Ovladac* ovladac, Nastaveni& nastaveni,
                                   const Polozka<T>& polozka, Ukaz ukaz) {
    const auto ukazuje = std::make_shared<bool>(false);
    const auto obnov = [ovladac, ukazuje, ukaz](const T& hodnota) {
        *ukazuje = true;
        ukaz(ovladac, hodnota);
        *ukazuje = false;
    };
    obnov(nastaveni.cti(polozka));
    nastaveni.sleduj(polozka, ovladac, obnov);
    return [&nastaveni, polozka, ukazuje](const T& hodnota) {
        if (!*ukazuje) {
            nastaveni.zapis(polozka, hodnota);
        }
    };
}

}  // namespace SvazaniNastaveni

template <typename T>
void svaz(QComboBox* ovladac, Nastaveni& nastaveni, const Polozka<T>& polozka,
          const QList<Volba<T>>& volby, std::function<QString(const T&)> popisJine) {
    ovladac->clear();
    for (const Volba<T>& volba : volby) {
        ovladac->addItem(volba.popis, QVariant::fromValue(volba.hodnota));
    }
    const int pocet = static_cast<int>(volby.size());
    const auto ukaz = [pocet, popisJine](QComboBox* o, const T& hodnota) {
        while (o->count() > pocet) {
            o->removeItem(pocet);
        }
        for (int i = 0; i < pocet; ++i) {
            if (o->itemData(i).template value<T>() == hodnota) {
                o->setCurrentIndex(i);
                return;
            }
        }
        if (popisJine) {
            o->addItem(popisJine(hodnota), QVariant::fromValue(hodnota));
        }
        o->setCurrentIndex(popisJine ? pocet : -1);
    };
    const auto zapis = SvazaniNastaveni::svaz(ovladac, nastaveni, polozka, ukaz);
    QObject::connect(ovladac, &QComboBox::currentIndexChanged, ovladac, [ovladac, zapis](int i) {
        if (i >= 0) {
            zapis(ovladac->itemData(i).template value<T>());
        }
    });
}

template <typename T>
void svaz(QButtonGroup* skupina, Nastaveni& nastaveni, const Polozka<T>& polozka,
          const QList<T>& hodnoty) {
    const auto ukaz = [hodnoty](QButtonGroup* g, const T& hodnota) {
        const int i = static_cast<int>(hodnoty.indexOf(hodnota));
        if (QAbstractButton* b = g->button(i)) {
            b->setChecked(true);
            return;
        }
        // An exclusive group keeps one button checked: let go for a moment.
        g->setExclusive(false);
        for (QAbstractButton* b : g->buttons()) {
            b->setChecked(false);
        }
        g->setExclusive(true);
    };
    const auto zapis = SvazaniNastaveni::svaz(skupina, nastaveni, polozka, ukaz);
    QObject::connect(skupina, &QButtonGroup::idClicked, skupina, [hodnoty, zapis](int i) {
        if (i >= 0 && i < hodnoty.size()) {
            zapis(hodnoty.at(i));
        }
    });
}

}  // namespace kvelo
