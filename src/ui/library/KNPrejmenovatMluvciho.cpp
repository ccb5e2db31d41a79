/*
 * Asks for a new speaker name in a small popup and reports the answer through the potvrzeno
 * signal. Return in the field and the rename button share one confirming path, while cancelling or
 * dismissing the popup closes it without a signal. The popup deletes itself on closing, so it must
 * be created with new, and callers must not keep a plain pointer to it.
 */
#include "ui/library/KNPrejmenovatMluvciho.h"

#include "ui/library/KNVzhled.h"
#include "ui/spolecne/ProstyText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvelo {

KNPrejmenovatMluvciho::KNPrejmenovatMluvciho(const QString& jmeno, QWidget* rodic)
    : QFrame(rodic, Qt::Popup) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(KNMiry::sirkaPrejmenovaniMluvciho);
    auto* sloupec = new QVBoxLayout(this);
    sloupec->setContentsMargins(KNMiry::okrajKarty, KNMiry::okrajKarty, KNMiry::okrajKarty,
                                KNMiry::okrajKarty);
    sloupec->setSpacing(KNMiry::mezeraKarty);
    auto* nadpis = popisekTextu(QStringLiteral("Přejmenovat mluvčího"), this);
    nadpis->setFont(LiPismo::na(font(), KNPismo::titulek));
    sloupec->addWidget(nadpis);
    pole_ = new QLineEdit(jmeno, this);
    pole_->setPlaceholderText(QStringLiteral("Jméno"));
    pole_->setAccessibleName(QStringLiteral("Jméno"));
    sloupec->addWidget(pole_);
    auto* pozn = popisekTextu(QStringLiteral("Změní se ve všech odstavcích přepisu."), this);
    pozn->setFont(LiPismo::na(font(), KNPismo::drobny));
    pozn->setForegroundRole(QPalette::PlaceholderText);
    pozn->setWordWrap(true);
    sloupec->addWidget(pozn);
    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch();
    zrusit_ = new QPushButton(QStringLiteral("Zrušit"), this);
    zrusit_->setAutoDefault(false);
    connect(zrusit_, &QPushButton::clicked, this, &QWidget::close);
    tlacitka->addWidget(zrusit_);
    prejmenovat_ = new QPushButton(QStringLiteral("Přejmenovat"), this);
    prejmenovat_->setDefault(true);
    tlacitka->addWidget(prejmenovat_);
    sloupec->addLayout(tlacitka);

    // The text is read first, then the popup closes, so it is hidden by the time receivers run.
    // Emitting after close() works because WA_DeleteOnClose defers the deletion to the event loop.
    // The name goes out as typed, with outer spaces kept.
    const auto potvrd = [this] {
        const QString nove = pole_->text();
        close();
        emit potvrzeno(nove);
    };
    // Return commits even while the button is off: the library ignores a
    // blank name.
    connect(pole_, &QLineEdit::returnPressed, this, potvrd);
    connect(prejmenovat_, &QPushButton::clicked, this, potvrd);
    // Trimming serves only this test: "   " turns the button off, " Jana " leaves it on.
    const auto obnov = [this] { prejmenovat_->setEnabled(!pole_->text().trimmed().isEmpty()); };
    connect(pole_, &QLineEdit::textChanged, this, obnov);
    // The field got its text before textChanged was connected, so an initially blank name needs
    // this call.
    obnov();
}

}  // namespace kvelo
