#include "ui/pruvodce/PruvodcePristupnost.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace kvelo {

namespace {

class PristupnyPohled : public QAccessibleWidget {
public:
    PristupnyPohled(QWidget* widget, const PruvodcePristupny& pohled)
        : QAccessibleWidget(widget, pohled.rolePristupnosti()), pohled_(pohled) {}

    // Read when asked: a view may change its role after it was made.
    QAccessible::Role role() const override { return pohled_.rolePristupnosti(); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return pohled_.hodnotaPristupnosti();
        }
        return QAccessibleWidget::text(t);
    }
    int childCount() const override {
        return pohled_.skrytDeti() ? 0 : QAccessibleWidget::childCount();
    }
    QAccessibleInterface* child(int i) const override {
        return pohled_.skrytDeti() ? nullptr : QAccessibleWidget::child(i);
    }

private:
    const PruvodcePristupny& pohled_;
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
