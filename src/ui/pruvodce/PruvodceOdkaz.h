#pragma once

#include <QFont>
#include <QPushButton>

namespace kvelo {

// The guide's text-only link button; plain (13, `t2`, 28 high) or accented
// (12 medium, `ja`, 22 high); `nastavAkcent` switches.
class PruvodceOdkaz : public QPushButton {
    Q_OBJECT

public:
    PruvodceOdkaz(const QString& titulek, bool akcent = false, QWidget* rodic = nullptr);

    void nastavAkcent(bool akcent);
    bool akcent() const { return akcent_; }
    QFont pismoOdkazu() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* udalost) override;

private:
    bool akcent_;
};

}  // namespace kvelo
