/*
 * Widens the style's size hint to fit label, icon and margins, and reports the same size as the
 * minimum.
 */
#include "ui/spolecne/TlacitkoSOkraji.h"

#include <algorithm>

namespace kvelo {

TlacitkoSOkraji::TlacitkoSOkraji(const QString& text, QWidget* rodic) : QPushButton(text, rodic) {}

QSize TlacitkoSOkraji::sizeHint() const {
    QSize s = QPushButton::sizeHint();
    int sirka = fontMetrics().horizontalAdvance(text()) + 2 * okraj;
    if (!icon().isNull()) {
        sirka += iconSize().width() + okraj / 2;
    }
    // Only ever widens: a 100 px label without an icon needs 128, and a larger style width stays.
    s.setWidth(std::max(s.width(), sirka));
    return s;
}

QSize TlacitkoSOkraji::minimumSizeHint() const {
    // Keeps layouts from normally shrinking the button into its margins.
    return sizeHint();
}

}  // namespace kvelo
