#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

namespace kvelo {

// One item of the header's meta line: a small symbol and a text that never
// wraps.
class KNMeta final : public QWidget {
    Q_OBJECT

public:
    KNMeta(const QString& text, const QString& ikona, QWidget* rodic = nullptr);

    QString text() const { return text_->text(); }
    void nastavText(const QString& text);
    const QString& ikona() const { return ikona_; }

private:
    QString ikona_;
    QLabel* text_ = nullptr;
};

}  // namespace kvelo
