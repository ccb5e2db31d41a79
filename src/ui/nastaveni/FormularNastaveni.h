#pragma once

#include "app/nastaveni/ModelNastaveni.h"
#include "core/Nastaveni.h"
#include "ui/SvazaniNastaveni.h"
#include "ui/spolecne/LiSegmenty.h"
#include "ui/spolecne/PoradiFokusu.h"
#include "ui/spolecne/ProstyText.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QList>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QVBoxLayout>

#include <functional>
#include <utility>

class QCheckBox;
class QLabel;

namespace kvelo {

// Lays a settings tab out from the settings' declarations
// (core/PolozkyNastaveni.h): a column of titled sections, each a column of
// rows. A setting's control gets its label, its name for a screen reader,
// its binding to the setting and the condition that shows or enables it
// from the declaration, so that a tab's constructor reads as its shape.
// Rows go into the section begun last.
class FormularNastaveni {
public:
    // Over the window model's settings and the computer's facts it knows.
    FormularNastaveni(const ModelNastaveni& model, QWidget* tab);

    // A section titled `nadpis`, which the next rows go into.
    QGroupBox* sekce(const QString& nadpis);

    // A section titled by the setting's label, holding its choices as a
    // segmented picker named by the label.
    template <typename T>
    LiSegmenty* segmenty(const Polozka<T>& polozka, const QList<T>& hodnoty);

    // The setting's label over a radio button for each value, labelled by
    // the value's own label (popis).
    template <typename T>
    QButtonGroup* volby(const Polozka<T>& polozka, const QList<T>& hodnoty);

    // The control beside the setting's label, in a row of its own that the
    // setting's condition shows or hides as a whole; `volby` go to its
    // binding (svaz).
    template <typename T, typename Ovladac, typename... Volby>
    QWidget* radek(const Polozka<T>& polozka, Ovladac* ovladac, Volby&&... volby) {
        QWidget* w = rozlozRadek(polozka.popis, ovladac);
        svaz(ovladac, nastaveni_, polozka, std::forward<Volby>(volby)...);
        podminky(polozka, w, ovladac);
        return w;
    }
    // The same row with the label at the left edge and the control at the
    // right one.
    template <typename T, typename Ovladac>
    QWidget* radekPoKrajich(const Polozka<T>& polozka, Ovladac* ovladac) {
        QWidget* w = rozlozRadekPoKrajich(polozka.popis, ovladac);
        svaz(ovladac, nastaveni_, polozka);
        podminky(polozka, w, ovladac);
        return w;
    }
    // The row without a binding, for a control that only shows a value.
    template <typename T>
    QWidget* radekBezVazby(const Polozka<T>& polozka, QWidget* ovladac) {
        QWidget* w = rozlozRadek(polozka.popis, ovladac);
        podminky(polozka, w, ovladac);
        return w;
    }

    // A value that is no setting beside its label, on the tab's grid.
    QWidget* radekHodnoty(const QString& popisek, QWidget* hodnota);

    // A switch whose text is the setting's label.
    QCheckBox* prepinac(const Polozka<bool>& polozka);

    // The setting's explanation, in the section's small text.
    template <typename T>
    QLabel* napoveda(const Polozka<T>& polozka) {
        return poznamka(polozka.popis.napoveda.toString());
    }
    QLabel* poznamka(const QString& text);

    // Any other widget, into the section.
    template <typename W>
    W* pridej(W* w) {
        sekce_->addWidget(w);
        return w;
    }
    // Controls laid out in a row of their own making (buttons under a
    // value, values that are no settings), into the section.
    void pridejRadu(QLayout* rada) { sekce_->addLayout(rada); }
    // A whole section of its own making, into the tab's column.
    template <typename W>
    W* pridejSekci(W* w) {
        tab_->addWidget(w);
        return w;
    }
    // The tab's free height stays below its sections.
    void konec();

private:
    QWidget* rozlozRadek(const PopisNastaveni& popis, QWidget* ovladac);
    QWidget* rozlozRadek(QLabel* popisek, QWidget* ovladac);
    QWidget* rozlozRadekPoKrajich(const PopisNastaveni& popis, QWidget* ovladac);
    // Shows the row, and enables the control, while the setting's conditions
    // hold: at once, after every assignment of the setting each follows and
    // each time the tab shows, as the computer's facts may have changed.
    template <typename T>
    void podminky(const Polozka<T>& polozka, QWidget* radek, QWidget* ovladac) {
        sleduj(polozka.ukazuje, radek, [radek](bool plati) { radek->setVisible(plati); });
        sleduj(polozka.povoluje, radek, [ovladac](bool plati) { ovladac->setEnabled(plati); });
    }
    // Gives `ucinek` whether the condition holds, while `radek` lives.
    void sleduj(const PodminkaNastaveni* podminka, QWidget* radek,
                std::function<void(bool)> ucinek);

    const ModelNastaveni& model_;
    Nastaveni& nastaveni_;
    QWidget* rodicTabu_;
    QVBoxLayout* tab_;
    QWidget* rodic_;
    QVBoxLayout* sekce_;
};

template <typename T>
LiSegmenty* FormularNastaveni::segmenty(const Polozka<T>& polozka, const QList<T>& hodnoty) {
    sekce(polozka.popis.popisek());
    QStringList popisy;
    for (const T& h : hodnoty) {
        popisy << popis(h);
    }
    auto* s = new LiSegmenty(popisy, rodic_);
    s->setAccessibleName(polozka.popis.pristupnyNazev());
    svaz(s->skupina(), nastaveni_, polozka, hodnoty);
    return pridej(s);
}

template <typename T>
QButtonGroup* FormularNastaveni::volby(const Polozka<T>& polozka, const QList<T>& hodnoty) {
    pridej(popisekTextu(polozka.popis.popisek(), rodic_));
    auto* skupina = new QButtonGroup(rodicTabu_);
    for (const T& h : hodnoty) {
        auto* volba = new QRadioButton(popis(h), rodic_);
        skupina->addButton(volba, int(skupina->buttons().size()));
        pridej(volba);
    }
    svaz(skupina, nastaveni_, polozka, hodnoty);
    jednaZastavka(*skupina);
    return skupina;
}

}  // namespace kvelo
