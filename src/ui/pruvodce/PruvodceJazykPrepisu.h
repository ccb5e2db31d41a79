#pragma once

#include <QComboBox>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace kvelo {

// The small menu of the done step's language row. It is given the options
// (code, name), the code chosen now and a write function, and writes only
// when the user picks another option: showing it, or picking the option
// already chosen, writes nothing. A code that matches no option shows an
// empty menu until the user picks one.
class PruvodceJazykPrepisu : public QComboBox {
    Q_OBJECT

public:
    PruvodceJazykPrepisu(const QList<QPair<QString, QString>>& moznosti, const QString& vyber,
                         std::function<void(const QString&)> zapis, QWidget* rodic = nullptr);

    const QString& vyber() const { return vyber_; }

private:
    void zvoleno(int index);

    QString vyber_;
    std::function<void(const QString&)> zapis_;
};

}  // namespace kvelo
