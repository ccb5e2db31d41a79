#pragma once

#include <QFrame>
#include <QString>

class QLineEdit;
class QPushButton;

namespace kvelo {

// The small window under a speaker's chip that renames the speaker in every
// paragraph.
class KNPrejmenovatMluvciho final : public QFrame {
    Q_OBJECT

public:
    KNPrejmenovatMluvciho(const QString& jmeno, QWidget* rodic = nullptr);

    QLineEdit* pole() const { return pole_; }
    QPushButton* prejmenovat() const { return prejmenovat_; }
    QPushButton* zrusit() const { return zrusit_; }

signals:
    void potvrzeno(const QString& noveJmeno);

private:
    QLineEdit* pole_ = nullptr;
    QPushButton* prejmenovat_ = nullptr;
    QPushButton* zrusit_ = nullptr;
};

}  // namespace kvelo
