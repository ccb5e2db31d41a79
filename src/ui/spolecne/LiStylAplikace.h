#pragma once

#include <QProxyStyle>

namespace kvelo {

// The application's style over the desktop's. In a dark palette the Fusion
// style draws the ring of a radio button and the frame of a check box in a
// shade of the window's colour that hardly differs from the field inside,
// so an unchecked choice all but disappears; here they get the contrast
// they have in the light palette.
class LiStylAplikace : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement prvek, const QStyleOption* volba, QPainter* malir,
                       const QWidget* widget = nullptr) const override;
};

// Puts LiStylAplikace over the application's present style, once. Main thread,
// with a widget application.
void pouzijStylAplikace();

}  // namespace kvelo
