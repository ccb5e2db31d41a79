#pragma once

#include "app/knihovna/KnihovnaModel.h"
#include "ui/library/KNDetailPrepisu.h"

#include <QPointer>
#include <QStackedWidget>

class QLabel;
class QUndoStack;

namespace kvelo {

class KNMeta;
class KNOdlozenyPrepis;
class KNPrazdnaKnihovna;

// The third column: the welcome of an empty library, the hint to select, the
// summary of several transcripts, the selected transcript, or the wait for
// one whose file is not downloaded yet.
class KNDetailSloupec final : public QStackedWidget {
    Q_OBJECT

public:
    KNDetailSloupec(KnihovnaModel& knihovna, QUndoStack* undo, KNAplikace aplikace,
                    QWidget* rodic = nullptr);

    // The texts of the view that shows, top to bottom.
    QStringList texty() const;
    // The selected transcript's detail, while one shows.
    KNDetailPrepisu* detail() const { return detail_; }
    // The wait for a transcript not downloaded yet, while it shows.
    KNOdlozenyPrepis* odlozeny() const { return odlozeny_; }
    KNPrazdnaKnihovna* prazdna() const { return prazdna_; }
    // No sound server runs: the empty library offers importing only.
    void nastavBezServeru(bool bezServeru);

signals:
    // A new detail was made for the selected transcript.
    void detailVytvoren(KNDetailPrepisu* detail);

private:
    void obnov();
    void ukaz(QWidget* pohled);
    void zahodOdlozeny();

    KnihovnaModel& knihovna_;
    QPointer<QUndoStack> undo_;
    KNAplikace aplikace_;
    KNPrazdnaKnihovna* prazdna_ = nullptr;
    QWidget* vyber_ = nullptr;
    QWidget* vice_ = nullptr;
    QLabel* viceNadpis_ = nullptr;
    KNMeta* viceDelka_ = nullptr;
    KNOdlozenyPrepis* odlozeny_ = nullptr;
    QPointer<KNDetailPrepisu> detail_;
};

}  // namespace kvelo
