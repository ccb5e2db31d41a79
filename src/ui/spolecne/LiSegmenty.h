#pragma once

#include <QStringList>
#include <QWidget>

class QButtonGroup;

namespace kvelo {

// A segmented picker: one exclusive choice out of a few, side by side in a
// rounded track, the chosen segment raised as a card. The segments are
// buttons of one group, identified by position: Tab reaches the chosen
// one, the arrows move the choice. The group's idClicked reports the
// user's choice; checking a button shows one.
class LiSegmenty : public QWidget {
    Q_OBJECT

public:
    LiSegmenty(const QStringList& popisy, QWidget* rodic = nullptr);

    QButtonGroup* skupina() const { return skupina_; }

protected:
    void paintEvent(QPaintEvent* udalost) override;

private:
    QButtonGroup* skupina_;
};

}  // namespace kvelo
