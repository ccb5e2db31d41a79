#include "ui/SvazaniNastaveni.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace kvelo {

void svaz(QCheckBox* ovladac, Nastaveni& nastaveni, const Polozka<bool>& polozka) {
    const auto zapis = SvazaniNastaveni::svaz(
        ovladac, nastaveni, polozka, [](QCheckBox* o, bool hodnota) { o->setChecked(hodnota); });
    QObject::connect(ovladac, &QCheckBox::toggled, ovladac, zapis);
}

void svaz(QSpinBox* ovladac, Nastaveni& nastaveni, const Polozka<int>& polozka) {
    if (polozka.rozsah) {
        ovladac->setRange(polozka.rozsah->nejmene, polozka.rozsah->nejvice);
        ovladac->setSingleStep(polozka.rozsah->krok);
    }
    const auto zapis = SvazaniNastaveni::svaz(
        ovladac, nastaveni, polozka, [](QSpinBox* o, int hodnota) { o->setValue(hodnota); });
    QObject::connect(ovladac, &QSpinBox::valueChanged, ovladac, zapis);
}

// Setting the text the field already has would move the cursor while the
// user types, so only a different text is set.
void svaz(QLineEdit* ovladac, Nastaveni& nastaveni, const Polozka<QString>& polozka) {
    const auto zapis = SvazaniNastaveni::svaz(ovladac, nastaveni, polozka,
                                              [](QLineEdit* o, const QString& hodnota) {
                                                  if (o->text() != hodnota) {
                                                      o->setText(hodnota);
                                                  }
                                              });
    QObject::connect(ovladac, &QLineEdit::textChanged, ovladac, zapis);
}

void svaz(QPlainTextEdit* ovladac, Nastaveni& nastaveni, const Polozka<QString>& polozka) {
    const auto zapis = SvazaniNastaveni::svaz(ovladac, nastaveni, polozka,
                                              [](QPlainTextEdit* o, const QString& hodnota) {
                                                  if (o->toPlainText() != hodnota) {
                                                      o->setPlainText(hodnota);
                                                  }
                                              });
    QObject::connect(ovladac, &QPlainTextEdit::textChanged, ovladac,
                     [ovladac, zapis] { zapis(ovladac->toPlainText()); });
}

}  // namespace kvelo
