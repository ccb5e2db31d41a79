/*
 * Makes a section's heading label in the shared style, indented on the left and named for screen
 * readers.
 */
#include "ui/popover/LiNadpisSekce.h"

namespace kvelo {

LiText* liNadpisSekce(const QString& text, QWidget* rodic) {
    auto* nadpis =
        new LiText(text, LiPismo::pismo(LiPismo::Popover::nadpis), LiBarvy::vedlejsi, rodic);
    nadpis->setContentsMargins(LiMiry::odsazeniNadpisu, 0, 0, 0);
    nadpis->setAccessibleName(text);
    return nadpis;
}

}  // namespace kvelo
