#pragma once

#include "aiconnect/PASpravce.h"
#include "aiconnect/PASystemoveProstredi.h"
#include "app/ai/PAModel.h"

#include <QFileSystemWatcher>
#include <QTimer>

namespace kvelo {

class Knihovna;

// The panel model of the running application, over the machine itself,
// with its environment and manager, which must outlive it. The settings
// window makes one for the whole run. With a library, the panel's access
// check shows its confidential projects and the AI access journal, read
// again whenever the library's transcripts or projects or the journal
// change while the panel shows. Main thread.
class PAModelAplikace {
public:
    explicit PAModelAplikace(PASluzby& sluzby, const Knihovna* knihovna = nullptr);

    PAModel& model() { return model_; }

    // The pause after the last change before the check is read again, in
    // milliseconds: a burst of journal lines is read once.
    static constexpr int odkladKontroly = 200;

private:
    void sledujDenik();

    // From an AppImage, clients must start the image file: the executable
    // itself lies in the image's mount, which is gone once the program
    // quits, and connecting from there is refused as a temporary place.
    PASystemoveProstredi prostredi_;
    PASpravce spravce_;
    PAModel model_;
    // The journal's folder (a journal that is created or rotated) and file
    // (a line appended by a server process).
    QFileSystemWatcher denik_;
    QTimer odklad_;
};

}  // namespace kvelo
