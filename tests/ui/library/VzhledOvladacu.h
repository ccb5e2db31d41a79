#pragma once

#include "../SdilenyVzhled.h"
#include "ui/spolecne/LiVzhled.h"

#include <QScrollBar>
#include <QString>
#include <QStyleOptionSlider>
#include <QWidget>

#include <optional>

namespace kvelo::test {

// What is wrong with a scroll bar that should be the shared look's: thin,
// and without arrow buttons at its ends; nothing when all is right.
inline std::optional<QString> vadaPosuvniku(const QScrollBar& lista) {
    QStyleOptionSlider volba;
    volba.initFrom(&lista);
    volba.orientation = lista.orientation();
    volba.minimum = lista.minimum();
    volba.maximum = lista.maximum();
    volba.sliderPosition = lista.sliderPosition();
    volba.sliderValue = lista.value();
    volba.singleStep = lista.singleStep();
    volba.pageStep = lista.pageStep();
    volba.subControls = QStyle::SC_All;
    for (const QStyle::SubControl sipka :
         {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine}) {
        if (!lista.style()->subControlRect(QStyle::CC_ScrollBar, &volba, sipka, &lista).isEmpty()) {
            return QStringLiteral("an arrow button");
        }
    }
    const int sirka = lista.orientation() == Qt::Vertical ? lista.width() : lista.height();
    if (sirka > LiMiryOvladacu::posuvnik) {
        return QStringLiteral("%1 px wide").arg(sirka);
    }
    return std::nullopt;
}

}  // namespace kvelo::test
