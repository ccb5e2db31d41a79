#include "ui/pruvodce/PruvodcePristupnost.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace kvelo {

namespace {

class PristupnyPohled : public QAccessibleWidget {
public:
    PristupnyPohled(QWidget* widget, const PruvodcePristupny& pohled)
        : QAccessibleWidget(widget, pohled.rolePristupnosti()) {}

    // Read when asked: a view may change its role after it was made.
    QAccessible::Role role() const override {
        const PruvodcePristupny* p = pohled();
        return p ? p->rolePristupnosti() : QAccessibleWidget::role();
    }
    QString text(QAccessible::Text t) const override {
        const PruvodcePristupny* p = pohled();
        if (t == QAccessible::Value && p) {
            return p->hodnotaPristupnosti();
        }
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return skryt() ? 0 : QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int i) const override {
        return skryt() ? nullptr : QAccessibleWidget::child(i);
    }

private:
    // Looked up each time: while the widget is being destroyed its view part
    // is already gone, and the widget answers as a plain one.
    const PruvodcePristupny* pohled() const {
        return dynamic_cast<const PruvodcePristupny*>(object());
    }
    bool skryt() const {
        const PruvodcePristupny* p = pohled();
        return p && p->skrytDeti();
    }
};

QAccessibleInterface* tovarna(const QString&, QObject* objekt) {
    auto* widget = qobject_cast<QWidget*>(objekt);
    if (const auto* pohled = dynamic_cast<const PruvodcePristupny*>(objekt); widget && pohled) {
        return new PristupnyPohled(widget, *pohled);
    }
    return nullptr;
}

}  // namespace

PruvodcePristupny::PruvodcePristupny() {
    static const bool nainstalovano = [] {
        QAccessible::installFactory(&tovarna);
        return true;
    }();
    (void)nainstalovano;
}

void pruvodceOznamHodnotu(QWidget* widget) {
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent udalost(widget, QVariant());
        QAccessible::updateAccessibility(&udalost);
    }
}

}  // namespace kvelo
