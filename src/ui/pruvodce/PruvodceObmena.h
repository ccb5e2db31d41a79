#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace kvelo {

// A column of widgets rebuilt only when the key of what it shows changes, so
// that a note that stays is not made anew on every change of the model.
class PruvodceObmena : public QWidget {
    Q_OBJECT

public:
    PruvodceObmena(int mezera, QWidget* rodic = nullptr);

    // Builds the column anew with `vyrob` when `klic` differs from the last.
    void nastav(int klic, const std::function<QList<QWidget*>()>& vyrob);

private:
    QVBoxLayout* sloupec_;
    int klic_ = -1;
};

}  // namespace kvelo
