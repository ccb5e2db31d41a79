#pragma once

#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/ProstyText.h"

#include <QLabel>

namespace kvelo {

// The explanation under a section of a settings tab.
inline QLabel* patickaSekce(const QString& text, QWidget* rodic) {
    return popisekTextu(text, LiMiryNastaveni::poznamka, QFont::Normal, true, rodic);
}

}  // namespace kvelo
