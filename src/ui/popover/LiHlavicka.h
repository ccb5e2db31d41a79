#pragma once

#include "ui/spolecne/LiIkonoveTlacitko.h"

#include <QWidget>

#include <functional>

namespace kvelo {

// The popover's first line: the product's name and the buttons for the
// settings and the library window.
class LiHlavicka : public QWidget {
    Q_OBJECT

public:
    LiHlavicka(std::function<void()> nastaveni, std::function<void()> knihovna,
               QWidget* rodic = nullptr);

    LiIkonoveTlacitko& nastaveni() { return *nastaveni_; }
    LiIkonoveTlacitko& knihovna() { return *knihovna_; }

private:
    LiIkonoveTlacitko* nastaveni_;
    LiIkonoveTlacitko* knihovna_;
};

}  // namespace kvelo
