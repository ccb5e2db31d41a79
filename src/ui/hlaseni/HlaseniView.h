#pragma once

#include "app/hlaseni/ModelHlaseni.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kvelo {

// The problem-report window's content: the description, the reply address,
// what the attachment holds, the outcome and the buttons. Everything it does
// goes to the model, whose changes it shows. Main thread.
class HlaseniView : public QWidget {
    Q_OBJECT

public:
    explicit HlaseniView(ModelHlaseni& model, QWidget* rodic = nullptr);

    // Its fixed width and the height its wrapped texts take at that width:
    // the window takes this size.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The window's title, which is also its heading: "Nahlásit problém".
    static QString titulekOkna();

    // "1 kB", "184 kB", "1,2 MB": a size as the attachment list shows it.
    static QString velikost(qint64 bajtu);
    // The total size of the package's files that an attachment row stands
    // for; none when none of them was written.
    static std::optional<qint64> velikostRadku(const QString& soubor,
                                               const QList<Hlaseni::Polozka>& balicek);

private:
    QWidget* hlavicka();
    QWidget* popis();
    QWidget* adresa();
    QWidget* prilohy();
    QWidget* vysledek();
    QWidget* paticka();
    // Shows the model's state: the outcome, the buttons and the sizes.
    void obnov();

    ModelHlaseni& model_;
    QPlainTextEdit* editor_ = nullptr;
    QLineEdit* email_ = nullptr;
    QPushButton* zobrazit_ = nullptr;
    QList<std::pair<QString, QLabel*>> velikosti_;
    QWidget* vysledek_ = nullptr;
    QLabel* symbolVysledku_ = nullptr;
    QLabel* textVysledku_ = nullptr;
    QLabel* bezPosty_ = nullptr;
    QLabel* adresaPodpory_ = nullptr;
    QPushButton* kopirovat_ = nullptr;
    QPushButton* ulozit_ = nullptr;
    QPushButton* zavrit_ = nullptr;
    QPushButton* zrusit_ = nullptr;
    QPushButton* odeslat_ = nullptr;
};

}  // namespace kvelo
