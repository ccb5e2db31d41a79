#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;
class QPushButton;

namespace kvelo {

// The strip above the reading view while finding is open: the find field,
// the count of matches with the current one, the steps to the previous and
// next match and "Hotovo". It holds no find logic: the detail gives it the
// text, the count and the index, and hears the steps and the closing.
class KNHledaniBar final : public QWidget {
    Q_OBJECT

public:
    explicit KNHledaniBar(QWidget* rodic = nullptr);

    // The detail's state; the field keeps its cursor when the text is its own.
    void nastav(const QString& text, int pocet, int aktualni);

    // "3 z 7", "Nic nenalezeno", or nothing while the text is empty.
    static QString textPoctu(const QString& text, int pocet, int aktualni);

    QLineEdit* pole() const { return pole_; }
    QLabel* pocitadlo() const { return pocet_; }
    QToolButton* predchozi() const { return predchozi_; }
    QToolButton* dalsi() const { return dalsi_; }
    QPushButton* hotovo() const { return hotovo_; }

    // Puts the keyboard focus into the field; the detail calls it whenever
    // the bar is shown.
    void zamer();

signals:
    void textZmenen(const QString& text);
    void posun(int krok);
    void zavrit();

protected:
    void keyPressEvent(QKeyEvent* udalost) override;
    void paintEvent(QPaintEvent* udalost) override;

private:
    QLineEdit* pole_ = nullptr;
    QLabel* pocet_ = nullptr;
    QToolButton* predchozi_ = nullptr;
    QToolButton* dalsi_ = nullptr;
    QPushButton* hotovo_ = nullptr;
};

}  // namespace kvelo
