#pragma once

#include "app/knihovna/KnihovnaModel.h"
#include "ui/library/KNNeniObsah.h"

#include <QTimer>

namespace kvelo {

class LiCekani;

// The detail column's view of a transcript whose file a sync service has
// not brought to this computer yet: its title, what is happening and a
// progress indicator. It asks for the file when it first shows, looks every
// 1.5 s of the clock whether the file has come and asks again once a minute
// passed since the last request; when the file is here it reads the library
// again and, while the placeholder alone is still selected, selects the
// transcript the file holds, whose detail then opens. One view per file:
// the column makes a new one for another file. Main thread.
class KNOdlozenyPrepis final : public KNNeniObsah {
    Q_OBJECT

public:
    // `klic` is the key the selection holds for the placeholder.
    KNOdlozenyPrepis(const Prepis& prepis, const QString& klic, KnihovnaModel& knihovna,
                     QWidget* rodic = nullptr);

    const QString& soubor() const { return prepis_.url; }
    LiCekani* cekani() const { return cekani_; }

    static constexpr double tik = 1.5;
    static constexpr double znovuPo = 60;

protected:
    void showEvent(QShowEvent* udalost) override;
    void hideEvent(QHideEvent* udalost) override;

private:
    void naplanuj();
    void poCasovaci();
    void zkontroluj();

    Prepis prepis_;
    QString klic_;
    KnihovnaModel& knihovna_;
    LiCekani* cekani_ = nullptr;
    bool pozadano_ = false;
    double zadanoV_;
    double dalsiTik_ = 0;
    QTimer casovac_;
};

}  // namespace kvelo
