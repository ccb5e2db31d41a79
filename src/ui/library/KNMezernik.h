#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace kvelo {

class KNPrehravac;

// The space bar plays and pauses the open recording anywhere in the library
// window, except where a space is typed: in the search field, the editor or
// any other editable text, with a dialog open over the window, or with a
// modifier held. Watches the application's key presses while it lives; the
// window makes one when it is shown and drops it when it closes.
class KNMezernik final : public QObject {
    Q_OBJECT

public:
    KNMezernik(QWidget& okno, KNPrehravac& prehravac);
    ~KNMezernik() override;

    // Whether the focused widget takes typed text, so a space is its own.
    static bool pise(const QWidget* fokus);

protected:
    bool eventFilter(QObject* objekt, QEvent* udalost) override;

private:
    QPointer<QWidget> okno_;
    KNPrehravac& prehravac_;
};

}  // namespace kvelo
