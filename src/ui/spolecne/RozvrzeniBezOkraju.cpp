/*
 * Builds box layouts with zero margins and a given spacing; one made without a widget belongs to
 * the caller until it is added somewhere.
 */
#include "ui/spolecne/RozvrzeniBezOkraju.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kvelo {

QHBoxLayout* vodorovne(int mezera, QWidget* rodic) {
    auto* l = rodic ? new QHBoxLayout(rodic) : new QHBoxLayout;
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(mezera);
    return l;
}

QVBoxLayout* svisle(int mezera, QWidget* rodic) {
    auto* l = rodic ? new QVBoxLayout(rodic) : new QVBoxLayout;
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(mezera);
    return l;
}

}  // namespace kvelo
