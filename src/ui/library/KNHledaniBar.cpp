/*
 * Lays out the find strip as one row and turns its input into three signals: typing gives
 * textZmenen, Enter and the arrows give posun with a signed step, Escape and the button give
 * zavrit. Results come back through nastav, which writes the field, the count and the arrows'
 * enabled state together. The bar keeps no copy of the count or the index, so the labels are only
 * as fresh as the last nastav call.
 */
#include "ui/library/KNHledaniBar.h"

#include "ui/library/KNTexty.h"
#include "ui/library/KNVzhled.h"
#include "ui/spolecne/ProstyText.h"
#include "ui/spolecne/Symboly.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace kvelo {

KNHledaniBar::KNHledaniBar(QWidget* rodic) : QWidget(rodic) {
    setAccessibleName(QStringLiteral("Hledat v\u00A0přepisu"));
    auto* radek = new QHBoxLayout(this);
    radek->setContentsMargins(KNMiry::okrajHledani);
    radek->setSpacing(KNMiry::mezeraHledani);

    pole_ = new QLineEdit(this);
    pole_->setPlaceholderText(QStringLiteral("Hledat v\u00A0přepisu"));
    pole_->setAccessibleName(QStringLiteral("Hledat v\u00A0přepisu"));
    pole_->setMaximumWidth(KNMiry::sirkaHledani);
    pole_->setClearButtonEnabled(true);
    // textEdited fires for the user's edits but not for setText, so a text written by nastav is
    // not sent back as a new search.
    connect(pole_, &QLineEdit::textEdited, this, &KNHledaniBar::textZmenen);
    // Enter does not depend on the arrows being enabled, so posun(1) can arrive while there are no
    // matches.
    connect(pole_, &QLineEdit::returnPressed, this, [this] { emit posun(1); });
    radek->addWidget(pole_, 1);

    pocet_ = popisekTextu({}, this);
    pocet_->setFont(LiPismo::na(pocet_->font(), KNPismo::drobny));
    pocet_->setForegroundRole(QPalette::PlaceholderText);
    pocet_->setMinimumWidth(KNMiry::sirkaPoctu);
    pocet_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    radek->addWidget(pocet_);

    const auto krok = [this](const QString& popis, const QString& ikona, const QString& napoveda,
                             int smer) {
        auto* b = new QToolButton(this);
        b->setIcon(symbol(ikona));
        b->setText(popis);
        b->setAccessibleName(popis);
        b->setToolTip(napoveda);
        b->setAutoRaise(false);
        b->setIconSize(QSize(12, 12));
        // The step is captured by value, as the lambda's parameters are gone by the time of a
        // click.
        connect(b, &QToolButton::clicked, this, [this, smer] { emit posun(smer); });
        return b;
    };
    predchozi_ = krok(QStringLiteral("Předchozí"), QStringLiteral("chevron.up"),
                      KNTexty::napovedaPredchozi, -1);
    dalsi_ =
        krok(QStringLiteral("Další"), QStringLiteral("chevron.down"), KNTexty::napovedaDalsi, 1);
    auto* skupina = new QHBoxLayout;
    skupina->setSpacing(KNMiry::mezeraSipekHledani);
    skupina->addWidget(predchozi_);
    skupina->addWidget(dalsi_);
    radek->addLayout(skupina);
    radek->addStretch(0);

    hotovo_ = new QPushButton(QStringLiteral("Hotovo"), this);
    hotovo_->setAutoDefault(false);
    connect(hotovo_, &QPushButton::clicked, this, &KNHledaniBar::zavrit);
    radek->addWidget(hotovo_);

    // Must come after all the widgets exist, since it writes to the field, the label and both
    // arrows.
    nastav(QString(), 0, 0);
}

QString KNHledaniBar::textPoctu(const QString& text, int pocet, int aktualni) {
    if (text.isEmpty()) {
        return {};
    }
    if (pocet == 0) {
        return QStringLiteral("Nic nenalezeno");
    }
    // The index counts from zero: aktualni 2 with pocet 7 reads "3 z 7".
    return QString::number(aktualni + 1) + QStringLiteral(" z\u00A0") + QString::number(pocet);
}

void KNHledaniBar::nastav(const QString& text, int pocet, int aktualni) {
    // setText moves the cursor to the end even for an equal text, which would disturb typing in
    // the middle of a word.
    if (pole_->text() != text) {
        pole_->setText(text);
    }
    pocet_->setText(textPoctu(text, pocet, aktualni));
    predchozi_->setEnabled(pocet > 0);
    dalsi_->setEnabled(pocet > 0);
}

void KNHledaniBar::zamer() {
    pole_->setFocus(Qt::OtherFocusReason);
    pole_->selectAll();
}

void KNHledaniBar::keyPressEvent(QKeyEvent* udalost) {
    // Keys the focused child ignores climb to this parent, so Escape also closes from within the
    // field.
    if (udalost->key() == Qt::Key_Escape) {
        emit zavrit();
        return;
    }
    QWidget::keyPressEvent(udalost);
}

void KNHledaniBar::paintEvent(QPaintEvent*) {
    // The bar material: the window's own colour, a shade off the paper.
    QPainter malir(this);
    malir.fillRect(rect(), palette().window());
}

}  // namespace kvelo
