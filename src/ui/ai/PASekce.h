#pragma once

#include <QWidget>

class QVBoxLayout;

namespace kvelo {

// One section of the panel's grouped form: an optional header and a card
// with the rows and, under them, an optional footer, inside the card as on
// the settings' other tabs.
class PASekce : public QWidget {
    Q_OBJECT

public:
    explicit PASekce(const QString& nadpis = {}, QWidget* rodic = nullptr);

    void pridej(QWidget* radek);
    // Takes every row out of the card; they stay the caller's to keep, add
    // again or delete.
    void vyjmi();
    QVBoxLayout* paticka() const { return paticka_; }
    QWidget* karta() const { return karta_; }

private:
    QWidget* karta_;
    QVBoxLayout* radky_;
    QVBoxLayout* paticka_;
};

}  // namespace kvelo
