#include "ui/SvazaniNastaveni.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <algorithm>
#include <optional>

namespace kvelo {

void svaz(QCheckBox* ovladac, Nastaveni& nastaveni, const Polozka<bool>& polozka) {
    const auto zapis = SvazaniNastaveni::svaz(
        ovladac, nastaveni, polozka, [](QCheckBox* o, bool hodnota) { o->setChecked(hodnota); });
    QObject::connect(ovladac, &QCheckBox::toggled, ovladac, zapis);
}

void svaz(QSpinBox* ovladac, Nastaveni& nastaveni, const Polozka<int>& polozka) {
    const std::optional<RozsahNastaveni> rozsah = polozka.rozsah;
    if (rozsah) {
        ovladac->setRange(rozsah->nejmene, rozsah->nejvice);
        ovladac->setSingleStep(rozsah->krok);
        // Typed digits count once the field is left or Enter pressed: "3"
        // on the way to "35" is no value of its own.
        ovladac->setKeyboardTracking(rozsah->krok <= 1);
    }
    const auto zapis = SvazaniNastaveni::svaz(
        ovladac, nastaveni, polozka, [](QSpinBox* o, int hodnota) { o->setValue(hodnota); });
    QObject::connect(ovladac, &QSpinBox::valueChanged, ovladac, [ovladac, rozsah, zapis](int h) {
        // Only the steps exist: a typed value goes to the nearest one.
        if (rozsah && rozsah->krok > 1) {
            const int krok = rozsah->krok;
            const int naKroku =
                std::clamp(rozsah->nejmene + (h - rozsah->nejmene + krok / 2) / krok * krok,
                           rozsah->nejmene, rozsah->nejvice);
            if (naKroku != h) {
                ovladac->setValue(naKroku);
                return;
            }
        }
        zapis(h);
    });
}

namespace {

// Setting the text the field already has would move the cursor while the
// user types, so only a different text is set.
template <typename Pole, typename Zmena>
void svazText(Pole* ovladac, Nastaveni& nastaveni, const Polozka<QString>& polozka,
              QString (Pole::*text)() const, void (Pole::*nastavText)(const QString&),
              Zmena zmena) {
    const auto zapis = SvazaniNastaveni::svaz(ovladac, nastaveni, polozka,
                                              [text, nastavText](Pole* o, const QString& hodnota) {
                                                  if ((o->*text)() != hodnota) {
                                                      (o->*nastavText)(hodnota);
                                                  }
                                              });
    QObject::connect(ovladac, zmena, ovladac,
                     [ovladac, text, zapis] { zapis((ovladac->*text)()); });
}

}  // namespace

void svaz(QLineEdit* ovladac, Nastaveni& nastaveni, const Polozka<QString>& polozka) {
    svazText(ovladac, nastaveni, polozka, &QLineEdit::text, &QLineEdit::setText,
             &QLineEdit::textChanged);
}

void svaz(QPlainTextEdit* ovladac, Nastaveni& nastaveni, const Polozka<QString>& polozka) {
    svazText(ovladac, nastaveni, polozka, &QPlainTextEdit::toPlainText,
             &QPlainTextEdit::setPlainText, &QPlainTextEdit::textChanged);
}

}  // namespace kvelo
