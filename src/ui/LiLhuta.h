#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace kvelo {

// A deadline on the one clock (Hodiny::monotonni) that runs an action once
// when it passes. Starting it again replaces the previous deadline, whose
// action then never runs; a timer looks at the clock when the time is up,
// and again soon after when a test clock has not moved yet.
class LiLhuta : public QObject {
    Q_OBJECT

public:
    explicit LiLhuta(QObject* rodic = nullptr);

    void spust(double sekundy, std::function<void()> akce);
    void zrus();
    bool bezi() const { return akce_ != nullptr; }
    // Runs the action when the deadline has passed on the clock.
    void zkontroluj();

private:
    void naplanuj();

    QTimer casovac_;
    double doKdy_ = 0;
    std::function<void()> akce_;
};

}  // namespace kvelo
