/*
 * Builds the rules page and keeps its widgets in step with the model. A click on a mode or on the
 * confirmation copies the model's options, changes one field and hands the copy back; when the
 * model emits `zmena`, `obnov` writes the model's state into the widgets. The sentence's language
 * lives in the page itself, so `nastavJazyk` calls `obnov` directly. The mode switch is replaced
 * only when its modes or wording change, and each new switch has to be put into the Tab order
 * again. `obnov` touches nearly every widget, so the constructor calls it last.
 */
#include "ui/pruvodce/PruvodceKrokPravidla.h"

#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodceCara.h"
#include "ui/pruvodce/PruvodceCastiKroku.h"
#include "ui/pruvodce/PruvodceNadpis.h"
#include "ui/pruvodce/PruvodceOdkaz.h"
#include "ui/pruvodce/PruvodcePrepinac.h"
#include "ui/pruvodce/PruvodceRadioVolba.h"
#include "ui/pruvodce/PruvodceZaskrtavatko.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kvelo {

namespace {

// A section title: 12 semibold in `t2`, a heading for screen readers.
PruvodceSazba* sekce(const QString& text) {
    auto* s = new PruvodceSazba(text, LiPismo::pismo(PruvodcePismo::stitek), &PruvodceBarvy::t2);
    s->nastavRoli(QAccessible::Heading);
    return s;
}

// A mode's name and its remark, each the guide's own text, translated with
// the guide's other words.
QList<PruvodceBeh> popisRezimu(RezimDetekce rezim, int odpocetSekund) {
    // The leading spaces set the remark off from the name: `obnovRezimy` joins the runs with no
    // separator of its own.
    const auto poznamka = [](const QString& text) {
        return PruvodceBeh{QStringLiteral("  ") + text, &PruvodceBarvy::t3};
    };
    // The last mode breaks out to the return below the switch, so that the function ends in a
    // return on every path.
    switch (rezim) {
        case RezimDetekce::zeptat:
            return {{PruvodceText::rezimZeptat(), std::nullopt},
                    poznamka(PruvodceText::rezimDoporuceno())};
        case RezimDetekce::odpocet:
            // The remark is made from the countdown's length, so a new length that alters the
            // wording also makes `obnovRezimy` build a new switch.
            return {{PruvodceText::rezimOdpocet(), std::nullopt},
                    poznamka(PruvodceText::rezimOdpocetDelka(odpocetSekund))};
        case RezimDetekce::automaticky:
            return {{PruvodceText::rezimAutomaticky(), std::nullopt}};
        case RezimDetekce::vypnuto:
            break;
    }
    return {{PruvodceText::rezimVypnuto(), std::nullopt},
            poznamka(PruvodceText::rezimVypnutoPopis())};
}

// The quoted sentence's block: a faint rounded field with a stripe along
// its left edge.
class Citace : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const PruvodceBarvy b = PruvodceBarvy::pro(*this);
        pruvodceVypln(p, QRectF(rect()), 8, b.citace);
        // Painted after the field so that it lies on top; a radius of 1.5 is half the width of 3,
        // which rounds the stripe's ends fully.
        pruvodceVypln(p, QRectF(0, 0, 3, height()), 1.5, b.citaceProuzek);
    }
};

// The language switch: one group named "Jazyk věty" whose buttons stay
// their own elements.
class PrepinacJazyka : public QWidget, public PruvodcePristupny {
public:
    PrepinacJazyka() { setAccessibleName(PruvodceText::a11yJazykVety()); }
    QAccessible::Role rolePristupnosti() const override { return QAccessible::Grouping; }
    bool skrytDeti() const override { return false; }
};

}  // namespace

PruvodceKrokPravidla::PruvodceKrokPravidla(PruvodceModel& model, PruvodceVeta::Jazyk jazyk,
                                           QWidget* rodic)
    : QWidget(rodic),
      model_(&model),
      jazyk_(jazyk),
      nadpis_(new PruvodceNadpis(PruvodceText::pravidlaNadpis(), PruvodceText::pravidlaPopis())),
      mistoRezimu_(new QWidget),
      veta_(new QLabel),
      kopirovat_(new PruvodceOdkaz(PruvodceText::kopirovatVetu(), true)),
      odpovednost_(new PruvodceZaskrtavatko(PruvodceText::odpovednost())) {
    QVBoxLayout* sloupec = pruvodceSloupec(this);
    sloupec->addWidget(nadpis_);
    sloupec->addSpacing(PruvodceMiry::Pravidla::podNadpisem);
    sloupec->addWidget(sekce(PruvodceText::pravidlaSekceRezim()));
    sloupec->addSpacing(PruvodceMiry::Pravidla::podSekci);
    // The holder gets a column that is still empty. `obnovRezimy` puts the switch into it, so a
    // replaced switch lands in the same place on the page.
    pruvodceSloupec(mistoRezimu_);
    sloupec->addWidget(mistoRezimu_);

    sloupec->addSpacing(PruvodceMiry::Pravidla::predVetou);
    auto* hlavicka = new QHBoxLayout;
    hlavicka->setSpacing(PruvodceMiry::Pravidla::mezeraHlavicky);
    hlavicka->addWidget(sekce(PruvodceText::pravidlaSekceVeta()), 1, Qt::AlignVCenter);
    hlavicka->addSpacing(PruvodceMiry::predOdznakem);
    auto* prepinac = new PrepinacJazyka;
    auto* jazyky = new QHBoxLayout(prepinac);
    jazyky->setContentsMargins(0, 0, 0, 0);
    jazyky->setSpacing(PruvodceMiry::Pravidla::mezeraJazyku);
    // The links are stored in the order of `PruvodceVeta::vsechny()`, and `jazykVety` finds a link
    // by its language's index in that list, so the two orders must stay the same.
    for (const PruvodceVeta::Jazyk j : PruvodceVeta::vsechny()) {
        auto* odkaz = new PruvodceOdkaz(PruvodceVeta::nazev(j));
        // Qt flips a checkable button before it emits `clicked`, so a click on the language
        // already shown would leave its link unchecked; `obnov` sets the check again from
        // `jazyk_`.
        odkaz->setCheckable(true);
        connect(odkaz, &QAbstractButton::clicked, this, [this, j] { nastavJazyk(j); });
        jazyky->addWidget(odkaz);
        jazyky_.append(odkaz);
    }
    hlavicka->addWidget(prepinac);
    sloupec->addLayout(hlavicka);

    sloupec->addSpacing(PruvodceMiry::Pravidla::predCitaci);
    auto* citace = new Citace;
    auto* blok = new QVBoxLayout(citace);
    // The copy link's text starts on the sentence's left edge: the link's
    // own inset reaches into the quote's margin, which the sentence keeps.
    QMargins okraj = PruvodceMiry::Pravidla::okrajCitace;
    okraj.setLeft(okraj.left() - PruvodceMiry::okrajOdkazu);
    blok->setContentsMargins(okraj);
    blok->setSpacing(PruvodceMiry::Pravidla::mezeraCitace);
    veta_->setWordWrap(true);
    // By default a label guesses whether its text is markup; plain text shows the sentence
    // character for character.
    veta_->setTextFormat(Qt::PlainText);
    veta_->setFont(LiPismo::pismo(PruvodcePismo::popis));
    veta_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto* sVetou = new QHBoxLayout;
    // Gives back what was taken from the block's left margin. With a margin of 14 and an inset of
    // 4, for instance, the block starts at 10 and the sentence at 10 + 4 = 14.
    sVetou->setContentsMargins(PruvodceMiry::okrajOdkazu, 0, 0, 0);
    sVetou->addWidget(veta_);
    blok->addLayout(sVetou);
    auto* radek = new QHBoxLayout;
    radek->setSpacing(PruvodceMiry::Pravidla::mezeraKopirovani);
    radek->addWidget(kopirovat_, 0, Qt::AlignVCenter);
    radek->addWidget(new PruvodceSazba(PruvodceText::vetaPoznamka(),
                                       LiPismo::pismo(PruvodcePismo::poznamka), &PruvodceBarvy::t2),
                     1, Qt::AlignVCenter);
    blok->addLayout(radek);
    sloupec->addWidget(citace);

    sloupec->addSpacing(PruvodceMiry::Pravidla::kolemCary);
    sloupec->addWidget(new PruvodceCara);
    sloupec->addSpacing(PruvodceMiry::Pravidla::podCarou);
    odpovednost_->popisek().nastavPismo(LiPismo::pismo(PruvodcePismo::tlacitko));
    odpovednost_->setAccessibleDescription(PruvodceText::odpovednostNapoveda());
    odpovednost_->setToolTip(PruvodceText::odpovednostNapoveda());
    sloupec->addWidget(odpovednost_);
    sloupec->addStretch(1);

    // The sentence is looked up at the click, not when connecting, so the copy is in the language
    // chosen at that moment.
    connect(kopirovat_, &QAbstractButton::clicked, this, [this] {
        if (model_) {
            model_->kopiruj(PruvodceVeta::text(jazyk_));
        }
    });
    connect(odpovednost_, &QAbstractButton::toggled, this, [this](bool zapnuto) {
        // `obnov` also sets this box, which emits `toggled` too. The model then already holds the
        // same value, and the comparison keeps it from being sent back.
        if (model_ && model_->volby().odpovednostPotvrzena != zapnuto) {
            VolbyPruvodce volby = model_->volby();
            volby.odpovednostPotvrzena = zapnuto;
            model_->nastavVolby(volby);
        }
    });
    connect(&model, &PruvodceModel::zmena, this, &PruvodceKrokPravidla::obnov);
    // The first colouring has to be asked for here, because `changeEvent` answers only later
    // palette changes.
    obarviVetu();
    obnov();
}

// The language must be one of `PruvodceVeta::vsechny()`: for another one the index would be -1,
// which `at` does not accept.
PruvodceOdkaz& PruvodceKrokPravidla::jazykVety(PruvodceVeta::Jazyk jazyk) const {
    return *jazyky_.at(PruvodceVeta::vsechny().indexOf(jazyk));
}

void PruvodceKrokPravidla::nastavJazyk(PruvodceVeta::Jazyk jazyk) {
    jazyk_ = jazyk;
    obnov();
}

// Makes the switch anew when the offered modes or their texts differ from those it was built with.
// It reads `model_` without a test, so the caller must have made sure the model still exists.
void PruvodceKrokPravidla::obnovRezimy() {
    const QList<RezimDetekce> rezimy = model_->nabizeneRezimy();
    const int odpocet = model_->odpocetSekund();
    QList<QList<PruvodceBeh>> moznosti;
    QStringList texty;
    for (const RezimDetekce r : rezimy) {
        moznosti.append(popisRezimu(r, odpocet));
        QString text;
        for (const PruvodceBeh& b : moznosti.last()) {
            text += b.text;
        }
        texty.append(text);
    }
    // The texts are compared as well as the modes: a countdown changed from 5 to 10 seconds leaves
    // the modes equal and shows only in the wording. Returning early keeps the present switch, and
    // with it the keyboard focus, through changes that do not concern it.
    if (rezim_ && rezimy == rezimy_ && texty == textyRezimu_) {
        return;
    }
    rezimy_ = rezimy;
    textyRezimu_ = texty;
    // Deleting the widget also takes it out of the holder's layout and drops its connections; on
    // the first run the pointer is null and nothing happens.
    delete rezim_;
    rezim_ = new PruvodcePrepinac(PruvodceText::pravidlaSekceRezim(), moznosti, mistoRezimu_);
    mistoRezimu_->layout()->addWidget(rezim_);
    zaradDoTabulatoru();
    // The index counts the options, which were built from `rezimy_` in the same order, so the two
    // must be replaced together. An index outside the list is ignored.
    connect(rezim_, &PruvodcePrepinac::vybrano, this, [this](int i) {
        if (model_ && i >= 0 && i < rezimy_.size()) {
            VolbyPruvodce volby = model_->volby();
            volby.rezim = rezimy_.at(i);
            model_->nastavVolby(volby);
        }
    });
}

void PruvodceKrokPravidla::zaradDoTabulatoru() {
    // A switch built after the rest of the window comes last in its focus
    // chain, after the footer; its options move behind their holder, which
    // stands above the sentence's links. The holder takes Tab focus only for
    // the move: the options must follow a stop, not a widget that Tab skips.
    mistoRezimu_->setFocusPolicy(Qt::TabFocus);
    QWidget* predchozi = mistoRezimu_;
    // Each call puts one option right behind the previous stop: for options A, B and C the pairs
    // are holder and A, A and B, B and C.
    for (PruvodceRadioVolba* volba : rezim_->volby()) {
        QWidget::setTabOrder(predchozi, volba);
        predchozi = volba;
    }
    mistoRezimu_->setFocusPolicy(Qt::NoFocus);
}

void PruvodceKrokPravidla::obnov() {
    if (!model_) {
        return;
    }
    obnovRezimy();
    // A stored mode that is not offered gives -1, which becomes an empty selection instead of a
    // wrong one. With the modes `zeptat` and `vypnuto` on offer, `vypnuto` gives 1.
    const qsizetype vyber = rezimy_.indexOf(model_->volby().rezim);
    rezim_->nastavVyber(vyber < 0 ? std::nullopt : std::optional<int>(int(vyber)));

    for (const PruvodceVeta::Jazyk j : PruvodceVeta::vsechny()) {
        PruvodceOdkaz& odkaz = jazykVety(j);
        odkaz.nastavAkcent(j == jazyk_);
        odkaz.setChecked(j == jazyk_);
    }
    const QString veta = PruvodceVeta::text(jazyk_);
    veta_->setText(veta);
    veta_->setLocale(QLocale(PruvodceVeta::kod(jazyk_)));
    // The link reports a copy only while the copied text equals the sentence on show. After
    // copying in one language, switching to the other brings the copy wording back.
    kopirovat_->setText(model_->zkopirovano() == veta ? PruvodceText::zkopirovano()
                                                      : PruvodceText::kopirovatVetu());
    kopirovat_->setAccessibleName(kopirovat_->text());
    // The two wordings can differ in width, so the layout is told to ask for the link's size
    // again.
    kopirovat_->updateGeometry();
    if (odpovednost_->isChecked() != model_->volby().odpovednostPotvrzena) {
        odpovednost_->setChecked(model_->volby().odpovednostPotvrzena);
    }
}

void PruvodceKrokPravidla::changeEvent(QEvent* udalost) {
    QWidget::changeEvent(udalost);
    if (udalost->type() == QEvent::PaletteChange) {
        obarviVetu();
    }
}

// The colour is looked up for the page, not for the label, whose own palette is overridden here.
// The comparison avoids setting a palette that already has it.
void PruvodceKrokPravidla::obarviVetu() {
    const QColor barva = PruvodceBarvy::pro(*this).t1;
    if (veta_->palette().color(QPalette::WindowText) != barva) {
        QPalette paleta = veta_->palette();
        paleta.setColor(QPalette::WindowText, barva);
        paleta.setColor(QPalette::Text, barva);
        veta_->setPalette(paleta);
    }
}

}  // namespace kvelo
