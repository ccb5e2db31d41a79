#pragma once

#include "app/modely/TextyStahovani.h"
#include "models/SouhrnModelu.h"

#include <QObject>
#include <QString>

namespace kvelo {

class SpravceModelu;

// The speech models as the download panel and the popover's model row show
// them, without a widget: the manager's summary and whether every model is
// ready, with a changed signal each, and what their buttons ask of the
// manager. Main thread.
class StahovaniModeluModel : public QObject {
    Q_OBJECT

public:
    explicit StahovaniModeluModel(SpravceModelu& spravce, QObject* rodic = nullptr);

    SouhrnModelu souhrn() const;
    bool vsePripraveno() const;
    // Linux has no storage page in its settings: the file manager on the
    // models' folder shows what takes the space and lets the user free it.
    void otevriSlozku();
    // The models' web page, for a download that cannot finish here.
    void otevriWeb();

    // Starts or resumes the downloads.
    void spust();
    // Pauses them, keeping what has arrived.
    void zrus();
    // Throws away what a paused download had received.
    void zahodCastecne();

signals:
    void stavyZmeneny();
    void vsePripravenoZmeneno(bool vsePripraveno);

private:
    SpravceModelu& spravce_;
};

}  // namespace kvelo
