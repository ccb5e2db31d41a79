#include "ui/nastaveni/NastaveniProjekty.h"

#include "core/Cesty.h"
#include "platform/plocha/Dialogy.h"
#include "ui/library/KNNeniObsah.h"
#include "ui/library/KNPaleta.h"
#include "ui/nastaveni/PatickaSekce.h"
#include "ui/spolecne/LiStylOvladacu.h"
#include "ui/spolecne/LiTlacitko.h"
#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/ProstyText.h"
#include "ui/spolecne/Symboly.h"
#include "ui/spolecne/TlacitkoSOkraji.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace kvelo {

namespace {

const QString napoveda = QStringLiteral(
    "Podle popisu a\u00A0klíčových slov Kvelo pozná, ke kterému projektu schůzka patří. Klíčová "
    "slova odděl čárkou.");

bool stejne(const QString& a, const QString& b) {
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

QString slovaProjektu(const Projekt& p) {
    return p.klicovaSlova.join(QStringLiteral(", "));
}

// A project's row: its dot and name, and the number of its transcripts in
// a column of their own at the right edge, in the secondary colour. The
// selected row is a rounded tint inside the list's card, as the library's
// project list draws it, and its dot gets a ring in the text's colour: a
// project's colour may be as light as the tint under it.
class RadekProjektu : public QStyledItemDelegate {
public:
    static constexpr int rolePoctu = Qt::UserRole + 1;
    static constexpr int roleBarvy = Qt::UserRole + 2;
    static constexpr int okraj = 6;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* malir, const QStyleOptionViewItem& volby,
               const QModelIndex& index) const override {
        namespace M = LiMiryNastaveni;
        const QPalette& paleta = volby.palette;
        const QRect r = volby.rect;
        const bool vybrany = (volby.state & QStyle::State_Selected) != 0;
        malir->save();
        malir->setRenderHint(QPainter::Antialiasing);
        if (vybrany) {
            QColor vyber = paleta.color(QPalette::Text);
            vyber.setAlphaF(M::pruhlednostVyberu);
            malir->setPen(Qt::NoPen);
            malir->setBrush(vyber);
            malir->drawRoundedRect(QRectF(r), M::polomerVyberu, M::polomerVyberu);
        }
        const QRectF tecka(r.left() + 2 * okraj, r.center().y() + 1 - M::tecka / 2.0, M::tecka,
                           M::tecka);
        malir->setPen(vybrany ? QPen(paleta.color(QPalette::Text), M::krouzekTecky) : Qt::NoPen);
        malir->setBrush(index.data(roleBarvy).value<QColor>());
        malir->drawEllipse(vybrany ? tecka.adjusted(-M::krouzekTecky / 2, -M::krouzekTecky / 2,
                                                    M::krouzekTecky / 2, M::krouzekTecky / 2)
                                   : tecka);
        // The name gives way to the count, elided before it.
        const QString pocet = index.data(rolePoctu).toString();
        const QFontMetrics metriky(volby.font);
        QRect text = r.adjusted(int(tecka.right()) + okraj + 2, 0, -okraj, 0);
        malir->setFont(volby.font);
        if (!pocet.isEmpty()) {
            malir->setPen(paleta.color(QPalette::PlaceholderText));
            malir->drawText(text, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, pocet);
            text.setRight(text.right() - metriky.horizontalAdvance(pocet) - okraj);
        }
        malir->setPen(paleta.color(QPalette::Text));
        malir->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                        metriky.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        malir->restore();
    }

    // Rows with room above and below their text.
    QSize sizeHint(const QStyleOptionViewItem& volby, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(volby, index)
            .expandedTo({0, LiMiryNastaveni::radekSeznamu});
    }
};

QToolButton* tlacitko(const QString& symbolu, const QString& popis, QWidget* rodic) {
    auto* t = new QToolButton(rodic);
    // In the text's colour: the icon's grey is too faint on the card.
    dejSymbolTlacitku(*t, symbolu);
    t->setAutoRaise(true);
    t->setToolTip(popis);
    t->setAccessibleName(popis);
    return t;
}

}  // namespace

NastaveniProjekty::NastaveniProjekty(ModelProjektu& model, QWidget* rodic)
    : QWidget(rodic),
      model_(model),
      sloupecSeznamu_(new QWidget(this)),
      seznam_(new QListWidget(sloupecSeznamu_)),
      pridat_(tlacitko(QStringLiteral("plus"), QStringLiteral("Nový projekt"), sloupecSeznamu_)),
      odebrat_(
          tlacitko(QStringLiteral("minus"), QStringLiteral("Odebrat projekt"), sloupecSeznamu_)),
      formular_(new QStackedWidget(this)),
      prazdno_(new KNNeniObsah(QStringLiteral("folder"), QString(), QString())),
      novy_(new LiTlacitko(LiStyl::plny(LiBarvy::jaPlna, LiMiryOvladacu::vyska),
                           QStringLiteral("Nový projekt"))),
      nazev_(new QLineEdit),
      popis_(new QPlainTextEdit),
      slova_(new QPlainTextEdit),
      paleta_(new KNPaleta),
      paticka_(popisekTextu(napoveda, LiMiryNastaveni::poznamka, QFont::Normal, true, this)),
      duverny_(new QCheckBox(ModelProjektu::prepinacDuverneho(), this)),
      pocet_(popisekTextu(QString(), this)),
      slozka_(popisekTextu(QString(), this)),
      zahodit_(new TlacitkoSOkraji(QStringLiteral("Zahodit změny"), this)),
      ulozit_(new TlacitkoSOkraji(QStringLiteral("Uložit"), this)) {
    auto* radek = new QHBoxLayout(this);
    radek->setContentsMargins(LiMiryNastaveni::okraj, LiMiryNastaveni::okraj,
                              LiMiryNastaveni::okraj, LiMiryNastaveni::okraj);
    radek->setSpacing(LiMiryNastaveni::mezeraSekci);
    auto* levy = new QVBoxLayout(sloupecSeznamu_);
    levy->setContentsMargins(0, 0, 0, 0);
    levy->setSpacing(LiMiryNastaveni::mezeraSekci);
    seznam_->setFixedWidth(LiMiryNastaveni::sirkaSeznamu);
    seznam_->setItemDelegate(new RadekProjektu(seznam_));
    // The selected row stays inside the card's rounded corners.
    seznam_->setSpacing(int(LiMiryOvladacu::polomerKarty * 0.4));
    levy->addWidget(seznam_);
    auto* tlacitka = new QHBoxLayout;
    tlacitka->setSpacing(2);
    tlacitka->addWidget(pridat_);
    tlacitka->addWidget(odebrat_);
    tlacitka->addStretch();
    levy->addLayout(tlacitka);
    radek->addWidget(sloupecSeznamu_);
    // The form takes the width beside the list, however wide its pages
    // could be at least: the tab is as wide as the window.
    formular_->setMinimumWidth(1);
    radek->addWidget(formular_, 1);

    // Nothing to edit: a card as high as the tab with what to do in its
    // middle, as the library's empty panes have, and while there is no
    // project at all the main action that adds the first.
    auto* prazdnaStrana = new QGroupBox;
    auto* pl = new QVBoxLayout(prazdnaStrana);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(prazdno_);
    novy_->nastavSymbol(QStringLiteral("plus"), LiMiryNastaveni::symbolNoveho);
    novy_->setAccessibleName(QStringLiteral("Nový projekt"));
    prazdno_->pridejAkci(novy_);
    formular_->addWidget(prazdnaStrana);

    auto* editor = new QWidget;
    auto* el = new QVBoxLayout(editor);
    el->setContentsMargins(0, 0, 0, 0);
    el->setSpacing(LiMiryNastaveni::mezeraSekci);
    // The editor's labels in one column, narrower beside the list.
    const auto popisek = [](const QString& text, QWidget* skupina) {
        return popisekSloupce(text, LiMiryNastaveni::sloupecPopiskuProjektu, skupina);
    };
    auto* udaje = new QGroupBox(editor);
    auto* f = new QFormLayout;
    nazev_->setAccessibleName(QStringLiteral("Název"));
    f->addRow(popisek(QStringLiteral("Název"), udaje), nazev_);
    popis_->setPlaceholderText(
        QStringLiteral("O\u00A0čem projekt je, s\u00A0kým se v\u00A0něm mluví"));
    popis_->setAccessibleName(QStringLiteral("Popis"));
    nastavRadky(popis_, 4);
    f->addRow(popisek(QStringLiteral("Popis"), udaje), popis_);
    slova_->setPlaceholderText(QStringLiteral("Jména, firmy, produkty"));
    slova_->setAccessibleName(QStringLiteral("Klíčová slova"));
    nastavRadky(slova_, 2);
    f->addRow(popisek(QStringLiteral("Klíčová slova"), udaje), slova_);
    f->addRow(popisek(QStringLiteral("Barva"), udaje), paleta_);
    auto* ul = new QVBoxLayout(udaje);
    ul->addLayout(f);
    paticka_->setParent(udaje);
    ul->addWidget(paticka_);
    el->addWidget(udaje);

    auto* duvernost = new QGroupBox(editor);
    auto* dl = new QVBoxLayout(duvernost);
    duverny_->setParent(duvernost);
    dl->addWidget(duverny_);
    dl->addWidget(popisekTextu(ModelProjektu::popisDuverneho(), LiMiryNastaveni::poznamka,
                               QFont::Normal, true, duvernost));
    el->addWidget(duvernost);

    auto* souhrn = new QGroupBox(editor);
    auto* sf = new QFormLayout;
    sf->addRow(popisek(QStringLiteral("Přepisy"), souhrn), pocet_);
    naVyskuPole(pocet_);
    naVyskuPole(slozka_);
    slozka_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    radekSlozky_ = new QWidget(souhrn);
    auto* rf = new QFormLayout(radekSlozky_);
    rf->setContentsMargins(0, 0, 0, 0);
    slozka_->setParent(radekSlozky_);
    rf->addRow(popisek(QStringLiteral("Složka projektu"), radekSlozky_), slozka_);
    auto* sl = new QVBoxLayout(souhrn);
    sl->addLayout(sf);
    sl->addWidget(radekSlozky_);
    auto* akce = new QHBoxLayout;
    auto* zobrazit = new TlacitkoSOkraji(QStringLiteral("Zobrazit složku"), souhrn);
    akce->addWidget(zobrazit);
    akce->addStretch();
    akce->addWidget(zahodit_);
    akce->addWidget(ulozit_);
    ulozit_->setDefault(true);
    sl->addLayout(akce);
    el->addWidget(souhrn);
    el->addStretch();
    formular_->addWidget(editor);

    // The selection, not the current item: a list that gets the focus makes
    // its first row current without the user choosing it.
    connect(seznam_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> vybrane = seznam_->selectedItems();
        if (!vybrane.isEmpty() && ulozZmeny()) {
            vyber(vybrane.constFirst()->data(Qt::UserRole).toString());
        }
    });
    connect(pridat_, &QToolButton::clicked, this, [this] { pridej(); });
    connect(novy_, &QAbstractButton::clicked, this, [this] { pridej(); });
    connect(odebrat_, &QToolButton::clicked, this, [this] { odeber(); });
    connect(ulozit_, &QPushButton::clicked, this, [this] { uloz(); });
    connect(zahodit_, &QPushButton::clicked, this, [this] { nacti(); });
    connect(zobrazit, &QPushButton::clicked, this, [this] {
        if (vybrany_) {
            model_.zobraz(*vybrany_);
        }
    });
    connect(duverny_, &QCheckBox::clicked, this, [this](bool zapnuto) {
        if (const std::optional<Projekt> p = vybranyProjekt()) {
            model_.nastavDuverny(p->nazev, zapnuto);
        }
        if (const std::optional<Projekt> p = vybranyProjekt()) {
            duverny_->setChecked(p->duverny);
        }
    });
    connect(nazev_, &QLineEdit::textChanged, this, [this] { obnovTlacitka(); });
    connect(popis_, &QPlainTextEdit::textChanged, this, [this] { obnovTlacitka(); });
    connect(slova_, &QPlainTextEdit::textChanged, this, [this] { obnovTlacitka(); });
    connect(paleta_, &KNPaleta::vybranaChanged, this, [this] { obnovTlacitka(); });
    connect(&model_.knihovna(), &KnihovnaModel::projektyChanged, this, [this] {
        obnovSeznam();
        if (const std::optional<Projekt> p = vybranyProjekt()) {
            duverny_->setChecked(p->duverny);
        }
    });
    connect(&model_.knihovna(), &KnihovnaModel::prepisyChanged, this, [this] { obnovSeznam(); });
    obnovSeznam();
}

QLabel* NastaveniProjekty::prazdno() const {
    return prazdno_->popisek();
}

void NastaveniProjekty::pridej() {
    if (!ulozZmeny()) {
        return;
    }
    if (const std::optional<QString> nazev = model_.pridej()) {
        vyber(nazev);
    }
}

void NastaveniProjekty::showEvent(QShowEvent* udalost) {
    QWidget::showEvent(udalost);
    if (!vybrany_) {
        vybrany_ = model_.prvni();
    }
    // Edits whose store was refused when the tab was left stay, with the
    // refusal in red, and so do those still being stored; otherwise the
    // stored values are shown.
    if (chyba_ || uklada_) {
        obnovSeznam();
        obnovTlacitka();
        return;
    }
    vyber(vybrany_);
}

void NastaveniProjekty::hideEvent(QHideEvent* udalost) {
    QWidget::hideEvent(udalost);
    ulozZmeny();
}

bool NastaveniProjekty::ulozZmeny() {
    // What was typed is kept as every other setting is: leaving the project
    // for another, the tab for another or closing the window stores it, as
    // "Uložit" would.
    if (model_.nahled() || !zmeneno()) {
        return true;
    }
    uloz();
    if (chyba_) {
        // The list goes back to the project whose store was refused.
        obnovSeznam();
        return false;
    }
    return true;
}

std::optional<Projekt> NastaveniProjekty::vybranyProjekt() const {
    if (!vybrany_) {
        return std::nullopt;
    }
    for (const Projekt& p : model_.knihovna().projekty()) {
        if (stejne(p.nazev, *vybrany_)) {
            return p;
        }
    }
    return std::nullopt;
}

void NastaveniProjekty::vyber(const std::optional<QString>& nazev) {
    vybrany_ = nazev;
    nacti();
    obnovSeznam();
}

bool NastaveniProjekty::editorJeVidet() const {
    return formular_->currentIndex() == 1;
}

bool NastaveniProjekty::zmeneno() const {
    const std::optional<Projekt> p = vybranyProjekt();
    return p && (!stejne(nazev_->text(), p->nazev) || !stejne(popis_->toPlainText(), p->popis) ||
                 !stejne(slova_->toPlainText(), slovaProjektu(*p)) ||
                 !stejne(paleta_->vybrana(), p->barva));
}

void NastaveniProjekty::obnovSeznam() {
    const QSignalBlocker ticho(seznam_);
    seznam_->clear();
    for (const Projekt& p : model_.knihovna().projekty()) {
        const int pocet = model_.knihovna().pocet(p.nazev);
        auto* polozka = new QListWidgetItem(p.nazev);
        polozka->setData(Qt::UserRole, p.nazev);
        polozka->setData(RadekProjektu::roleBarvy, KnihovnaModel::barvaNeboSeda(p.barva));
        if (pocet > 0) {
            polozka->setData(RadekProjektu::rolePoctu, KnihovnaModel::cislo(pocet));
        }
        seznam_->addItem(polozka);
        if (vybrany_ && stejne(p.nazev, *vybrany_)) {
            seznam_->setCurrentItem(polozka);
        }
    }
    odebrat_->setEnabled(vybrany_.has_value());
    const bool zadny = model_.knihovna().projekty().isEmpty();
    prazdno_->nastavPopis(
        zadny ? QStringLiteral("Projekty jsou složky pro přepisy. Kvelo do nich nové "
                               "přepisy zařadí podle popisu a\u00A0klíčových slov. První "
                               "přidáš tlačítkem „Nový projekt“.")
              : QStringLiteral("Vyber projekt vlevo, nebo přidej nový tlačítkem\u00A0+."));
    sloupecSeznamu_->setVisible(!zadny);
    novy_->setVisible(zadny);
    const std::optional<Projekt> p = vybranyProjekt();
    // A project added or renamed reaches the library after the selection.
    const bool objevilSe = p && !editorJeVidet();
    formular_->setCurrentIndex(p ? 1 : 0);
    if (objevilSe) {
        nacti();
    }
    if (p) {
        pocet_->setText(KnihovnaModel::sklon(model_.knihovna().pocet(p->nazev),
                                             QStringLiteral("přepis"), QStringLiteral("přepisy"),
                                             QStringLiteral("přepisů")));
        QString slozka = p->slozkaZORV.value_or(QString());
        if (!slozka.isEmpty() && slozka.startsWith(Cesty::home())) {
            slozka = QLatin1Char('~') + slozka.mid(Cesty::home().size());
        }
        slozka_->setText(slozka);
        radekSlozky_->setVisible(p->slozkaZORV.has_value());
    }
}

void NastaveniProjekty::nacti() {
    chyba_.reset();
    if (const std::optional<Projekt> p = vybranyProjekt()) {
        nazev_->setText(p->nazev);
        popis_->setPlainText(p->popis);
        slova_->setPlainText(slovaProjektu(*p));
        paleta_->nastavVybranou(p->barva);
        duverny_->setChecked(p->duverny);
    }
    obnovTlacitka();
}

void NastaveniProjekty::uloz() {
    const std::optional<Projekt> p = vybranyProjekt();
    if (!p) {
        return;
    }
    // The library stores on its queue: the editor keeps what was typed
    // until the stored values are published, and then shows them, unless
    // another project was chosen meanwhile, which keeps what is typed into
    // it.
    const QString ulozeny = nazev_->text().trimmed();
    chyba_ = model_.uloz(p->nazev, nazev_->text(), popis_->toPlainText(), slova_->toPlainText(),
                         paleta_->vybrana(), [tab = QPointer<NastaveniProjekty>(this), ulozeny] {
                             if (!tab) {
                                 return;
                             }
                             tab->uklada_ = false;
                             if (tab->vybrany_ && stejne(*tab->vybrany_, ulozeny)) {
                                 tab->vyber(tab->vybrany_);
                             }
                         });
    if (chyba_) {
        obnovTlacitka();
        return;
    }
    uklada_ = true;
    vybrany_ = ulozeny;
}

void NastaveniProjekty::odeber() {
    if (!vybrany_) {
        return;
    }
    // A removal that would be refused is not offered: the question would
    // promise a move that does not happen.
    if (const std::optional<QString> odmitnuti = model_.odmitnutiOdebrani(*vybrany_)) {
        model_.knihovna().dialogy().varovani(*odmitnuti, QString(), QStringLiteral("Rozumím"));
        return;
    }
    const QString otazka = model_.otazkaOdebrani(*vybrany_);
    if (model_.knihovna().dialogy().otazka(Otazka::predZtratou(
            otazka, otazka, model_.zpravaOdebrani(*vybrany_), QStringLiteral("Odebrat"))) != 0) {
        return;
    }
    chyba_ = model_.odeber(*vybrany_);
    if (chyba_) {
        obnovTlacitka();
        return;
    }
    const QList<Projekt>& projekty = model_.knihovna().projekty();
    vyber(projekty.isEmpty() ? std::nullopt : std::optional(projekty.constFirst().nazev));
}

void NastaveniProjekty::obnovTlacitka() {
    const bool zmena = zmeneno();
    zahodit_->setEnabled(zmena);
    ulozit_->setEnabled(zmena && !nazev_->text().trimmed().isEmpty());
    paticka_->setText(chyba_.value_or(napoveda));
    QPalette barvy = paticka_->palette();
    barvy.setColor(QPalette::WindowText, LiBarvy::cervena.pro(*this));
    paticka_->setPalette(barvy);
    paticka_->setForegroundRole(chyba_ ? QPalette::WindowText : QPalette::PlaceholderText);
}

}  // namespace kvelo
