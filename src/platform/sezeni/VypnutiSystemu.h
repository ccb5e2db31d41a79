#pragma once

#include <QObject>

namespace kvelo {

// logind's notice that the machine is about to shut down or restart
// (PrepareForShutdown on the system bus). It comes only from logind's own
// bus name, so no other program on the bus can make the application quit.
// Main thread.
class VypnutiSystemu : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Listens on the system bus; false when there is none.
    bool pripoj();

signals:
    // The shut-down or restart has begun.
    void vypina();

private slots:
    void pripravaNaVypnuti(bool zacina);
};

}  // namespace kvelo
