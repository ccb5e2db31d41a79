#pragma once

#include <QWidget>

namespace kvelo {

class PAModel;

// A block of text to paste by hand, with its copy button.
class PAKod : public QWidget {
    Q_OBJECT

public:
    PAKod(const QString& text, PAModel& model, QWidget* rodic = nullptr);

protected:
    void paintEvent(QPaintEvent* udalost) override;
};

}  // namespace kvelo
