#pragma once

#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/ProstyText.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace kvelo {

// The explanation under a section of a settings tab.
inline QLabel* patickaSekce(const QString& text, QWidget* rodic) {
    return popisekTextu(text, LiMiryNastaveni::poznamka, QFont::Normal, true, rodic);
}

// A label, or a value shown as text, as high as a one-line field, its text
// in the middle, so that it reads on the line of the field beside it or of
// the first line of a text area.
inline void naVyskuPole(QLabel* text) {
    text->setFixedHeight(LiMiryOvladacu::vyska);
    text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// A label of a form's column `sirka` wide: every field beside such labels
// starts at one x.
inline QLabel* popisekSloupce(const QString& text, int sirka, QWidget* rodic) {
    QLabel* p = popisekTextu(text, rodic);
    p->setMinimumWidth(sirka);
    naVyskuPole(p);
    return p;
}

// A text field `radku` lines high with the document's margins and the
// frame, and half a line to spare: the field weighs its scroll bar by whole
// lines and margins, and an exact fit still shows one for the last line.
// Tab leaves it for the next control, as in the library's and the report's
// fields: none of these texts holds a tab.
inline void nastavRadky(QPlainTextEdit* pole, int radku) {
    pole->setTabChangesFocus(true);
    const int radek = pole->fontMetrics().lineSpacing();
    const int okraje = 2 * int(pole->document()->documentMargin()) + 2 * pole->frameWidth();
    pole->setFixedHeight(radek * radku + radek / 2 + okraje);
}

}  // namespace kvelo
