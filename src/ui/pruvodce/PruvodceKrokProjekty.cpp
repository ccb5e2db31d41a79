/*
 * Passes typed project names to the model and shows what the model knows about them. An edit
 * changes one entry in a copy of the model's list and sends the whole list back; in the other
 * direction `obnov`, run on `zmena`, fills the fields and rebuilds the notes below them. The two
 * directions do not chase each other, because the fields report only the user's own edits.
 * `existujici_` and `chyba_` remember what the notes were built from, so typing alone does not
 * rebuild them.
 */
#include "ui/pruvodce/PruvodceKrokProjekty.h"

#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodceNadpis.h"
#include "ui/pruvodce/PruvodcePoznamka.h"
#include "ui/pruvodce/PruvodceVyprazdni.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace kvelo {

namespace {

// One name field: a rounded card 30 high with a coloured dot and a plain
// text field whose colours follow the guide's palette.
class RadekProjektu : public QWidget {
public:
    // The field is created outside, but adding it to this row's layout makes the row its parent,
    // so it is destroyed together with the row.
    RadekProjektu(QLineEdit* pole, QColor tecka) : pole_(pole), tecka_(tecka) {
        setFixedHeight(PruvodceMiry::Projekty::vyskaPole);
        auto* radek = new QHBoxLayout(this);
        radek->setContentsMargins(PruvodceMiry::Projekty::okrajPole, 0,
                                  PruvodceMiry::Projekty::okrajPole, 0);
        radek->setSpacing(PruvodceMiry::Projekty::mezeraPole);
        // The painted dot and the space after it: a layout adds no spacing
        // beside a spacer.
        radek->addSpacing(PruvodceMiry::Projekty::tecka + PruvodceMiry::Projekty::mezeraPole);
        pole_->setFrame(false);
        pole_->setFont(LiPismo::pismo(PruvodcePismo::text));
        pole_->setAttribute(Qt::WA_MacShowFocusRect, false);
        radek->addWidget(pole_, 1);
        obarvi();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const PruvodceBarvy b = PruvodceBarvy::pro(*this);
        // The inset of 0.25 is half the pen's width of 0.5: the line is drawn centred on the
        // shape's edge and so stays wholly inside the widget.
        const QRectF tvar = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        p.setPen(QPen(b.cara, 0.5));
        p.setBrush(b.karta);
        p.drawRoundedRect(tvar, 8, 8);
        p.setPen(Qt::NoPen);
        p.setBrush(tecka_);
        // Centred vertically: in a row 30 high the dot starts at (30 - 8) / 2 = 11 and ends at 19.
        // The constructor reserves its room through constants, so the two have to be changed
        // together.
        p.drawEllipse(QRectF(12, (height() - 8) / 2.0, 8, 8));
    }

    // `obarvi` sets the palette of the field, not of this row, so it does not bring the row back
    // into this handler.
    void changeEvent(QEvent* udalost) override {
        if (udalost->type() == QEvent::PaletteChange) {
            obarvi();
        }
        QWidget::changeEvent(udalost);
    }

private:
    // The field's own palette: its text, its placeholder and a background
    // that lets the card show through. The scheme is read from this row,
    // whose palette the field's colours do not touch.
    void obarvi() {
        const PruvodceBarvy b = PruvodceBarvy::pro(*this);
        QPalette paleta = pole_->palette();
        paleta.setColor(QPalette::Text, b.t1);
        QColor napoveda = b.t3;
        // Scales the colour's own opacity instead of replacing it: 1.0 becomes 0.7, and 0.5
        // becomes 0.35.
        napoveda.setAlphaF(napoveda.alphaF() * 0.7F);
        paleta.setColor(QPalette::PlaceholderText, napoveda);
        paleta.setColor(QPalette::Base, Qt::transparent);
        pole_->setPalette(paleta);
    }

    QLineEdit* pole_;
    QColor tecka_;
};

}  // namespace

PruvodceKrokProjekty::PruvodceKrokProjekty(PruvodceModel& model, QWidget* rodic)
    : QWidget(rodic),
      model_(&model),
      nadpis_(new PruvodceNadpis(PruvodceText::projektyNadpis(), PruvodceText::projektyPopis())),
      poznamky_(new QVBoxLayout) {
    auto* sloupec = new QVBoxLayout(this);
    sloupec->setContentsMargins(0, 0, 0, 0);
    sloupec->setSpacing(0);
    sloupec->addWidget(nadpis_);
    sloupec->addSpacing(PruvodceMiry::Projekty::podNadpisem);
    auto* radky = new QVBoxLayout;
    radky->setSpacing(PruvodceMiry::Projekty::mezeraPoli);
    const QStringList& priklady = PruvodceText::projektyPriklady();
    for (int i = 0; i < PruvodceProjekty::pocetPoli; ++i) {
        auto* pole = new QLineEdit;
        // `value` gives an empty string when there are fewer examples than fields.
        pole->setPlaceholderText(priklady.value(i));
        pole->setAccessibleName(PruvodceText::projektPole(i + 1));
        // `textEdited` is emitted for the user's edits but not for `setText`, so filling the
        // fields in `obnov` does not write back to the model.
        connect(pole, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            if (!model_) {
                return;
            }
            QStringList nazvy = model_->projektyPole();
            // The model's list may be shorter than the row of fields. With one name stored, an
            // edit in the field with index 3 adds entries 1 to 3 as empty strings, and then the
            // last one takes the text.
            while (nazvy.size() <= i) {
                nazvy.append(QString());
            }
            nazvy[i] = text;
            model_->nastavProjektyPole(nazvy);
        });
        pole_.append(pole);
        radky->addWidget(new RadekProjektu(pole, PruvodceModel::barvaPoleProjektu(i)));
    }
    sloupec->addLayout(radky);
    sloupec->addSpacing(PruvodceMiry::Projekty::podPoli);
    poznamky_->setSpacing(PruvodceMiry::Projekty::mezeraPoznamek);
    sloupec->addLayout(poznamky_);
    sloupec->addStretch(1);

    connect(&model, &PruvodceModel::zmena, this, &PruvodceKrokProjekty::obnov);
    obnov();
}

void PruvodceKrokProjekty::obnov() {
    if (!model_) {
        return;
    }
    // The model empties the fields once it has created their projects.
    for (int i = 0; i < pole_.size(); ++i) {
        const QString text = model_->projektyPole().value(i);
        // Setting a field's text moves its cursor to the end and clears its undo history, so a
        // field that already agrees is left alone while the user types in it.
        if (pole_[i]->text() != text) {
            pole_[i]->setText(text);
        }
    }
    const QStringList& existujici = model_->existujiciProjekty();
    const std::optional<QString>& chyba = model_->chybaProjektu();
    // `existujici_` holds no value before the first run and so differs even from an empty list;
    // this builds the notes at least once.
    if (existujici == existujici_ && chyba == chyba_) {
        return;
    }
    existujici_ = existujici;
    chyba_ = chyba;
    pruvodceVyprazdni(*poznamky_);
    if (chyba) {
        poznamky_->addWidget(
            new PruvodcePoznamka(QStringLiteral("exclamationmark.triangle"), *chyba, true));
    }
    // With eight projects the note names the first six and leaves out the other two.
    if (!existujici.isEmpty()) {
        poznamky_->addWidget(new PruvodcePoznamka(
            QStringLiteral("folder"),
            PruvodceText::projektyExistuji(
                existujici.mid(0, vypsanychProjektu).join(QStringLiteral(", ")))));
    }
    poznamky_->addWidget(
        new PruvodcePoznamka(QStringLiteral("gearshape"), PruvodceText::projektyPoznamka()));
}

}  // namespace kvelo
