#pragma once

#include <QObject>

#include <utility>

namespace kvelo {

// Subscribes `slot` to a published field: calls it once at once with the
// current value (`cti`), then with every new value its changed signal
// carries. The connection ends with `kontext`.
template <class Objekt, class Signal, class Cteni, class Slot>
QMetaObject::Connection pozoruj(const Objekt& objekt, Signal zmena, Cteni cti, QObject* kontext,
                                Slot slot) {
    slot((objekt.*cti)());
    return QObject::connect(&objekt, zmena, kontext, std::move(slot));
}

}  // namespace kvelo
