#pragma once

#include "ui/spolecne/LiText.h"

#include <QWidget>

class QHBoxLayout;

namespace kvelo {

// A rounded field with a hairline edge over the whole widget, from its
// paint event.
void kresliKartu(QWidget& w, const QColor& vypln, qreal polomer);

// A text of the panel: plain (it may come from outside), wrapping to the
// width it is given and showing all its lines.
LiText* paText(const QString& text, LiStylPisma styl, LiBarva barva, QWidget* rodic = nullptr);
// The same in the monospaced font at the style's size and weight, selectable.
LiText* paKodText(const QString& text, LiStylPisma styl, LiBarva barva, QWidget* rodic = nullptr);

// Lays `text` and the buttons that end its first line into `radek`,
// `mezera` apart and the buttons at least `PAMiry::mezeraPruzna` more from
// the text: each button's middle stands on the middle of the text's first
// line, set in `pismo`, however many lines follow.
void paTextSTlacitky(QHBoxLayout& radek, QWidget* text, const QFont& pismo,
                     const QList<QWidget*>& tlacitka, int mezera);

}  // namespace kvelo
