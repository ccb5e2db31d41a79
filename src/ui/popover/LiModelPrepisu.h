#pragma once

#include "ui/popover/LiRadekModelu.h"

#include <QObject>
#include <QPointer>

namespace kvelo {

class PopoverView;
class StahovaniModeluModel;

// Keeps the popover's model row in step with the speech models and the
// sound server: absent while every model is ready, else the row of their
// summary, whose "Pokračovat" starts the downloads again. Lives as long as
// the popover.
class LiModelPrepisu : public QObject {
    Q_OBJECT

public:
    LiModelPrepisu(StahovaniModeluModel& model, PopoverView& popover);

    LiRadekModelu* radek() const { return radek_; }

private:
    void obnov();

    StahovaniModeluModel& model_;
    PopoverView& popover_;
    QPointer<LiRadekModelu> radek_;
};

}  // namespace kvelo
