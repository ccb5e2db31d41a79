/*
 * Puts a symbol of fixed size and a muted text side by side in one row. The symbol is drawn once
 * in the constructor and its name kept for reading back, while the text can be replaced later.
 */
#include "ui/library/KNMeta.h"

#include "ui/library/KNVzhled.h"
#include "ui/spolecne/PopisekIkony.h"
#include "ui/spolecne/ProstyText.h"
#include "ui/spolecne/Symboly.h"

#include <QHBoxLayout>

namespace kvelo {

KNMeta::KNMeta(const QString& text, const QString& ikona, QWidget* rodic)
    : QWidget(rodic), ikona_(ikona) {
    auto* radek = new QHBoxLayout(this);
    radek->setContentsMargins(0, 0, 0, 0);
    radek->setSpacing(KNMiry::mezeraUdaje);
    auto* obrazek = new PopisekIkony(this);
    obrazek->nastavIkonu(symbol(ikona), KNMiry::symbolUdaje);
    obrazek->setFixedSize(KNMiry::symbolUdaje, KNMiry::symbolUdaje);
    radek->addWidget(obrazek);
    text_ = popisekTextu(text, this);
    text_->setFont(LiPismo::na(font(), KNPismo::popis));
    text_->setForegroundRole(QPalette::PlaceholderText);
    radek->addWidget(text_);
    // Both directions are fixed, so the surrounding layout keeps the item at its size hint instead
    // of stretching it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void KNMeta::nastavText(const QString& text) {
    text_->setText(text);
}

}  // namespace kvelo
