#pragma once

#include <QIconEngine>
#include <QPixmap>

namespace kvelo {

// An icon drawn anew by paint() at every size and density it is asked for.
// Its picture starts transparent: Qt's own picture of an engine is a pixmap
// it never clears, so around the drawing would lie whatever that memory held
// before, a different noise each time.
class KreslenaIkona : public QIconEngine {
public:
    QPixmap pixmap(const QSize& velikost, QIcon::Mode rezim, QIcon::State stav) override;
};

}  // namespace kvelo
