#pragma once

#include "ui/spolecne/LiIkonoveTlacitko.h"
#include "ui/spolecne/LiTlacitko.h"

#include <QWidget>

#include <functional>

namespace kvelo {

class LiText;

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

// The large record button shown while nothing records: the application's
// icon, "Nahrát" over what happens on a detected call, and the shortcut.
class LiTlacitkoNahrat : public LiTlacitko {
    Q_OBJECT

public:
    explicit LiTlacitkoNahrat(const QString& podtitul, QWidget* rodic = nullptr);

    void nastavPodtitul(const QString& podtitul);
    QString podtitul() const;

private:
    LiText* podtitul_;
};

}  // namespace kvelo
