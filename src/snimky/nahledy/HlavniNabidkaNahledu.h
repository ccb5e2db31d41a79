#pragma once

#include "Nahled.h"

#include <memory>

class QMainWindow;

namespace kvelo {

class KNKnihovnaView;

// The main menu bar the library and settings windows carry, as the running
// application gives it to them (HlavniMenu), for as long as the scene
// lives: the render shows it under the drawn title bar, as a user sees it.
// Its items do nothing here.
void dejHlavniNabidku(QMainWindow& okno, Scena& scena);

// The library's content in the library's window, under the main menu bar.
std::unique_ptr<QMainWindow> vOknuKnihovny(std::unique_ptr<KNKnihovnaView> obsah, Scena& scena);

}  // namespace kvelo
