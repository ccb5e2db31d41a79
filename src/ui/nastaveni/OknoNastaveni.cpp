#include "ui/nastaveni/OknoNastaveni.h"

#include "app/ai/PAModel.h"
#include "core/PolozkyNastaveni.h"
#include "ui/ai/PripojitAIView.h"

#include "ui/nastaveni/NastaveniObecne.h"
#include "ui/nastaveni/NastaveniPrepis.h"
#include "ui/nastaveni/NastaveniProjekty.h"
#include "ui/nastaveni/NastaveniUloziste.h"
#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/ProstyText.h"
#include "ui/spolecne/Symboly.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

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
            popisekTextu(QStringLiteral("Připojení k\u00A0AI v\u00A0tomto sestavení není."),
                         LiMiryNastaveni::prazdno, QFont::Normal, true, w),
            0, Qt::AlignCenter);
        return w;
    }
    Nastaveni& nastaveni = model.nastaveni();
    auto* panel = new PripojitAIView(*ai, nastaveni.cti(PolozkyNastaveni::aiJenCist), rodic);
    panel->setObjectName(QStringLiteral("PripojitAIView"));
    // Preview values show the switch and store nothing.
    if (!model.nahled()) {
        QObject::connect(panel, &PripojitAIView::jenCistZmenen, panel, [&nastaveni](bool jenCist) {
            nastaveni.zapis(PolozkyNastaveni::aiJenCist, jenCist);
        });
        nastaveni.sleduj(PolozkyNastaveni::aiJenCist, panel,
                         [panel](bool jenCist) { panel->nastavJenCist(jenCist); });
    }
    return panel;
}

NastaveniOkno::NastaveniOkno(ModelNastaveni& model, KNZalozka zalozka, QWidget* rodic)
    : QMainWindow(rodic),
      zalozka_(zalozka),
      akce_(new QActionGroup(this)),
      zasobnik_(new QStackedWidget(this)) {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    auto* lista = new QToolBar(this);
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
        zasobnik_->addWidget(vytvorObsah(z, model, zasobnik_));
    }
    connect(akce_, &QActionGroup::triggered, this,
            [this](QAction* a) { ukaz(static_cast<KNZalozka>(a->data().toInt())); });
    setCentralWidget(zasobnik_);
    auto* zavrit = new QAction(this);
    zavrit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    zavrit->setShortcutContext(Qt::WindowShortcut);
    connect(zavrit, &QAction::triggered, this, &QWidget::close);
    addAction(zavrit);
    ukaz(zalozka);
}

QAction* NastaveniOkno::akce(KNZalozka zalozka) const {
    return akce_->actions().at(static_cast<int>(zalozka));
}

QWidget* NastaveniOkno::obsah(KNZalozka zalozka) const {
    return zasobnik_->widget(static_cast<int>(zalozka));
}

void NastaveniOkno::ukaz(KNZalozka zalozka) {
    zalozka_ = zalozka;
    akce(zalozka)->setChecked(true);
    zasobnik_->setCurrentIndex(static_cast<int>(zalozka));
    setWindowTitle(nazevZalozky(zalozka));
    prizpusobVelikost();
}

// The stack's hint is its largest page; the window takes the shown one's.
void NastaveniOkno::prizpusobVelikost() {
    QWidget* stranka = zasobnik_->currentWidget();
    const int vyska = zalozka_ == KNZalozka::pripojitAI ? LiMiryNastaveni::vyskaAI
                      : stranka->heightForWidth(LiMiryNastaveni::sirka) > 0
                          ? stranka->heightForWidth(LiMiryNastaveni::sirka)
                          : stranka->sizeHint().height();
    const QSize obsahu(LiMiryNastaveni::sirka, vyska);
    for (int i = 0; i < zasobnik_->count(); ++i) {
        zasobnik_->widget(i)->setSizePolicy(
            i == zasobnik_->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored,
            i == zasobnik_->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    zasobnik_->setFixedSize(obsahu);
    layout()->activate();
    setFixedSize(sizeHint());
}

namespace {
const QString klicPolohy = QStringLiteral("KveloNastaveni");
}  // namespace

void NastaveniOkno::pamatujPolohu(DomenaNastaveni& domena) {
    poloha_ = &domena;
    const std::optional<QString> ulozena = domena.text(klicPolohy);
    if (!ulozena || !restoreGeometry(QByteArray::fromBase64(ulozena->toLatin1()))) {
        if (const QScreen* obrazovka = QGuiApplication::primaryScreen()) {
            QRect r = frameGeometry();
            r.moveCenter(obrazovka->availableGeometry().center());
            move(r.topLeft());
        }
    }
    // The tab decides the size: only the place is taken.
    setFixedSize(sizeHint());
}

void NastaveniOkno::closeEvent(QCloseEvent* udalost) {
    if (poloha_ != nullptr) {
        poloha_->nastavText(klicPolohy, QString::fromLatin1(saveGeometry().toBase64()));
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
        o->pamatujPolohu(Nastaveni::domena());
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
