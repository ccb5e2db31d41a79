#include "ui/nastaveni/OknoNastaveni.h"

#include "app/ai/PAModel.h"
#include "core/PolozkyNastaveni.h"
#include "ui/SvazaniNastaveni.h"
#include "ui/ai/PripojitAIView.h"

#include "ui/nastaveni/NastaveniObecne.h"
#include "ui/nastaveni/NastaveniPrepis.h"
#include "ui/nastaveni/NastaveniProjekty.h"
#include "ui/nastaveni/NastaveniUloziste.h"
#include "ui/spolecne/LiStylOvladacu.h"
#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/OdsazeniOdRohu.h"
#include "ui/spolecne/PoradiFokusu.h"
#include "ui/spolecne/ProstyText.h"
#include "ui/spolecne/Symboly.h"
#include "ui/spolecne/UmisteniOkna.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace kvelo {

namespace {

QWidget* vytvorObsah(KNZalozka zalozka, ModelNastaveni& model, QWidget* rodic) {
    switch (zalozka) {
        case KNZalozka::obecne:
            return new NastaveniObecne(model, rodic);
        case KNZalozka::pripojitAI:
            return vytvorPripojitAI(model, rodic);
        case KNZalozka::uloziste: {
            // The tab's state lives as long as the tab.
            auto* stav = new ModelUloziste(model);
            auto* tab = new NastaveniUloziste(*stav, rodic);
            stav->setParent(tab);
            return tab;
        }
        case KNZalozka::prepis:
            return new NastaveniPrepis(model, rodic);
        case KNZalozka::projekty:
            if (model.knihovna()) {
                auto* projekty = new ModelProjektu(model, *model.knihovna());
                auto* tab = new NastaveniProjekty(*projekty, rodic);
                QObject::connect(tab, &QObject::destroyed, [projekty] { delete projekty; });
                return tab;
            }
            break;
    }
    auto* w = new QWidget(rodic);
    auto* l = new QVBoxLayout(w);
    l->addWidget(
        popisekTextu(nazevZalozky(zalozka), LiMiryNastaveni::prazdno, QFont::Normal, true, w));
    return w;
}

}  // namespace

QWidget* vytvorPripojitAI(ModelNastaveni& model, QWidget* rodic) {
    PAModel* ai = model.pripojeniAI();
    if (!ai) {
        auto* w = new QWidget(rodic);
        w->setObjectName(QStringLiteral("PripojitAIView"));
        auto* l = new QVBoxLayout(w);
        l->addWidget(
            popisekTextu(QStringLiteral("Připojení k\u00A0AI v\u00A0tomhle sestavení není."),
                         LiMiryNastaveni::prazdno, QFont::Normal, true, w),
            0, Qt::AlignCenter);
        return w;
    }
    Nastaveni& nastaveni = model.nastaveni();
    auto* panel = new PripojitAIView(*ai, nastaveni.cti(PolozkyNastaveni::aiJenCist), rodic);
    panel->setObjectName(QStringLiteral("PripojitAIView"));
    // Preview values show the switch and store nothing.
    if (!model.nahled()) {
        svaz(panel->prepinacJenCist(), nastaveni, PolozkyNastaveni::aiJenCist);
    }
    return panel;
}

NastaveniOkno::NastaveniOkno(ModelNastaveni& model, KNZalozka zalozka, QWidget* rodic)
    : QMainWindow(rodic),
      zalozka_(zalozka),
      akce_(new QActionGroup(this)),
      lista_(new QToolBar(this)),
      zasobnik_(new QStackedWidget(this)) {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    auto* lista = lista_;
    lista->setMovable(false);
    lista->setFloatable(false);
    lista->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    lista->toggleViewAction()->setEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    addToolBar(lista);
    akce_->setExclusive(true);
    for (KNZalozka z : vsechnyZalozky()) {
        auto* a = new QAction(symbol(symbolZalozky(z)), nazevZalozky(z), akce_);
        a->setCheckable(true);
        a->setData(static_cast<int>(z));
        lista->addAction(a);
        // A toolbar's buttons take no focus of their own: the tabs are
        // reached by Tab like any other control.
        lista->widgetForAction(a)->setFocusPolicy(Qt::TabFocus);
        QWidget* tab = vytvorObsah(z, model, zasobnik_);
        obsahy_.append(tab);
        // The AI tab scrolls by itself; every other tab scrolls when the
        // screen has no room for all of it.
        auto* stranka = qobject_cast<QScrollArea*>(tab);
        if (stranka == nullptr) {
            stranka = new QScrollArea(zasobnik_);
            stranka->setFrameShape(QFrame::NoFrame);
            stranka->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            stranka->setWidgetResizable(true);
            stranka->setWidget(tab);
        }
        // Every tab reaches the window's bottom corner.
        odsadOdRohu(*stranka);
        // The page scrolls to the control that takes the focus; it is no
        // stop of its own, which would show no ring.
        stranka->setFocusPolicy(Qt::NoFocus);
        zasobnik_->addWidget(stranka);
        tab->installEventFilter(this);
        // The AI tab's panel takes the look by itself, since it also
        // shows alone.
        if (z != KNZalozka::pripojitAI) {
            pouzijVzhledOvladacu(*stranka);
        }
    }
    pouzijVzhledOvladacu(*lista);
    connect(akce_, &QActionGroup::triggered, this,
            [this](QAction* a) { ukaz(static_cast<KNZalozka>(a->data().toInt())); });
    setCentralWidget(zasobnik_);
    pridejZkratku({QKeySequence(Qt::CTRL | Qt::Key_W)}, [this] { close(); });
    pridejZkratku({QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
                  [this] { posun(1); });
    pridejZkratku(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
        [this] { posun(-1); });
    for (KNZalozka z : vsechnyZalozky()) {
        const int cislo = static_cast<int>(z) + 1;
        pridejZkratku({QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_0 + cislo))},
                      [this, z] { ukaz(z); });
    }
    ukaz(zalozka);
}

void NastaveniOkno::pridejZkratku(const QList<QKeySequence>& klavesy, std::function<void()> akce) {
    auto* a = new QAction(this);
    a->setShortcuts(klavesy);
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, std::move(akce));
    addAction(a);
}

void NastaveniOkno::posun(int o) {
    const int pocet = int(vsechnyZalozky().size());
    ukaz(static_cast<KNZalozka>((static_cast<int>(zalozka_) + o + pocet) % pocet));
}

QString NastaveniOkno::titulek(KNZalozka zalozka) {
    // Linux task bars show a window's title alone, without the application.
    return nazevZalozky(zalozka) + QStringLiteral(" – Kvelo");
}

void NastaveniOkno::predstavVyskuObrazovky(int vyska) {
    vyskaObrazovky_ = vyska;
    prizpusobVelikost();
}

// Tab goes in the order of the screen: the toolbar's tabs left to right,
// then the shown tab's controls top to bottom. Qt's own chain follows the
// order the widgets were made in, which puts each tab's controls after its
// own toolbar button and a row added later at the end.
bool NastaveniOkno::focusNextPrevChild(bool dalsi) {
    QList<QWidget*> poradi;
    for (QAction* a : akce_->actions()) {
        poradi << lista_->widgetForAction(a);
    }
    poradi << poradiFokusu(obsah(zalozka_));
    poradi.removeIf([](const QWidget* w) {
        return !(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || !w->isEnabled();
    });
    if (poradi.isEmpty()) {
        return QMainWindow::focusNextPrevChild(dalsi);
    }
    qsizetype i = -1;
    for (QWidget* w = QApplication::focusWidget(); w != nullptr && i < 0; w = w->parentWidget()) {
        i = poradi.indexOf(w);
    }
    const qsizetype pocet = poradi.size();
    const qsizetype cil = i < 0 ? (dalsi ? 0 : pocet - 1) : (i + (dalsi ? 1 : -1) + pocet) % pocet;
    QWidget* w = poradi.at(cil);
    w->setFocus(dalsi ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    if (auto* stranka = qobject_cast<QScrollArea*>(zasobnik_->currentWidget())) {
        stranka->ensureWidgetVisible(w);
    }
    return true;
}

QAction* NastaveniOkno::akce(KNZalozka zalozka) const {
    return akce_->actions().at(static_cast<int>(zalozka));
}

QWidget* NastaveniOkno::obsah(KNZalozka zalozka) const {
    return obsahy_.at(static_cast<int>(zalozka));
}

void NastaveniOkno::ukaz(KNZalozka zalozka) {
    zalozka_ = zalozka;
    akce(zalozka)->setChecked(true);
    zasobnik_->setCurrentIndex(static_cast<int>(zalozka));
    setWindowTitle(titulek(zalozka));
    prizpusobVelikost();
}

bool NastaveniOkno::eventFilter(QObject* objekt, QEvent* udalost) {
    // A tab whose content changed (a row added to a list, a section shown)
    // asks its layout again: the window follows at once, before the scroll
    // area places the tab in the old size. Fitting lays the window out,
    // which may ask again: that request is the fitting's own.
    if (udalost->type() == QEvent::LayoutRequest &&
        objekt == obsahy_.value(static_cast<int>(zalozka_)) && !prizpusobuje_) {
        prizpusobuje_ = true;
        prizpusobVelikost();
        prizpusobuje_ = false;
    }
    return QMainWindow::eventFilter(objekt, udalost);
}

// The stack's hint is its largest page; the window takes the shown one's,
// as far as the screen's free area reaches.
void NastaveniOkno::prizpusobVelikost() {
    QWidget* tab = obsah(zalozka_);
    // Never below the tab's minimum: a stacked part (the Projects tab's
    // form) has no height for a width, and the scroll area would scroll
    // the difference.
    const int vyska = zalozka_ == KNZalozka::pripojitAI
                          ? LiMiryNastaveni::vyskaAI
                          : std::max(tab->heightForWidth(LiMiryNastaveni::sirka) > 0
                                         ? tab->heightForWidth(LiMiryNastaveni::sirka)
                                         : tab->sizeHint().height(),
                                     tab->minimumSizeHint().height());
    for (int i = 0; i < zasobnik_->count(); ++i) {
        zasobnik_->widget(i)->setSizePolicy(
            i == zasobnik_->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored,
            i == zasobnik_->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    zasobnik_->setFixedSize(LiMiryNastaveni::sirka, vyska);
    layout()->activate();
    const QScreen* obrazovka = screen() ? screen() : QGuiApplication::primaryScreen();
    if (obrazovka) {
        QRect volno = UmisteniOkna::volno(*this);
        if (vyskaObrazovky_) {
            volno.setHeight(*vyskaObrazovky_);
        }
        // The toolbar and the window manager's frame take their part, the
        // frame also before the window manager has drawn it.
        const int okoli = sizeHint().height() - vyska;
        const QMargins ramecek = UmisteniOkna::ramecek(*this);
        const int nejvys = volno.height() - okoli - ramecek.top() - ramecek.bottom();
        const bool orezano = vyska > nejvys && nejvys > 0;
        // A page shows its scroll bar only while the screen cuts the tab: a
        // scroll bar left from a moment the tab was taller narrows it, and
        // the narrower tab would then keep needing it.
        if (auto* stranka = qobject_cast<QScrollArea*>(zasobnik_->currentWidget());
            stranka && stranka->widget() == tab) {
            stranka->setVerticalScrollBarPolicy(orezano ? Qt::ScrollBarAsNeeded
                                                        : Qt::ScrollBarAlwaysOff);
        }
        if (orezano) {
            zasobnik_->setFixedSize(LiMiryNastaveni::sirka, nejvys);
            layout()->activate();
        }
        setFixedSize(sizeHint());
        // A window grown past the bottom of the screen moves up.
        if (isVisible() && frameGeometry().bottom() > volno.bottom()) {
            move(x(), std::max(volno.top(), y() - (frameGeometry().bottom() - volno.bottom())));
        }
        return;
    }
    setFixedSize(sizeHint());
}

void NastaveniOkno::pamatujPolohu(UlozeneNastaveni ulozene) {
    poloha_ = ulozene;
    const std::optional<QString> ulozena = ulozene.cti(PolozkyNastaveni::oknoNastaveni);
    UmisteniOkna::hlidej(*this, ulozena ? UmisteniOkna::zTextu(*ulozena) : std::nullopt);
}

// The controls take their final fonts and sizes as they are polished, when
// the window first shows: the size taken before is fitted again, and the
// window placed in it, before the window manager maps it.
void NastaveniOkno::showEvent(QShowEvent* udalost) {
    QMainWindow::showEvent(udalost);
    prizpusobVelikost();
    UmisteniOkna::umistiZnovu(*this);
}

// Escape closes the window when no control takes it: an open drop-down's
// list, a window of its own, closes alone. A shortcut would come first and
// close the window under the list.
void NastaveniOkno::keyPressEvent(QKeyEvent* udalost) {
    if (udalost->matches(QKeySequence::Cancel)) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(udalost);
}

void NastaveniOkno::closeEvent(QCloseEvent* udalost) {
    if (poloha_) {
        poloha_->zapis(PolozkyNastaveni::oknoNastaveni, UmisteniOkna::text(*this));
    }
    QMainWindow::closeEvent(udalost);
}

namespace OknoNastaveni {

namespace {

QPointer<NastaveniOkno>& otevrene() {
    static QPointer<NastaveniOkno> okno;
    return okno;
}

}  // namespace

void otevri(ModelNastaveni& model) {
    QPointer<NastaveniOkno>& o = otevrene();
    if (!o) {
        o = new NastaveniOkno(model, KNZalozka::obecne);
        o->pamatujPolohu(Nastaveni::ulozene());
    }
    o->show();
    o->raise();
    o->activateWindow();
}

NastaveniOkno* okno() {
    return otevrene();
}

}  // namespace OknoNastaveni

}  // namespace kvelo
