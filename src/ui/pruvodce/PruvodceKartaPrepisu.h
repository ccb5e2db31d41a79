#pragma once

#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodceKarta.h"

namespace kvelo {

// The test transcript as the test step shows it once it is ready: its
// title, date and length, and its first three paragraphs, each with its
// time stamp, speaker and at most two lines of text.
class PruvodceKartaPrepisu : public PruvodceKarta {
    Q_OBJECT

public:
    explicit PruvodceKartaPrepisu(const VysledekZkusebniNahravky& v, QWidget* rodic = nullptr);

    static constexpr int maxOdstavcu = 3;
};

}  // namespace kvelo
