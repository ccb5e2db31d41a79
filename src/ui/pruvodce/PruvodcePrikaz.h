#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace kvelo {

// A building block of the guide's steps, in the guide's palette: a command on
// a line of its own, in the monospaced font on a tint: never wrapped,
// selectable with the mouse and copied as it is typed.
class PruvodcePrikaz : public QWidget {
    Q_OBJECT

public:
    explicit PruvodcePrikaz(const QString& prikaz, QWidget* rodic = nullptr);

    QString text() const;

protected:
    void paintEvent(QPaintEvent* udalost) override;

private:
    QLabel* text_;
};

}  // namespace kvelo
