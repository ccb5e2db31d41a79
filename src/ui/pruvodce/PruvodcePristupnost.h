#pragma once

#include <QAccessible>
#include <QString>

// PruvodcePristupny: what a painted view of the guide tells assistive
// technology beside its accessible name: its role and, for meters and bars,
// its current value. A widget that inherits it (beside QWidget) is read as
// one element with that role and value, its children ignored.
//
//   class Meridlo : public QWidget, public PruvodcePristupny {
//       QAccessible::Role rolePristupnosti() const override { return QAccessible::Indicator; }
//       QString hodnotaPristupnosti() const override { return …; }
//   };
//
// Call `pruvodceOznamHodnotu(this)` after the value changed.
class QWidget;

namespace kvelo {

class PruvodcePristupny {
public:
    PruvodcePristupny();
    virtual ~PruvodcePristupny() = default;
    virtual QAccessible::Role rolePristupnosti() const = 0;
    virtual QString hodnotaPristupnosti() const { return {}; }
    // Read as one element: its children are not offered.
    virtual bool skrytDeti() const { return true; }
};

// Tells a screen reader that the widget's value changed.
void pruvodceOznamHodnotu(QWidget* widget);

}  // namespace kvelo
