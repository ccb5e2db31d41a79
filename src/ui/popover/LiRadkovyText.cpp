/*
 * Keeps the full string in the label and shortens it just for painting, so a row that grows shows
 * more of it again.
 */
#include "ui/popover/LiRadkovyText.h"

#include <QPainter>

namespace kvelo {

namespace {

class RadkovyText final : public LiText {
public:
    using LiText::LiText;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter malir(this);
        malir.setPen(palette().color(foregroundRole()));
        const QString zkraceny = fontMetrics().elidedText(text(), Qt::ElideRight, width());
        malir.drawText(rect(), static_cast<int>(alignment()) | Qt::TextSingleLine, zkraceny);
    }
};

}  // namespace

LiText* liRadkovyText(const QString& text, const QFont& pismo, LiBarva barva, QWidget* rodic) {
    auto* t = new RadkovyText(text, pismo, barva, rodic);
    // Ignored makes the layout disregard the text's own width, so a long text cannot widen the
    // row.
    t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    t->setMinimumWidth(1);
    return t;
}

}  // namespace kvelo
