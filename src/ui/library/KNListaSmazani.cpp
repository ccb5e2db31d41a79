/*
 * Shows a bar for the library's last deletion and withdraws that deletion's record when its 8 s
 * are over. The state lives in the library: its change signal runs ukaz(), which hides the bar or
 * refreshes it and sets the deadline for a new deletion. zkontroluj() then waits for the deadline
 * and only clears the library's record, leaving the hiding to ukaz().
 */
#include "ui/library/KNListaSmazani.h"

#include "app/knihovna/KnihovnaModel.h"
#include "core/Hodiny.h"
#include "ui/library/KNTexty.h"
#include "ui/library/KNVzhled.h"
#include "ui/spolecne/PopisekIkony.h"
#include "ui/spolecne/ProstyText.h"
#include "ui/spolecne/Symboly.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QUndoStack>

#include <cmath>

namespace kvelo {

KNListaSmazani::KNListaSmazani(KnihovnaModel& knihovna, QUndoStack* undo, QWidget* rodic)
    : QWidget(rodic), knihovna_(knihovna), undo_(undo) {
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(KNMiry::okrajSmazani);
    l->setSpacing(KNMiry::mezeraSmazani);
    auto* ikona = new PopisekIkony(this);
    ikona->nastavIkonu(symbol(QStringLiteral("trash")), KNMiry::symbolKarty);
    popis_ = popisekTextu({}, this);
    popis_->setFont(LiPismo::na(font(), KNPismo::popis));
    // The label takes the room the bar has; its text is shortened to it.
    popis_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    vratit_ = new QPushButton(QStringLiteral("Vrátit"), this);
    vratit_->setToolTip(KNTexty::napovedaVratit);
    // As wide as its word: the style's least button width would take the
    // room of the description, which a list column of its usual width then
    // shortens even for a short title.
    vratit_->setFixedWidth(vratit_->fontMetrics().horizontalAdvance(vratit_->text()) +
                           2 * vratit_->style()->pixelMetric(QStyle::PM_ButtonMargin));
    l->addWidget(ikona);
    l->addWidget(popis_, 1);
    l->addSpacing(KNMiry::mezeraPolozek);
    l->addWidget(vratit_);
    connect(vratit_, &QPushButton::clicked, this,
            [this] { knihovna_.vratPosledniSmazani(undo_.data()); });
    // Single shot, because zkontroluj() reads the clock at each timeout and decides itself whether
    // to wait again.
    casovac_.setSingleShot(true);
    connect(&casovac_, &QTimer::timeout, this, &KNListaSmazani::zkontroluj);
    connect(&knihovna_, &KnihovnaModel::posledniSmazaniChanged, this, &KNListaSmazani::ukaz);
    setAttribute(Qt::WA_TranslucentBackground);
    // A deletion recorded before the bar existed sends it no signal, so the state is read once
    // here; with no deletion the bar starts hidden.
    ukaz();
}

QString KNListaSmazani::popis() const {
    return knihovna_.posledniSmazani() ? knihovna_.posledniSmazani()->popis : QString();
}

void KNListaSmazani::ukaz() {
    const auto& s = knihovna_.posledniSmazani();
    if (!s) {
        id_.reset();
        casovac_.stop();
        hide();
        return;
    }
    zkrat();
    popis_->setToolTip(napovedaTextu(s->popis));
    setAccessibleName(s->popis);
    // A repeated signal for the same deletion refreshes the text but does not prolong its time.
    // The id was reset when the record went, so the next deletion counts as new.
    if (id_ != s->id) {
        // A newer deletion counts its 8 s afresh.
        id_ = s->id;
        konec_ = Hodiny::monotonni() + 8.0;
        zkontroluj();
    }
    show();
    raise();
}

// Starts from the full description and not from the label's current text, so a bar that grows
// wider gets the lost words back.
void KNListaSmazani::zkrat() {
    popis_->setText(popis_->fontMetrics().elidedText(popis(), Qt::ElideMiddle, popis_->width()));
}

void KNListaSmazani::resizeEvent(QResizeEvent* udalost) {
    QWidget::resizeEvent(udalost);
    zkrat();
}

void KNListaSmazani::zkontroluj() {
    const auto& s = knihovna_.posledniSmazani();
    // A timeout armed for an earlier deletion must not clear a newer one.
    if (!s || s->id != id_) {
        return;
    }
    const double zbyva = konec_ - Hodiny::monotonni();
    if (zbyva <= 0) {
        knihovna_.nastavPosledniSmazani(std::nullopt);
        return;
    }
    // Rounded up, so a rest of 0.4 ms waits 1 ms; cut to 0 it would fire over and over until the
    // deadline.
    casovac_.start(static_cast<int>(std::ceil(Hodiny::nejdelsiCekani(zbyva) * 1000.0)));
}

void KNListaSmazani::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor pozadi = palette().color(QPalette::Window);
    pozadi.setAlphaF(0.96F);
    QColor okraj = palette().color(QPalette::Text);
    okraj.setAlphaF(0.15F);
    p.setPen(QPen(okraj, 1));
    p.setBrush(pozadi);
    // The inset of half a pixel keeps the 1 px outline, which is centred on the path, inside the
    // widget: at a width of 300 it covers 0 to 1 and 299 to 300.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

}  // namespace kvelo
