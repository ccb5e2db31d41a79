#pragma once

#include <QObject>
#include <QSystemTrayIcon>

namespace kvelo {

// The application's item in the panel's tray: the one place where the user
// meets the running application. For now the item alone, named after the
// product; its picture follows the application's state, and its popover
// opens from it, once those exist.
class PolozkaListy : public QObject {
    Q_OBJECT

public:
    explicit PolozkaListy(QObject* rodic = nullptr);

private:
    QSystemTrayIcon ikona_;
};

}  // namespace kvelo
