#pragma once

#include "app/VetaProUcastniky.h"

#include <functional>

class QMenu;

// The participants' sentence as the views offer it: copied with an
// announcement to a screen reader, and in a menu of its languages.
namespace kvelo::VetaProUcastniky {

// zkopiruj, then the confirmation announced to a screen reader.
QString zkopirujAOhlas(const QString& kod);

// One action per supported language: copies and announces that language's
// sentence, then runs `potom`.
void nabidkaJazyku(QMenu& menu, std::function<void()> potom);

}  // namespace kvelo::VetaProUcastniky
