/*
 * Puts an empty widget of fixed height below the vertical scroll bar and returns it for showing or
 * hiding.
 */
#include "ui/spolecne/OdsazeniOdRohu.h"

#include "ui/spolecne/LiVzhled.h"

#include <QAbstractScrollArea>
#include <QWidget>

namespace kvelo {

QWidget* odsadOdRohu(QAbstractScrollArea& oblast) {
    auto* mezera = new QWidget;
    mezera->setFixedHeight(LiMiry::rohOkna);
    oblast.addScrollBarWidget(mezera, Qt::AlignBottom);
    return mezera;
}

}  // namespace kvelo
