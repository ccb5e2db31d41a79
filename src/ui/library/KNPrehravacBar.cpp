/*
 * Shows a player's state as a row of controls and turns clicks and drags into calls on that
 * player. Data flows in a loop: a control calls the player, the player's change signals run obnov
 * or obnovRychlost, and these read everything back from the player. The exception is a drag, when
 * tazeno_ holds the position and overrides the player's time until release. The bar keeps a
 * reference to the player, which must therefore outlive it.
 */
#include "ui/library/KNPrehravacBar.h"

#include "app/knihovna/KnihovnaModel.h"
#include "core/Format.h"
#include "ui/library/KNVzhled.h"
#include "ui/spolecne/ProstyText.h"
#include "ui/spolecne/Symboly.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSlider>
#include <QToolButton>

#include <cmath>

namespace kvelo {

namespace {

// The menu's actions are created in this order and obnovRychlost matches them by index, so the
// menu must hold nothing but these rates. All three are exact in binary, which makes comparing
// them with == sound.
constexpr float rychlosti[] = {1.0F, 1.5F, 2.0F};

// The round play button in the "Já" colour with a white glyph.
class KNTlacitkoPrehrat final : public QToolButton {
public:
    using QToolButton::QToolButton;

    QSize sizeHint() const override { return {30, 30}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter malir(this);
        malir.setRenderHint(QPainter::Antialiasing);
        malir.setPen(Qt::NoPen);
        malir.setBrush(LiBarvy::jaPlna.pro(palette()));
        // The half-pixel inset keeps the antialiased edge inside the widget.
        malir.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        // The checked state picks the glyph, so obnov must keep it equal to the player's state.
        // The glyph's box is fixed for a 30 pixel button, (30 - 12) / 2 = 9, and does not follow
        // rect() as the circle does.
        kresliNahradu(malir,
                      isChecked() ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"),
                      QRectF(9, 9, 12, 12), LiBarvy::bila.stala());
    }
};

// The rate's menu: its text alone, borderless, without the menu's arrow.
class KNTlacitkoRychlosti final : public QToolButton {
public:
    using QToolButton::QToolButton;

    // The width depends on the current text, so the layout has to be asked again when the rate
    // changes.
    QSize sizeHint() const override {
        return {fontMetrics().horizontalAdvance(text()) + 12, fontMetrics().height() + 6};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter malir(this);
        if (underMouse() || isDown()) {
            malir.setRenderHint(QPainter::Antialiasing);
            QColor pozadi = palette().color(QPalette::WindowText);
            pozadi.setAlphaF(0.08F);
            malir.setPen(Qt::NoPen);
            malir.setBrush(pozadi);
            malir.drawRoundedRect(QRectF(rect()), 4, 4);
        }
        malir.setPen(palette().color(QPalette::WindowText));
        malir.setFont(font());
        malir.drawText(rect(), Qt::AlignCenter, text());
    }
};

}  // namespace

KNPrehravacBar::KNPrehravacBar(KNPrehravac& prehravac, QWidget* rodic)
    : QWidget(rodic), p_(prehravac) {
    auto* vnejsi = new QHBoxLayout(this);
    vnejsi->setContentsMargins(KNMiry::okrajPrehravace);
    auto* obsah = new QWidget(this);
    obsah->setMaximumWidth(KNMiry::sirkaPrehravace);
    vnejsi->addWidget(obsah);
    auto* radek = new QHBoxLayout(obsah);
    radek->setContentsMargins(0, 0, 0, 0);
    radek->setSpacing(KNMiry::mezeraPrehravace);

    prepinac_ = new KNTlacitkoPrehrat(obsah);
    prepinac_->setCheckable(true);
    prepinac_->setFixedSize(KNMiry::tlacitkoPrehravace, KNMiry::tlacitkoPrehravace);
    prepinac_->setCursor(Qt::PointingHandCursor);
    // A click has already toggled the checkable button by itself. Calling obnov sets it back to
    // what the player reports, for instance when playback did not start.
    connect(prepinac_, &QToolButton::clicked, this, [this] {
        p_.prepni();
        obnov();
    });
    radek->addWidget(prepinac_);

    posuvnik_ = new QSlider(Qt::Horizontal, obsah);
    posuvnik_->setAccessibleName(QStringLiteral("Pozice v\u00A0nahrávce"));
    posuvnik_->setTracking(true);
    // A drag only records the position in seconds, so 90250 ms becomes 90.25, and refreshes the
    // time text. The player is not moved until release.
    connect(posuvnik_, &QSlider::sliderMoved, this, [this](int ms) {
        tazeno_ = ms / 1000.0;
        obnov();
    });
    // tazeno_ is emptied before the seek, so a refresh that the seek triggers already shows the
    // player's own time. A press and release without movement leaves it empty and seeks nowhere.
    connect(posuvnik_, &QSlider::sliderReleased, this, [this] {
        if (const auto kam = std::exchange(tazeno_, std::nullopt)) {
            p_.skoc(*kam);
        }
        obnov();
    });
    radek->addWidget(posuvnik_, 1);

    cas_ = popisekTextu({}, obsah);
    cas_->setFont(LiPismo::na(cas_->font(), KNPismo::drobny));
    cas_->setForegroundRole(QPalette::PlaceholderText);
    radek->addWidget(cas_);

    rychlost_ = new KNTlacitkoRychlosti(obsah);
    rychlost_->setPopupMode(QToolButton::InstantPopup);
    rychlost_->setAutoRaise(true);
    rychlost_->setToolTip(QStringLiteral("Rychlost přehrávání"));
    rychlost_->setFont(LiPismo::na(rychlost_->font(), KNPismo::drobnyTucny));
    // setMenu does not take ownership, so the button is made the menu's parent to have it deleted
    // along.
    auto* menu = new QMenu(rychlost_);
    for (const float r : rychlosti) {
        QAction* a = menu->addAction(textRychlosti(r));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, r] { p_.nastavRychlost(r); });
    }
    rychlost_->setMenu(menu);
    radek->addWidget(rychlost_);

    connect(&p_, &KNPrehravac::casChanged, this, &KNPrehravacBar::obnov);
    connect(&p_, &KNPrehravac::delkaChanged, this, &KNPrehravacBar::obnov);
    connect(&p_, &KNPrehravac::hrajeChanged, this, &KNPrehravacBar::obnov);
    connect(&p_, &KNPrehravac::rychlostChanged, this, &KNPrehravacBar::obnovRychlost);
    // The signals report only later changes, so the first state is read here, once all the
    // controls exist.
    obnov();
    obnovRychlost();
}

QString KNPrehravacBar::textRychlosti(float rychlost) {
    if (rychlost == 1.0F) {
        return QStringLiteral("1×");
    }
    if (rychlost == 2.0F) {
        return QStringLiteral("2×");
    }
    return QStringLiteral("1,5×");
}

int KNPrehravacBar::rozsahMs(double delka) {
    // A NaN, infinite or too short length falls back to one second, so 0.4 gives 1000 while 90.25
    // gives 90250. The upper cap of 20 days is 1,728,000,000 ms, which still fits a 32-bit int.
    const double horni = std::isfinite(delka) && delka > 1 ? delka : 1.0;
    return static_cast<int>(std::lround(std::min(horni, 24.0 * 3600.0 * 20) * 1000));
}

double KNPrehravacBar::zobrazenyCas() const {
    return tazeno_.value_or(p_.cas());
}

QString KNPrehravacBar::textCasu() const {
    return Format::stopky(zobrazenyCas()) + QStringLiteral(" / ") + Format::stopky(p_.delka());
}

void KNPrehravacBar::obnov() {
    const bool hraje = p_.hraje();
    prepinac_->setChecked(hraje);
    prepinac_->setToolTip(hraje ? QStringLiteral("Pozastavit (mezerník)")
                                : QStringLiteral("Přehrát (mezerník)"));
    prepinac_->setAccessibleName(hraje ? QStringLiteral("Pozastavit") : QStringLiteral("Přehrát"));
    prepinac_->update();

    // The range has to be set before the value, because the slider clamps to it: 90250 against an
    // old end of 1000 would land on 1000.
    posuvnik_->setRange(0, rozsahMs(p_.delka()));
    // While the handle is held the user's position stands, even though the player's time signals
    // keep arriving here. On release Qt clears the down state before sliderReleased, so the value
    // is written again. The blocker keeps this write from being announced as a value change.
    if (!posuvnik_->isSliderDown()) {
        const QSignalBlocker ticho(posuvnik_);
        posuvnik_->setValue(static_cast<int>(std::lround(zobrazenyCas() * 1000)));
    }
    posuvnik_->setAccessibleDescription(Format::stopky(zobrazenyCas()) +
                                        QStringLiteral(" z\u00A0") + Format::stopky(p_.delka()));
    cas_->setText(textCasu());
}

void KNPrehravacBar::obnovRychlost() {
    const QString text = textRychlosti(p_.rychlost());
    rychlost_->setText(text);
    rychlost_->updateGeometry();
    rychlost_->setAccessibleName(QStringLiteral("Rychlost přehrávání ") + text);
    const auto akce = rychlost_->menu()->actions();
    for (int i = 0; i < akce.size(); ++i) {
        // Triggering a checkable action toggles only that one, so every mark is set again from the
        // player's rate. A rate outside the table leaves them all unchecked.
        akce.at(i)->setChecked(rychlosti[i] == p_.rychlost());
    }
}

void KNPrehravacBar::paintEvent(QPaintEvent*) {
    // The bar material with a hairline along its top edge.
    QPainter malir(this);
    malir.fillRect(rect(), palette().window());
    QColor cara = palette().windowText().color();
    cara.setAlphaF(0.15F);
    malir.fillRect(QRect(0, 0, width(), 1), cara);
}

}  // namespace kvelo
